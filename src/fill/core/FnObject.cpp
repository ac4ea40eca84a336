#include "fill/core/FnObject.h"

#include "fill/core/AutoSaveNaming.h"
#include "fill/core/FillMessages.h"
#include "fill/core/RunState.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScvError.h"
#include "shared/merge/LetterMerge.h"
#include "shared/merge/LongDate.h"
#include "shared/office/OfficeConverter.h"
#include "shared/office/OfficeTemplate.h"
#include "shared/store/KeyFold.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/TextDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace scv::fill {

namespace {
const QString LetterError = QStringLiteral("Error creating generated letter: ");
}

FnObject::FnObject(RunState& state) : m_state(state) {
    CDlg.flags = 0;
}

FnObject::~FnObject() = default;

void FnObject::MergeAndWrite(const QString& path) {
    const QString noted = m_state.currentVariable();
    // However the merge ends, the frame on show goes on writing into its own variable.
    struct BackToStep {
        RunState& state;
        QString variable;
        ~BackToStep() {
            try {
                state.returnToVariable(variable);
            } catch (const ScvError&) {
            }
        }
    } back{m_state, noted};

    m_state.LetterText.clear();
    const QString templateText = ReadTemplate();
    Recordset& values = *m_state.OnExecutionRst;
    const auto lookup = [&values](const QString& name) -> std::optional<QString> {
        values.seek(QStringLiteral("="), name);
        if (values.noMatch())
            return std::nullopt;
        return values.text(tdf::ValueField);
    };
    WriteFileAtomically(path, LetterFile(templateText, lookup));
}

QString FnObject::ReadTemplate() const {
    m_state.TemplatesRst->moveFirst();
    const QString path = LetterMerge::TemplatePath(m_state.TemplatesRst->text(tdf::TemplateField),
                                                   m_state.Paths.programDir(), m_state.TDFFilename);
    // A Word or OpenDocument template is merged as its RTF.
    return LetterMerge::ReadTemplateFile(
        OfficeTemplate::rtfFor(path, m_state.Paths.cache(QString())));
}

QByteArray FnObject::LetterFile(const QString& templateText,
                                const LetterMerge::ValueLookup& lookup) {
    const QString& language = m_state.LetterLanguage;
    if (language.isEmpty()) {
        m_state.LetterText =
            LetterMerge::MergeLetter(templateText, lookup, m_state.Settings, m_state.Today());
    } else {
        // Date answers are stored in the long date form; the letter writes them in its own
        // language.
        const QSet<QString> dates = m_state.DateVariables();
        const auto lettered = [&](const QString& name) -> std::optional<QString> {
            std::optional<QString> value = lookup(name);
            if (value && dates.contains(FoldKey(name))) {
                if (const auto date = LongDate::ReadLongDate(*value))
                    value = LongDate::FormatLetterDate(*date, language);
            }
            return value;
        };
        m_state.LetterText = LetterMerge::MergeLetter(templateText, lettered, m_state.Settings,
                                                      m_state.Today(), language);
    }
    // The line end after the letter goes on its bytes: no copy of a long letter for it.
    QByteArray bytes = EncodeRtfWindows1252(m_state.LetterText);
    bytes.append("\r\n");
    return bytes;
}

void FnObject::Generate() {
    try {
        const QString letterPath = m_state.Paths.state(QStringLiteral("temp.rtf"));
        MergeAndWrite(letterPath);
        const QString& editor = m_state.Settings.EditorFilename;
        if (editor.isEmpty() || !QFileInfo(editor).isFile())
            throw ScvError(ErrorNumber::InvalidEditorFilename,
                           QStringLiteral("Invalid editor filename."));
        Interaction::instance().startProgram(editor, {letterPath});
    } catch (const ScvError& error) {
        ShowError(errorMessage(LetterError, error));
    }
}

void FnObject::GenerateAs(LetterFormat format, const std::function<void(bool)>& busy) {
    const QString name = LetterFormats::name(format).toUpper();
    if (m_pdf) {
        FillMessages::showNotice(QStringLiteral("A %1 of the letter is being made. Wait until it "
                                                "is shown, then try again.")
                                     .arg(m_pdfName));
        return;
    }
    const QString letterPath = m_state.Paths.state(QStringLiteral("temp.rtf"));
    const QString target = LetterFormats::beside(letterPath, format);
    try {
        // Before anything is written: without LibreOffice there is nothing to open.
        OfficeConverter converter(OfficeConverter::profileBelow(m_state.Paths.cache(QString())));
        MergeAndWrite(letterPath);
        m_pdf = converter.start({{letterPath, target}}, format);
    } catch (const ScvError& error) {
        ShowError(errorMessage(LetterError, error));
        return;
    }
    m_pdfName = name;
    QObject::connect(m_pdf.get(), &OfficeConversion::finished, m_pdf.get(),
                     [this, target, busy] { pdfFinished(target, busy); });
    busy(true);
}

void FnObject::CancelPdf() {
    if (m_pdf)
        m_pdf->cancel();
}

