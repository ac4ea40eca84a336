#pragma once

#include <QStringList>

namespace scv {

// The order of a sorted list box: case-insensitive and locale-aware, as a person expects.
// Equal entries keep their order. Lists of hundreds of thousands of entries sort in a fraction
// of a second; a long list of ASCII texts is sorted by its characters' weights in the
// language, where those alone decide the order. The case-folded texts are compared: the
// collator of the C locale would otherwise order by case.
void SortLikeListBox(QStringList& items);

} // namespace scv
