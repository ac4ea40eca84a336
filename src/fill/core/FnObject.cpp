#include "fill/core/FnObject.h"

#include "fill/core/CursorReturn.h"
#include "fill/core/FillMessages.h"
#include "fill/core/RunState.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScvError.h"
#include "shared/merge/LetterMerge.h"
#include "shared/merge/LongDate.h"
#include "shared/office/OfficeConverter.h"
#include "shared/office/OfficeTemplate.h"
#include "shared/seam/Interaction.h"
#include "shared/store/KeyFold.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/TextDecoding.h"

#include <QFileInfo>

namespace scv::fill {

namespace {
const QString LetterError = QStringLiteral("Error creating generated letter: ");
}

FnObject::FnObject(RunState& state) : m_state(state) {}

FnObject::~FnObject() = default;

void FnObject::MergeAndWrite(const QString& path) {
    // However the merge ends, the frame on show goes on writing into its own variable.
    const CursorReturn back(m_state);
    m_state.LetterText.clear();
    const QString templateText = ReadTemplate();
    WriteFileAtomically(path, LetterFile(templateText, [this](const QString& name) {
                            return m_state.valueOf(name);
                        }));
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
            throw ScvError::invalidEditorFilename();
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
        ShowError(errorMessage(LetterError, ScvError::programFailed(failure)));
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

} // namespace scv::fill