void FnObject::pdfFinished(const QString& target, const std::function<void(bool)>& busy) {
    const QString failure = m_pdf->reasons().value(0);
    const bool cancelled = m_pdf->cancelled();
    // Deleted once its signal has returned; a new request may start at once.
    m_pdf.release()->deleteLater();
    busy(false);
    if (cancelled)
        return;
    if (!failure.isEmpty()) {
        ShowError(errorMessage(LetterError, ScvError(ErrorNumber::PathFileAccess, failure)));
        return;
    }
    try {
        Interaction::instance().startProgram(OfficeConverter::Viewer, {target});
    } catch (const ScvError& error) {
        // The letter is there all the same: say where, so that it can be opened otherwise.
        ShowError(errorMessage(
            QStringLiteral("The %1 was written to %2, but the viewer could not be started: ")
                .arg(m_pdfName, target),
            error));
    }
}

QList<SaveTarget::OpenFile> FnObject::openFiles() const {
    QList<SaveTarget::OpenFile> files =
        SaveTarget::databaseFiles(m_state.TDFFilename, QStringLiteral("the loaded form"));
    files << SaveTarget::databaseFiles(m_state.RunStatePath(),
                                       QStringLiteral("the database of the values entered"));
    if (!m_lockFile.isEmpty())
        files << SaveTarget::OpenFile{m_lockFile, QStringLiteral("the program's lock file")};
    return files;
}

void FnObject::checkSaveTarget(const QString& target) const {
    SaveTarget::check(target, openFiles(),
                      QStringLiteral("The answers cannot be saved over %1: the program has this "
                                     "file open as %2."));
}

void FnObject::ANSSave(const QString& filename) {
    checkSaveTarget(filename);
    const QString noted = m_state.currentVariable();
    if (m_state.OnExecutionRst)
        m_state.OnExecutionRst->close();
    m_state.OnExecutionRst.reset();
    m_state.RunStateDatabase.close();

    std::optional<ScvError> copyError;
    try {
        CopyFileAtomically(m_state.RunStatePath(), filename);
    } catch (const ScvError& error) {
        copyError = error;
    }
    // Reopened whether or not the copy worked: the frame on show keeps its row.
    m_state.RunStateDatabase.open(m_state.RunStatePath());
    m_state.OnExecutionRst = m_state.RunStateDatabase.openTable(tdf::OnExecutionTable);
    m_state.OnExecutionRst->setIndex(tdf::PrimaryKey);
    m_state.returnToVariable(noted);
    if (copyError)
        throw *copyError;
    m_state.AnswersChanged = false;
}

void FnObject::AutoSave() {
    const QString noted = m_state.currentVariable();
    AutoSaveNaming::Result naming;
    try {
        Recordset& values = *m_state.OnExecutionRst;
        naming = AutoSaveNaming::build(m_state.BaseDirectory, m_state.AutoSaveEntries.Items,
                                       [&values](const QString& name) -> std::optional<QString> {
                                           values.seek(QStringLiteral("="), name);
                                           if (values.noMatch())
                                               return std::nullopt;
                                           return values.text(tdf::ValueField);
                                       });
        m_state.returnToVariable(noted);
    } catch (const ScvError& error) {
        m_state.returnToVariable(noted);
        FillMessages::showPlainError(error);
        return;
    }

    switch (naming.outcome) {
    case AutoSaveNaming::Outcome::Ready:
        break;
    case AutoSaveNaming::Outcome::NoBaseDirectory:
        ShowError(QStringLiteral("The base directory - ") + m_state.BaseDirectory +
                  QStringLiteral(" - doesn't exist."));
        return;
    case AutoSaveNaming::Outcome::Unmatched:
        ShowError(QStringLiteral("Couldn't match autosave entry with onexecution"));
        return;
    case AutoSaveNaming::Outcome::EmptyValue:
        FillMessages::showNotice(naming.variable + QStringLiteral(" is empty!"));
        return;
    case AutoSaveNaming::Outcome::UnsafeValue:
        FillMessages::showNotice(
            QStringLiteral("The value of ") + naming.variable +
            QStringLiteral(" cannot name a folder or file of the auto-save path: ") +
            AutoSaveNaming::SafeComponentRule());
        return;
    }

    QString chosen;
    try {
        CDlg.filter = FillMessages::AnsFilter;
        CDlg.filterIndex = 2;
        CDlg.cancelError = true;
        CDlg.fileName = naming.path + QStringLiteral(".ans");
        CDlg.title = QStringLiteral("Save As");
        chosen = Interaction::instance().saveFileName(CDlg);
        // The file goes where the path names it from here on, whatever directory is current
        // when it is written or read again.
        if (!chosen.isEmpty()) {
            chosen = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
            checkSaveTarget(chosen);
        }
    } catch (const ScvError& error) {
        if (error.number() != ErrorNumber::FileDialogCancelled)
            FillMessages::showPlainError(error);
        return;
    }
    if (chosen.isEmpty())
        return;

    if (QFileInfo::exists(chosen) && chosen != m_state.ANSFilename) {
        // Not deleted first: the copy replaces it only once whole (see SaveAsCode).
        if (!FillMessages::askOverwrite())
            return;
    }
    // Made after the dialog, whether or not the user changed the path there.
    for (const QString& directory : naming.directoriesToCreate) {
        if (!QDir().mkdir(directory))
            FillMessages::showPlainError(ScvError::pathFileAccess());
    }
    try {
        ANSSave(chosen);
        // A failed save leaves the title and the answer file as they were.
        m_state.ANSFilename = chosen;
    } catch (const ScvError& error) {
        FillMessages::showPlainError(error);
    }
}

} // namespace scv::fill
