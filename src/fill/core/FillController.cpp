/*
 * Runs the fill-in program's start-up, command line, menu commands and form loading on the shared
 * RunState, and reports failures in message boxes. startUp takes the single-instance lock and
 * reads the settings before the window shows. ProcessCommandLine then picks a form: the argument
 * first, then the settings, then a Load Form dialog, and after it an optional answer file. LoadTDF
 * wraps OpenTDF, which opens the form, refills the run-state table and advances the progress bar,
 * and turns any failure into ProgramEnd after a message; ProcessCommandLine and LFCode turn that
 * into requestEnd. Commands that would discard answers call QueryChange first and stop when
 * m_changeCancelled is set.
 */
#include "fill/core/FillController.h"

#include "fill/core/CommandLine.h"
#include "fill/core/FillMessages.h"
#include "fill/core/FillView.h"
#include "fill/core/ProgramEnd.h"
#include "shared/core/InputFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/core/SingleInstance.h"
#include "shared/merge/LongDate.h"
#include "shared/office/LetterPreview.h"
#include "shared/office/OfficeSession.h"
#include "shared/seam/Interaction.h"
#include "shared/store/WriteBatch.h"
#include "shared/tdf/LetterLanguage.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>

namespace scv::fill {

// Set before the bar is reset to 0, and replaced by LoadedColour only when OpenTDF returns, so a
// failed load leaves a navy, partly filled bar.
const BarColour FillController::LoadingColour{0, 0, 128};
const BarColour FillController::LoadedColour{0, 128, 0};

namespace {

const QString FormKind = QStringLiteral("form");

// A file the command line names, checked as every input is: false, after its message, when
// nothing is there or what is there is no file to read.
bool commandLineInput(const QString& path, const QString& kind) {
    // Two ways to fail: false means nothing usable is at the path ("not found."), while an
    // ScvError is any other check failure. Both give false, so the caller drops the name.
    try {
        if (CheckInputFile(path, kind))
            return true;
        ShowError(path + QStringLiteral(" not found."));
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error in command-line arguments: "), error));
    }
    return false;
}

} // namespace

// Members are built in their declaration order in the header, so State exists before every object
// handed a reference to it, and Steps gets Message, Memo, List and Date already built.
FillController::FillController(FillView& view, const ProgramPaths& paths)
    : State(paths), Message(view), Memo(State, view), List(State, view), Date(State, view),
      Fn(State), Steps(State, view, Message, Memo, List, Date), Answers(State, Steps),
      m_view(view) {}

FillController::~FillController() = default;

// --- Start-up and shutdown -----------------------------------------------------------------

bool FillController::startUp() {
    // Kept in m_instance so the lock lives as long as the controller; a second copy fails acquire
    // and ends after the notice.
    m_instance = std::make_unique<SingleInstance>(State.Paths, QStringLiteral("scvfill"));
    if (!m_instance->acquire()) {
        FillMessages::showNotice(QStringLiteral("Scrivana Wizard is already running!"));
        return false;
    }
    Answers.setLockFile(m_instance->lockFile());
    try {
        // A failure here ends start-up with false before the window is shown, so shutDown never
        // writes settings that were not read.
        ReadSettings(State.Paths.settingsFile(), State.Settings);
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error starting up: "), error));
        return false;
    }
    // A letter whose write was killed left its temporary beside it.
    RemoveStaleScratchFiles(State.Paths.state(QStringLiteral("temp.rtf")));
    return true;
}

// The flag is set before the view is asked to end, so endRequested() is already true for the code
// that called ProcessCommandLine.
void FillController::requestEnd() {
    m_endRequested = true;
    m_view.endProgram();
}

void FillController::ProcessCommandLine(const QStringList& arguments) {
    try {
        // Cleared first so that a parse that throws leaves no name from an earlier run behind.
        State.TDFFilename.clear();
        State.ANSFilename.clear();
        const CommandLine::WindowArguments values = CommandLine::parseWindow(arguments);
        State.TDFFilename = values.tdf;
        State.ANSFilename = values.ans;
        // A form named on the command line that fails the check is dropped after its message, and
        // the form from the settings is tried instead.
        if (!State.TDFFilename.isEmpty() && !commandLineInput(State.TDFFilename, FormKind))
            State.TDFFilename.clear();
        if (State.TDFFilename.isEmpty())
            State.TDFFilename = State.Settings.TDFFilename;
        // With no form from the arguments or the settings the user is asked; LFStartupCode loads
        // the chosen form itself, which is why LoadTDF is only in the else branch. A cancel leaves
        // the name empty and ends the program.
        if (State.TDFFilename.isEmpty()) {
            LFStartupCode();
            if (State.TDFFilename.isEmpty()) {
                requestEnd();
                return;
            }
        } else {
            LoadTDF();
        }
        // A bad answer file is only dropped after its message; the program goes on with the loaded
        // form and no answers.
        if (!State.ANSFilename.isEmpty() && !commandLineInput(State.ANSFilename, AnswerFiles::Kind))
            State.ANSFilename.clear();
        if (!State.ANSFilename.isEmpty())
            Answers.LoadAnswerFile(State.ANSFilename);
        UpdateTitle();
    } catch (const ProgramEnd&) {
        requestEnd();
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error in command-line arguments: "), error));
        requestEnd();
    }
}

bool FillController::queryClose() {
    QueryChange();
    return !m_changeCancelled;
}

void FillController::shutDown() {
    try {
        CloseDatabases();
    } catch (const ScvError& error) {
        FillMessages::showPlainError(error);
    }
    try {
        WriteSettingsGeometry(State.Paths.settingsFile(), State.Settings);
    } catch (const ScvError& error) {
        FillMessages::showPlainError(error);
    }
}

// --- Commands ----------------------------------------------------------------------------

void FillController::QueryChange() {
    // Reset on every call so that an earlier cancel does not stop this command; with no unsaved
    // answers it returns without asking.
    m_changeCancelled = false;
    if (!State.AnswersChanged)
        return;
    // With ANSFilename "a.ans" the question reads "Do you want to save your changes first to
    // a.ans?"; with no name it ends at "first?".
    const QString target =
        State.ANSFilename.isEmpty() ? QString() : QStringLiteral(" to ") + State.ANSFilename;
    const MessageResult answer = Interaction::instance().messageBox(
        QStringLiteral("Do you want to save your changes first") + target + QStringLiteral("?"),
        FillMessages::AppTitle, MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageResult::Yes) {
        // With no answer file name yet this goes to Save As, whose dialog the user may cancel,
        // leaving AnswersChanged set.
        SaveCode();
        // A save that was cancelled or failed stops the command, so no change is lost.
        if (State.AnswersChanged)
            m_changeCancelled = true;
    } else if (answer == MessageResult::Cancel) {
        m_changeCancelled = true;
    }
}

void FillController::UpdateTitle() {
    // For example "Scrivana Wizard [form.tdf] - a.ans", or without the " - " part when no answer
    // file is named.
    QString title =
        FillMessages::AppTitle + QStringLiteral(" [") + State.TDFFilename + QStringLiteral("]");
    if (!State.ANSFilename.isEmpty())
        title += QStringLiteral(" - ") + State.ANSFilename;
    m_view.setTitle(title);
}

void FillController::NewCode() {
    // These menu commands do nothing until a form is loaded.
    if (!State.loaded())
        return;
    QueryChange();
    if (m_changeCancelled)
        return;
    // A failed reset is shown as a plain error and the command still clears the file name and the
    // title.
    FillMessages::commandStep([this] { Answers.ResetAnswers(); });
    State.ANSFilename.clear();
    UpdateTitle();
}

void FillController::OpenCode() {
    if (!State.loaded())
        return;
    QueryChange();
    if (m_changeCancelled)
        return;
    if (Answers.Open())
        UpdateTitle();
}

void FillController::SaveCode() {
    if (!State.loaded())
        return;
    // Save behaves as Save As while the answers have no file name.
    if (State.ANSFilename.isEmpty())
        SaveAsCode();
    else
        Answers.Save();
}

void FillController::SaveAsCode() {
    if (State.loaded() && Answers.SaveAs())
        UpdateTitle();
}

void FillController::AutoSaveCode() {
    if (!State.loaded())
        return;
    Answers.AutoSave();
    UpdateTitle();
}

void FillController::GenerateCode() {
    if (!State.loaded())
        return;
    Fn.Generate();
}

void FillController::GeneratePdfCode() {
    GenerateAsCode(LetterFormat::Pdf);
}

void FillController::GenerateAsCode(LetterFormat format) {
    if (!State.loaded())
        return;
    // The callback lets FnObject switch the view's busy state on when the conversion starts and
    // off when it finishes.
    Fn.GenerateAs(format, [this](bool on) { m_view.setGeneratingPdf(on); });
}

void FillController::CancelPdfCode() {
    Fn.CancelPdf();
}

LetterPreview& FillController::Preview() {
    // Built on first use and kept. m_preview is declared after m_office, so it is destroyed before
    // the session it was built on. The merge callback checks for a loaded form on each merge,
    // since the form may be closed after the preview was made.
    if (!m_preview) {
        const QString cache = State.Paths.cache(QString());
        m_office = std::make_unique<OfficeSession>(
            cache, State.Paths.shipped(OfficeSession::BridgeScript));
        m_preview = std::make_unique<LetterPreview>(*m_office, cache, [this](const QString& path) {
            if (!State.loaded())
                throw ScvError(ErrorNumber::InvalidOperation, QStringLiteral("No form is loaded."));
            Fn.MergeAndWrite(path);
        });
    }
    return *m_preview;
}

void FillController::LFCode() {
    try {
        QueryChange();
        if (m_changeCancelled)
            return;
        FileDialogRequest request =
            FillMessages::fileRequest(tdf::TdfFilter, QStringLiteral("Load Form"));
        const std::optional<QString> chosen = FillMessages::askOpenFile(request);
        if (!chosen)
            return;
        // The old form is closed only after a file is chosen, so a cancelled dialog leaves it
        // loaded. Each step runs even when the one before showed an error, and the answer file
        // name is cleared because its answers belong to the old form.
        FillMessages::commandStep([this] { CloseDatabases(); });
        State.TDFFilename = *chosen;
        State.ANSFilename.clear();
        FillMessages::commandStep([this] { LoadTDF(); });
        FillMessages::commandStep([this] { Answers.ResetAnswers(); });
        UpdateTitle();
    } catch (const ProgramEnd&) {
        requestEnd();
    }
}

void FillController::LFStartupCode() {
    // Unlike LFCode there is no QueryChange and no close, because no form is loaded yet at
    // start-up.
    FileDialogRequest request =
        FillMessages::fileRequest(tdf::TdfFilter, QStringLiteral("Load Form"));
    const std::optional<QString> chosen = FillMessages::askOpenFile(request);
    if (!chosen)
        return;
    State.TDFFilename = *chosen;
    FillMessages::commandStep([this] { LoadTDF(); });
}

// --- Steps ----------------------------------------------------------------------------------

void FillController::cmdNext_Click() {
    if (State.loaded())
        FillMessages::commandStep([this] { Steps.cmdNext_Click(); });
}

void FillController::cmdBack_Click() {
    if (State.loaded())
        FillMessages::commandStep([this] { Steps.cmdBack_Click(); });
}

void FillController::cbxJumplist_Click(int index) {
    // Capturing index by reference is enough, because commandStep runs the step before it returns.
    if (State.loaded())
        FillMessages::commandStep([&] { Steps.cbxJumplist_Click(index); });
}

// --- Loading ---------------------------------------------------------------------------------

void FillController::OpenTDF(const QString& path) {
    // OpenTDF makes five calls of 18 each, taking the bar from 0 to 90; LoadTDF then sets it to
    // 100.
    AdvanceLoadProgress();
    RemoveStaleScratchFiles(path); // an editor's save that was killed

    try {
        // The same two-way check as for the command line, but here either failure ends the
        // program.
        if (!CheckInputFile(path, FormKind)) {
            ShowError(path + QStringLiteral(" could not be found."));
            throw ProgramEnd();
        }
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error starting up: "), error));
        throw ProgramEnd();
    }
    try {
        // The shared reader checks the whole form at once: a missing table or field, or
        // something other than a table, is one clear message here and never a failure while
        // stepping. Declarations in key order, as the steps seek it: the check for a variable
        // declared twice reads the same rows.
        State.Form.open(path, Database::Access::ReadOnly,
                        TemplateDefinitionFile::DeclarationsOrder::Key);
        State.OpenRunStateDatabase();
        // These point into State.Form's recordsets and stay valid only until CloseDatabases closes
        // the form.
        State.DeclarationsRst = &State.Form.DeclarationsRst();
        State.FormOrderRst = &State.Form.FormOrderRst();
        State.TemplatesRst = &State.Form.TemplatesRst();
        State.OnExecutionRst = State.RunStateDatabase.openTable(tdf::OnExecutionTable);
        Recordset& autoSave = State.Form.AutoSaveRst();
        State.LetterLanguage = State.Form.letterLanguage();
        scv::LetterLanguage::requireKnown(State.LetterLanguage, path);
        AdvanceLoadProgress();

        // Only shows messages and the load goes on; LoadTDF tests FormOrder again before it fills
        // the jump list.
        CheckTablesNotEmpty();
        State.BaseDirectory = autoSave.text(tdf::BaseDirectoryField);
        // The marker is resolved once here, to the working directory at load time.
        if (State.BaseDirectory == tdf::CurrentMarker)
            State.BaseDirectory = QDir::currentPath();
        State.AutoSaveEntries = SplitList(autoSave.text(tdf::AutoSaveField));
        // Emptied before the start rows go in, so no value from an earlier form stays in the run
        // state.
        State.RunStateDatabase.setQuerySql(tdf::EmptyItQuery, tdf::EmptyOnExecutionSql);
        State.RunStateDatabase.executeQuery(tdf::EmptyItQuery);
        // In key order before the rows go in, so that they are read once, in that order.
        State.OnExecutionRst->setIndex(tdf::PrimaryKey);
        AdvanceLoadProgress();

        {
            const QList<QList<QVariant>> startRows = State.StartRows();
            WriteBatch batch(State.RunStateDatabase);
            State.OnExecutionRst->appendRows({tdf::VariableField, tdf::ValueField}, startRows);
            // Commit is reached only after every start row has been appended.
            batch.commit();
        }
        State.DeclarationsRst->moveFirst();
        State.FormOrderRst->moveLast();
        State.FormOrderRst->moveFirst();
        AdvanceLoadProgress();

        State.StepDirection = -1;
        AdvanceLoadProgress();
    } catch (const ScvError& error) {
        ShowError(errorMessage(QStringLiteral("Error starting up: "), error));
        throw ProgramEnd();
    }
}

void FillController::CheckTablesNotEmpty() {
    // On a table just opened, bof() means it holds no rows.
    if (State.FormOrderRst->bof())
        ShowError(QStringLiteral("[FormOrder rst] has no entries!"));
    if (State.DeclarationsRst->bof())
        ShowError(QStringLiteral("[Declarations rst] has no entries!"));
}

void FillController::LoadTDF() {
    m_view.setBarColour(LoadingColour);
    SetBarValue(0);
    OpenTDF(State.TDFFilename);
    SetBarValue(100);
    m_view.setBarColour(LoadedColour);
    // The caption is the entries joined by the platform's separator plus ".ans". For example, the
    // entries "Smith" and "Letter" give "Smith/Letter.ans" on Linux.
    if (State.AutoSaveEntries.Count() == 0)
        m_view.setAutoSaveMenu(false, QString());
    else
        m_view.setAutoSaveMenu(true, State.AutoSaveEntries.Items.join(QDir::separator()) +
                                         QStringLiteral(".ans"));
    // The jump list is filled only when FormOrder has rows.
    if (!State.FormOrderRst->bof())
        Steps.FillJumpList();
    State.StepDirection = -1;
    Steps.ShowStep();
}

void FillController::CloseDatabases() {
    // An error while emptying the table is kept, the rest of the close still runs, and then it is
    // rethrown, so the caller learns of it with everything already closed.
    std::optional<ScvError> failure;
    // A run's private copy goes with its folder, and every load empties the table first:
    // only the user's own run state is emptied here.
    if (State.RunStateDatabase.isOpen() && State.RunStateOverride.isEmpty()) {
        try {
            State.RunStateDatabase.setQuerySql(tdf::EmptyItQuery, tdf::EmptyOnExecutionSql);
            State.RunStateDatabase.executeQuery(tdf::EmptyItQuery);
        } catch (const ScvError& error) {
            failure = error;
        }
    }
    State.ShownVariable.clear();
    // Cleared before Form.close, because they point into the form's recordsets.
    State.DeclarationsRst = nullptr;
    State.FormOrderRst = nullptr;
    State.TemplatesRst = nullptr;
    State.OnExecutionRst.reset();
    State.Form.close();
    State.RunStateDatabase.close();
    if (failure)
        throw *failure;
}

// --- Progress bar ------------------------------------------------------------------------

void FillController::SetBarValue(int nValue) {
    // Stored so that AdvanceLoadProgress can add to it; the view caps the bar at full.
    m_barValue = nValue;
    m_view.setBarValue(nValue);
}

void FillController::AdvanceLoadProgress() {
    SetBarValue(GetBarValue() + 18);
    // Needed because no events are processed while a form loads, so the window would not redraw
    // otherwise.
    m_view.repaint();
}

} // namespace scv::fill
