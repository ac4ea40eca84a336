#pragma once

#include <QString>

namespace scv::fill {

class RunState;

// Notes the row of the run-state cursor (OnExecutionRst) and puts the cursor back on it when
// the work in between is done, however that work ends: the frame on show goes on writing into
// its own variable. Every piece of work that moves the shared cursor away from the step's row
// keeps one of these.
class CursorReturn {
public:
    explicit CursorReturn(RunState& state);
    // Puts the cursor back unless restore() did; a failure then is swallowed, as the work's
    // own outcome (or its exception, on the way out) is what the caller reports.
    ~CursorReturn();
    CursorReturn(const CursorReturn&) = delete;
    CursorReturn& operator=(const CursorReturn&) = delete;

    // Puts the cursor back now. Throws ScvError; the destructor then does nothing more.
    void restore();
    // The variable whose row was noted; "" when the cursor was on none.
    const QString& variable() const { return m_variable; }

private:
    RunState& m_state;
    QString m_variable;
    bool m_done = false;
};

} // namespace scv::fill
