#include "fill/core/AnswerFiles.h"

#include "fill/core/AutoSaveNaming.h"
#include "fill/core/CursorReturn.h"
#include "fill/core/FillMessages.h"
#include "fill/core/RunState.h"
#include "fill/core/StepEngine.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/InputFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/merge/LongDate.h"
#include "shared/store/WriteBatch.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>
#include <QFileInfo>

namespace scv::fill {

const QString AnswerFiles::Kind = QStringLiteral("answer file");

AnswerFiles::AnswerFiles(RunState& state, StepEngine& steps) : m_state(state), m_steps(steps) {
    CDlg.flags = 0;
}

// --- Commands ------------------------------------------------------------------------------

bool AnswerFiles::Open() {
    FileDialogRequest request =
        FillMessages::fileRequest(FillMessages::AnsFilter, QStringLiteral("Open"));
    const std::optional<QString> chosen = FillMessages::askOpenFile(request);
    if (!chosen)
        return false;
    FillMessages::commandStep([this] { ResetAnswers(); });
    m_state.ANSFilename = *chosen;
    FillMessages::commandStep([this] { LoadAnswerFile(m_state.ANSFilename); });
    return true;
}

void AnswerFiles::Save() {
    FillMessages::commandStep([this] { ANSSave(m_state.ANSFilename); });
}

bool AnswerFiles::SaveAs() {
    FileDialogRequest request =
        FillMessages::fileRequest(FillMessages::AnsFilter, QStringLiteral("Save As"));
    while (true) {
        const std::optional<QString> chosen = FillMessages::askSaveFile(request);
        // Refused before the overwrite question: the answers never go over the form or
        // another file the program has open.
        if (!chosen || !targetAllowed(*chosen))
            return false;
        if (mayReplace(*chosen)) {
            saveTo(*chosen);
            return true;
        }
    }
}

void AnswerFiles::AutoSave() {
    AutoSaveNaming::Result naming;
    try {
        CursorReturn back(m_state);
        naming =
            AutoSaveNaming::build(m_state.BaseDirectory, m_state.AutoSaveEntries.Items,
                                  [this](const QString& name) { return m_state.valueOf(name); });
        back.restore();
    } catch (const ScvError& error) {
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

    CDlg.filter = FillMessages::AnsFilter;
    CDlg.filterIndex = 2;
    CDlg.cancelError = true;
    CDlg.fileName = naming.path + QStringLiteral(".ans");
    CDlg.title = QStringLiteral("Save As");
    std::optional<QString> chosen = FillMessages::askSaveFile(CDlg);
    if (!chosen)
        return;
    // The file goes where the path names it from here on, whatever directory is current
    // when it is written or read again.
    *chosen = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    // No second dialog after No, unlike Save As.
    if (!targetAllowed(*chosen) || !mayReplace(*chosen))
        return;
    // Made after the dialog, whether or not the user changed the path there.
    for (const QString& directory : std::as_const(naming.directoriesToCreate)) {
        if (!QDir().mkdir(directory))
            FillMessages::showPlainError(ScvError::pathFileAccess());
    }
    saveTo(*chosen);
}

bool AnswerFiles::targetAllowed(const QString& chosen) const {
    try {
        checkSaveTarget(chosen);
    } catch (const ScvError& error) {
        FillMessages::showPlainError(error);
        return false;
    }
    return true;
}

bool AnswerFiles::mayReplace(const QString& chosen) const {
    // The copy replaces the old file only once it is whole, so the old file is not deleted
    // first: a failed save leaves it as it was.
    return !QFileInfo::exists(chosen) || chosen == m_state.ANSFilename ||
           FillMessages::askOverwrite();
}

void AnswerFiles::saveTo(const QString& chosen) {
    // A failed save changes neither the answer file nor the title.
    FillMessages::commandStep([&] {
        ANSSave(chosen);
        m_state.ANSFilename = chosen;
    });
}

// --- The copy both ways --------------------------------------------------------------------

void AnswerFiles::ANSSave(const QString& filename) {
    checkSaveTarget(filename);
    // Reopened whether or not the copy works: the frame on show keeps its row.
    CursorReturn back(m_state);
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
    m_state.OpenRunStateDatabase();
    m_state.OnExecutionRst = m_state.RunStateDatabase.openTable(tdf::OnExecutionTable);
    m_state.OnExecutionRst->setIndex(tdf::PrimaryKey);
    back.restore();
    if (copyError)
        throw *copyError;
    m_state.AnswersChanged = false;
}

void AnswerFiles::LoadAnswerFile(const QString& path) {
    // Only the temporaries of a killed save go; the file itself is never written.
    RemoveStaleScratchFiles(path);
    bool found = false;
    try {
        found = CheckInputFile(path, Kind);
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error loading ANS: "), error));
        return;
    }
    if (!found) {
        ShowError(QStringLiteral("Can't find ") + path + QStringLiteral("."));
    } else {
        try {
            Database answers;
            answers.open(path, Database::Access::ReadOnly); // opening answers never changes them
            std::unique_ptr<Recordset> stored = answers.openTable(tdf::OnExecutionTable);
            stored->setIndex(tdf::PrimaryKey);
            // Values copied before a failure stay: the batch keeps them when it ends.
            WriteBatch reading(answers);
            setValues([&stored](const QString& name) -> std::optional<QString> {
                stored->seek(QStringLiteral("="), name);
                if (stored->noMatch()) {
                    ShowError(name + QStringLiteral(" didn't correspond with ans"));
                    return std::nullopt;
                }
                return stored->text(tdf::ValueField);
            });
            reading.commit();
            stored->close();
            answers.close();
        } catch (const ScvError& error) {
            ShowError(errorMessage(QStringLiteral("Error loading ANS: "), error));
            return;
        }
    }
    showFirstStep();
}

void AnswerFiles::ResetAnswers() {
    Recordset& declarations = *m_state.DeclarationsRst;
    const QString today = LongDate::FormatLongDate(m_state.Today());
    WriteBatch reading(m_state.Form.database());
    setValues([&](const QString& name) -> std::optional<QString> {
        declarations.seek(QStringLiteral("="), name);
        if (declarations.noMatch())
            return std::nullopt;
        return RunState::StartValue(declarations, today);
    });
    reading.commit();
    declarations.moveFirst();
    m_state.OnExecutionRst->moveFirst();
    showFirstStep();
}

void AnswerFiles::setValues(const std::function<std::optional<QString>(const QString&)>& valueOf) {
    Recordset& values = *m_state.OnExecutionRst;
    WriteBatch batch(m_state.RunStateDatabase);
    for (values.moveFirst(); !values.eof(); values.moveNext()) {
        if (const std::optional<QString> value = valueOf(values.text(tdf::VariableField))) {
            values.edit();
            values.setField(tdf::ValueField, *value);
            values.update();
        }
    }
    batch.commit();
}

void AnswerFiles::showFirstStep() {
    // At rest StepDirection is already -1, so the jump list's event shows the first step.
    m_state.StepDirection = -1;
    m_state.FormOrderRst->moveFirst();
    m_steps.selectJumpEntry(0);
    m_state.AnswersChanged = false;
    m_steps.ShowStep();
}

// --- Files an answer file never goes over ----------------------------------------------------

QList<SaveTarget::OpenFile> AnswerFiles::openFiles() const {
    QList<SaveTarget::OpenFile> files =
        SaveTarget::databaseFiles(m_state.TDFFilename, QStringLiteral("the loaded form"));
    files << SaveTarget::databaseFiles(m_state.RunStatePath(),
                                       QStringLiteral("the database of the values entered"));
    if (!m_lockFile.isEmpty())
        files << SaveTarget::OpenFile{m_lockFile, QStringLiteral("the program's lock file")};
    return files;
}

void AnswerFiles::checkSaveTarget(const QString& target) const {
    SaveTarget::check(target, openFiles(),
                      QStringLiteral("The answers cannot be saved over %1: the program has this "
                                     "file open as %2."));
}

} // namespace scv::fill
