#pragma once

#include <functional>

namespace scv {

class ScvError;

// How a program tells its user of a failure: the fill-in program's plain error box, the
// editor's load error, the settings tool's error box.
using ErrorReport = void (*)(const ScvError&);

// The event boundary of every window of the three programs: runs the handler of a user's
// action, and a ScvError it lets through is told by report and the program goes on, as an
// exception must never leave an event handler of the toolkit. False when one was told.
// Handlers that can recover, or have more to say, catch for themselves before it.
bool RunEvent(const std::function<void()>& handler, ErrorReport report);

} // namespace scv
