/*
 * Holds the fill-in program's shared run state and the helpers that work on it. These cover where
 * the run-state database lives and how it is opened, and the start values of the form's declared
 * variables. They also read and write the Value of the variable on show through OnExecutionRst.
 * Several helpers move OnExecutionRst as a side effect, so any caller that depends on its position
 * must restore it.
 */
#include "fill/core/RunState.h"

#include "shared/merge/LongDate.h"
#include "shared/store/KeyFold.h"
#include "shared/tdf/TemplateDefinition.h"

namespace scv::fill {

RunState::RunState(const ProgramPaths& paths)
    : Paths(paths), Today([] { return QDate::currentDate(); }) {}

QString RunState::RunStatePath() const {
    return RunStateOverride.isEmpty() ? Paths.runStateFile() : RunStateOverride;
}

void RunState::OpenRunStateDatabase() {
    RunStateDatabase.open(RunStatePath());
    // The user's own file keeps SQLite's default syncing, journal and locking; only the copy that
    // is thrown away trades durability for speed.
    if (!RunStateOverride.isEmpty()) {
        RunStateDatabase.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        RunStateDatabase.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        // Nothing else opens the private copy: its lock is taken once and kept, rather than
        // taken and dropped (with a look for another's journal) around every statement.
        RunStateDatabase.execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    }
}

QString RunState::currentVariable() const {
    // A null cursor, or one before the first or after the last row, gives "", so callers can
    // compare without checking the position first.
    if (!OnExecutionRst || OnExecutionRst->bof() || OnExecutionRst->eof())
        return QString();
    return OnExecutionRst->text(tdf::VariableField);
}

void RunState::returnToVariable(const QString& variable) {
    if (variable.isEmpty() || !OnExecutionRst)
        return;
    // When no row has the variable, noMatch() is left set for the caller to check.
    OnExecutionRst->seek(QStringLiteral("="), variable);
}

std::optional<QString> RunState::valueOf(const QString& variable) {
    // Unlike shownValue(), this needs a loaded form: OnExecutionRst must not be null.
    OnExecutionRst->seek(QStringLiteral("="), variable);
    if (OnExecutionRst->noMatch())
        return std::nullopt;
    return OnExecutionRst->text(tdf::ValueField);
}

QString RunState::StartValue(const Recordset& declarations, const QString& today) {
    // A date variable ignores its declared default and starts at today's date.
    return declarations.text(tdf::KindOfVariableField) == tdf::KindDate
               ? today
               : declarations.text(tdf::DefaultValueField);
}

QList<QList<QVariant>> RunState::StartRows() {
    const QString today = LongDate::FormatLongDate(Today());
    const std::unique_ptr<Recordset> declarations =
        Form.database().openRecordset(tdf::StartValuesSql);
    QList<QList<QVariant>> rows;
    rows.reserve(declarations->recordCount());
    for (; !declarations->eof(); declarations->moveNext())
        rows.append({declarations->text(tdf::VariableField), StartValue(*declarations, today)});
    return rows;
}

QSet<QString> RunState::DateVariables() {
    QSet<QString> dates;
    const std::unique_ptr<Recordset> declarations =
        Form.database().openTable(tdf::DeclarationsTable);
    for (; !declarations->eof(); declarations->moveNext()) {
        if (declarations->text(tdf::KindOfVariableField) == tdf::KindDate)
            dates.insert(FoldKey(declarations->text(tdf::VariableField)));
    }
    return dates;
}

QString RunState::shownValue() {
    if (ShownVariable.isEmpty() || !OnExecutionRst)
        return QString();
    // The comparison ignores case, and the cursor seeks only when it is not already on the shown
    // variable's row.
    if (currentVariable().compare(ShownVariable, Qt::CaseInsensitive) != 0)
        returnToVariable(ShownVariable);
    if (OnExecutionRst->noMatch())
        return QString();
    return OnExecutionRst->text(tdf::ValueField);
}

void RunState::storeShownValue(const QString& value) {
    if (ShownVariable.isEmpty() || !OnExecutionRst)
        return;
    // The frame on show writes into its own variable's row only.
    if (currentVariable().compare(ShownVariable, Qt::CaseInsensitive) != 0) {
        returnToVariable(ShownVariable);
        // When the variable has no row, the value is dropped rather than written over whatever row
        // the cursor was on.
        if (OnExecutionRst->noMatch())
            return;
    }
    // The edit, setField and update calls write the change through the recordset into the
    // run-state database.
    OnExecutionRst->edit();
    OnExecutionRst->setField(tdf::ValueField, value);
    OnExecutionRst->update();
}

} // namespace scv::fill
