/*
 * Drives the form's steps, with FormOrderRst giving their order and the jump list holding one
 * entry per step. Next and Back set StepDirection and call ShowStep, which moves the cursor and
 * the jump selection together, then shows the current step's frame. A jump-list click acts only
 * while the engine is at rest at direction -1, which ShowStep restores on every exit. The click
 * finds the step whose Id equals the entry's index.
 */
#include "fill/core/StepEngine.h"

#include "fill/core/DateObject.h"
#include "fill/core/FillView.h"
#include "fill/core/ListObject.h"
#include "fill/core/MemoObject.h"
#include "fill/core/MessageObject.h"
#include "fill/core/RunState.h"
#include "shared/seam/Interaction.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/TextCodecs.h"

namespace scv::fill {

StepEngine::StepEngine(RunState& state, FillView& view, MessageObject& message, MemoObject& memo,
                       ListObject& list, DateObject& date)
    : m_state(state), m_view(view), m_message(message), m_memo(memo), m_list(list), m_date(date) {}

QString StepEngine::jumpEntryText(const QString& variable, const QString& message) {
    if (variable != tdf::MessageMarker)
        return variable;
    // A message step shows as "msg: " plus its first 25 characters with CRLF turned into spaces,
    // so "Hi\r\nthere" gives "msg: Hi there...".
    QString head = message.left(25);
    head.replace(CRLF, QStringLiteral(" "));
    return QStringLiteral("msg: ") + head + QStringLiteral("...");
}

void StepEngine::selectJumpEntry(int k) {
    m_jumpIndex = k;
    m_view.selectJumpEntry(k);
    // Calls the click handler directly. When StepDirection is not -1 the handler only records the
    // index, so selecting during a move does not re-enter ShowStep.
    cbxJumplist_Click(k);
}

void StepEngine::cbxJumplist_Click(int index) {
    m_jumpIndex = index;
    if (m_state.StepDirection != -1)
        return;
    Recordset& steps = *m_state.FormOrderRst;
    steps.moveFirst();
    // The scan stops only at a step whose Id equals index, so index must be an Id of the form.
    while (steps.text(tdf::IdField).toInt() != index)
        steps.moveNext();
    // Direction -1 makes ShowStep show the step found here without moving the cursor again.
    m_state.StepDirection = -1;
    ShowStep();
}

void StepEngine::FillJumpList() {
    Recordset& steps = *m_state.FormOrderRst;
    steps.moveFirst();
    QStringList entries;
    while (!steps.eof()) {
        entries << jumpEntryText(steps.text(tdf::VariableField), steps.text(tdf::MessageField));
        steps.moveNext();
    }
    // Rewinds to the first step after the listing, so the cursor agrees with entry 0, which is
    // selected next.
    steps.moveFirst();
    m_view.fillJumpList(entries);
    // When the engine is at rest, selecting entry 0 also shows the first step.
    selectJumpEntry(0);
}

void StepEngine::cmdNext_Click() {
    m_state.StepDirection = 1;
    ShowStep();
}

void StepEngine::cmdBack_Click() {
    m_state.StepDirection = 0;
    ShowStep();
}

void StepEngine::ShowStep() {
    // At rest the engine is always at -1, also when a move fails, so that the jump list
    // keeps working.
    struct BackToRest {
        RunState& state;
        // The destructor runs on every return and on any exception, so the direction is -1 after
        // each call.
        ~BackToRest() { state.StepDirection = -1; }
    } rest{m_state};

    Recordset& steps = *m_state.FormOrderRst;
    if (m_state.StepDirection == 0) {
        steps.movePrevious();
        // The jump selection follows the move. With StepDirection at 0 or 1, the click handler
        // only records the index.
        selectJumpEntry(m_jumpIndex - 1);
    } else if (m_state.StepDirection == 1) {
        steps.moveNext();
        selectJumpEntry(m_jumpIndex + 1);
    }

    m_view.closeToolWindows();

    bool backEnabled = true;
    bool nextEnabled = true;
    // Probes the neighbours: back one to test bof, forward two to test eof, then back one to the
    // current step. On the first step the probe reaches bof, so Back is disabled.
    steps.movePrevious();
    if (steps.bof())
        backEnabled = false;
    steps.moveNext();
    steps.moveNext();
    if (steps.eof())
        nextEnabled = false;
    steps.movePrevious();
    m_view.setStepButtons(backEnabled, nextEnabled);

    const QString variable = steps.text(tdf::VariableField);
    const QString message = steps.text(tdf::MessageField);
    // Cleared before any branch, so a message step or a failed lookup never writes into the
    // previous variable's row.
    m_state.ShownVariable.clear();
    if (variable == tdf::MessageMarker) {
        m_message.ShowMessageFrame(message);
        return;
    }

    Recordset& declarations = *m_state.DeclarationsRst;
    declarations.seek(QStringLiteral("="), variable);
    m_state.OnExecutionRst->seek(QStringLiteral("="), variable);
    // Both tables must have the variable. If either lacks it, input is turned off and an error is
    // shown instead of a frame.
    if (declarations.noMatch() || m_state.OnExecutionRst->noMatch()) {
        m_view.setFrameInputEnabled(false);
        ShowError(QStringLiteral("Tried to search for [formorder rst]::variable ") +
                  QStringLiteral("but couldn't find in [declarations rst] or [onexecution rst]."));
        return;
    }

    const QString kind = declarations.text(tdf::KindOfVariableField);
    if (kind != tdf::KindMemoInsert && kind != tdf::KindMemoOverwrite && kind != tdf::KindList &&
        kind != tdf::KindDate) {
        // No frame for this kind: the last frame stays on show and takes no input.
        m_view.setFrameInputEnabled(false);
        return;
    }
    m_view.setFrameInputEnabled(true);
    // ShownVariable is set only for kinds that have a frame, and only after their input is
    // enabled.
    m_state.ShownVariable = variable;
    if (kind == tdf::KindMemoInsert)
        m_memo.ShowMemoFrame(message, declarations, MemoObject::InsertMode);
    else if (kind == tdf::KindMemoOverwrite)
        m_memo.ShowMemoFrame(message, declarations, MemoObject::OverwriteMode);
    else if (kind == tdf::KindList)
        m_list.ShowListFrame(message, declarations);
    else
        m_date.ShowDateFrame(message, declarations);
}

} // namespace scv::fill
