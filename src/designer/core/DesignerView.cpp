/*
 * Gives the abstract window interface its out-of-line virtual destructor.
 */
#include "designer/core/DesignerView.h"

namespace scv::designer {

DesignerView::~DesignerView() = default;

} // namespace scv::designer
