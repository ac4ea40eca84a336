#pragma once

namespace scv::designer {

// A check box with the greyed third state that loading uses, so the next setting always
// counts as a change of the box.
enum class CheckState { Unchecked, Checked, Greyed };

} // namespace scv::designer
