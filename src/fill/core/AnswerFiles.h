#pragma once

#include "shared/core/SaveTarget.h"
#include "shared/seam/Interaction.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace scv::fill {

class RunState;
class StepEngine;

// The answer files of the fill-in program: a plain copy of the run-state database, taken while
// it is closed. Open, Save, Save As and auto-save, loading one back, the reset of "&New", and
// the files an answer file may never be saved over. The commands report their own failures
// (plain error boxes); the cancel of a file dialog stops a command quietly.
class AnswerFiles {
public:
    AnswerFiles(RunState& state, StepEngine& steps);
    AnswerFiles(const AnswerFiles&) = delete;
    AnswerFiles& operator=(const AnswerFiles&) = delete;

    // "answer file": how the checks of an input file name one.
    static const QString Kind;

    // The auto-save dialog: its flags keep their initial value, without path-must-exist, so
    // that it accepts directories that do not exist yet.
    FileDialogRequest CDlg;

    // "&Open...": the dialog, then the values reset and the chosen file loaded. False when
    // nothing was chosen (nothing changed).
    bool Open();
    // "&Save" once there is an answer file: to ANSFilename.
    void Save();
    // "Save &As...": the dialog again after No to the overwrite question. False when nothing
    // was chosen or the file is refused (nothing changed).
    bool SaveAs();
    // The auto-save of the current values below BaseDirectory. Returns normally also when it
    // stops early; failures of its steps are reported and the next step runs.
    void AutoSave();

    // Copies the run-state database to filename while it is closed, then reopens it and puts
    // OnExecutionRst back on the step's row, also when the copy fails. Clears AnswersChanged
    // on success. Throws ScvError, also before anything is closed when filename is a file
    // the program holds open.
    void ANSSave(const QString& filename);
    // Copies the values of the answer file at path into the run-state database and shows the
    // first step; reports its own failures.
    void LoadAnswerFile(const QString& path);
    // Every variable back to its start value, then the first step. Throws ScvError.
    void ResetAnswers();

    // The files the program holds open while a form is loaded: the form and the run-state
    // database (with their journals) and the program's lock file.
    QList<SaveTarget::OpenFile> openFiles() const;
    // Throws ScvError when answers may not be saved at target (see SaveTarget).
    void checkSaveTarget(const QString& target) const;
    void setLockFile(const QString& path) { m_lockFile = path; }

private:
    // The end of Save As and auto-save, each step reported as it fails: false when chosen
    // may not be written (a file the program holds open) ...
    bool targetAllowed(const QString& chosen) const;
    // ... or the user keeps the file already there ...
    bool mayReplace(const QString& chosen) const;
    // ... then the save; ANSFilename takes chosen only once the answers are saved there.
    void saveTo(const QString& chosen);
    // Each variable's value becomes what valueOf gives for its name, in one batch; a variable
    // it gives nothing for keeps its value, as do those set before a failure.
    void setValues(const std::function<std::optional<QString>(const QString&)>& valueOf);
    // StepDirection -1, the first step and the jump list's first entry, AnswersChanged false.
    void showFirstStep();

    RunState& m_state;
    StepEngine& m_steps;
    QString m_lockFile;
};

} // namespace scv::fill
