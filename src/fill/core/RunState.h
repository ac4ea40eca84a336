#pragma once

#include "shared/core/ProgramPaths.h"
#include "shared/settings/Settings.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinitionFile.h"
#include "shared/text/TextCodecs.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace scv::fill {

// The program-wide state of the fill-in program: plain values shared by the loader, the step
// engine, the frames, the merge and the answer files.
class RunState {
public:
    explicit RunState(const ProgramPaths& paths);

    // Where the shipped data and the user's own files are.
    ProgramPaths Paths;
    // The run-state database; the user's OnExec.mdb unless a headless run works on a copy.
    QString RunStatePath() const;
    QString RunStateOverride;
    // Opens RunStateDatabase at RunStatePath(). A copy of a run's own is thrown away at its
    // end, so its writes keep their journal in memory and skip the flushes to disk.
    void OpenRunStateDatabase();

    QString TDFFilename;
    QString ANSFilename;
    bool AnswersChanged = false;
    // 1 next, 0 back, -1 stay.
    int StepDirection = 0;
    UserSettings Settings;

    // The loaded form, opened read-only: the fill-in program never changes it.
    TemplateDefinitionFile Form;
    Database RunStateDatabase;
    // The form's cursors while it is loaded, else null.
    Recordset* DeclarationsRst = nullptr;
    Recordset* FormOrderRst = nullptr;
    Recordset* TemplatesRst = nullptr;
    std::unique_ptr<Recordset> OnExecutionRst;
    QString BaseDirectory;
    TextList AutoSaveEntries;
    // The language of the form's letters (a BCP 47 tag), "" for the English long date form.
    QString LetterLanguage;
    QString LetterText;

    // The variable whose row the frame on show writes to; "" for a message step or a step
    // whose variable was not found, so that such a frame never writes into another row.
    QString ShownVariable;

    // Today's date; tests fix it.
    std::function<QDate()> Today;

    bool loaded() const { return OnExecutionRst != nullptr; }
    // The Value of the shown variable's row.
    QString shownValue();
    // Stores value into the shown variable's row; nothing when no variable is on show.
    void storeShownValue(const QString& value);
    // Puts OnExecutionRst back on the row of variable (nothing for "").
    void returnToVariable(const QString& variable);
    // The Variable of OnExecutionRst's current row, or "" when it has none.
    QString currentVariable() const;
    // The Value of variable's row, or nothing when no row has it. Moves OnExecutionRst to
    // that row (keep a CursorReturn).
    std::optional<QString> valueOf(const QString& variable);
    // The value a variable starts with: today's date (long form) for a date, else its
    // default, as declarations' current row declares it.
    static QString StartValue(const Recordset& declarations, const QString& today);
    // A row per declared variable of the loaded form, its name and start value, in the
    // declarations' table order: the run state's rows follow it.
    QList<QList<QVariant>> StartRows();
    // The declared date variables of the loaded form, their names folded (FoldKey). Read
    // through a cursor of its own, so no cursor the steps use moves.
    QSet<QString> DateVariables();
};

} // namespace scv::fill
