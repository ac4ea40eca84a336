#pragma once

#include <QLocale>
#include <QStringList>
#include <vector>

namespace scv {

// The order of a sorted list box: case-insensitive and locale-aware, as a person expects.
// Equal entries keep their order. Lists of hundreds of thousands of entries sort in a fraction
// of a second; a long list of ASCII texts is sorted by its characters' weights in the
// language, where those alone decide the order. The case-folded texts are compared.
void SortLikeListBox(QStringList& items);
// The same order as positions: the index in items of the first entry shown, then of the
// second, and so on.
std::vector<qsizetype> ListBoxOrder(const QStringList& items);
// The language whose order the lists follow: the user's, or English where the system names
// none (the C and POSIX locales, whose order is that of the character codes, which puts
// every accented letter after "Z").
QLocale ListOrderLocale();

} // namespace scv
