#pragma once

#include <QString>

namespace scv::fill {

class FillView;
class RunState;
class MessageObject;
class MemoObject;
class ListObject;
class DateObject;

// Moves through the steps of Form Order and shows each step's frame.
class StepEngine {
public:
    StepEngine(RunState& state, FillView& view, MessageObject& message, MemoObject& memo,
               ListObject& list, DateObject& date);

    // Moves by StepDirection and shows the step. Record-store failures propagate.
    void ShowStep();
    // The selection event of the jump list: acts only while StepDirection is -1.
    void cbxJumplist_Click(int index);
    // Selects entry k in code; raises the selection event like the list would.
    void selectJumpEntry(int k);
    // Fills the jump list from the steps and selects entry 0.
    void FillJumpList();
    void cmdNext_Click();
    void cmdBack_Click();

    int jumpIndex() const { return m_jumpIndex; }
    // "msg: " + the first 25 characters (line breaks as blanks) + "..." for a message step;
    // the variable's name otherwise.
    static QString jumpEntryText(const QString& variable, const QString& message);

private:
    RunState& m_state;
    FillView& m_view;
    MessageObject& m_message;
    MemoObject& m_memo;
    ListObject& m_list;
    DateObject& m_date;
    int m_jumpIndex = -1;
};

} // namespace scv::fill
