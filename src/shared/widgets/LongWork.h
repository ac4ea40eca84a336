#pragma once

#include <functional>

namespace scv {

// Runs work on a thread of its own while the program's windows stay alive: they repaint and
// the window manager can move them, the cursor shows that the program is busy, every other
// key, click and close is swallowed, and Escape calls cancel. Returns once work has ended;
// what work threw is thrown here.
void RunLongWork(const std::function<void()>& work, const std::function<void()>& cancel);

} // namespace scv
