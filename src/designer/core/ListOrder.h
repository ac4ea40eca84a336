#pragma once

#include <QStringList>

namespace scv::designer {

// The order of a sorted list box: case-insensitive and locale-aware, as a person expects.
void SortLikeListBox(QStringList& items);

} // namespace scv::designer
