/*
 * Notes the current variable on construction; restore returns the cursor there and disarms the
 * destructor, which otherwise does the same quietly.
 */
#include "fill/core/CursorReturn.h"

#include "fill/core/RunState.h"
#include "shared/core/ScvError.h"

namespace scv::fill {

CursorReturn::CursorReturn(RunState& state) : m_state(state), m_variable(state.currentVariable()) {}

CursorReturn::~CursorReturn() {
    if (m_done)
        return;
    try {
        m_state.returnToVariable(m_variable);
    } catch (const ScvError&) {
    }
}

void CursorReturn::restore() {
    // Set first, so a restore that throws is not retried by the destructor.
    m_done = true;
    m_state.returnToVariable(m_variable);
}

} // namespace scv::fill
