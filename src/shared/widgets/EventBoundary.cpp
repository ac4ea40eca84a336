/*
 * Runs a handler and passes any ScvError it throws to report; any other exception propagates.
 */
#include "shared/widgets/EventBoundary.h"

#include "shared/core/ScvError.h"

namespace scv {

bool RunEvent(const std::function<void()>& handler, ErrorReport report) {
    try {
        handler();
    } catch (const ScvError& error) {
        report(error);
        return false;
    }
    return true;
}

} // namespace scv
