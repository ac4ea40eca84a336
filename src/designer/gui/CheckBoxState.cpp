/*
 * Maps the core's three-valued CheckState onto a QCheckBox for display, and works out the state a
 * user's click asks for from the state being shown rather than from the widget.
 */
#include "designer/gui/CheckBoxState.h"

#include <QCheckBox>

namespace scv::designer {

void ShowCheckState(QCheckBox* box, CheckState state) {
    box->setTristate(state == CheckState::Greyed);
    box->setCheckState(state == CheckState::Checked  ? Qt::Checked
                       : state == CheckState::Greyed ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
}

CheckState ClickedState(CheckState shown) {
    return shown == CheckState::Checked ? CheckState::Unchecked : CheckState::Checked;
}

} // namespace scv::designer
