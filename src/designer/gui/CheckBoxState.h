#pragma once

#include "designer/core/CheckState.h"

class QCheckBox;

namespace scv::designer {

// Shows a core check state on a check box (greyed as partly checked).
void ShowCheckState(QCheckBox* box, CheckState state);
// The state a click gives a box that shows this state: ticked goes to unticked, unticked and
// greyed go to ticked.
CheckState ClickedState(CheckState shown);

} // namespace scv::designer
