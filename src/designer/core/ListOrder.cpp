/*
 * Sorts strings as a sorted list box shows them: locale-aware, ignoring case, with items that
 * compare equal kept in their given order.
 */
#include "designer/core/ListOrder.h"

#include <QCollator>
#include <algorithm>

namespace scv::designer {

void SortLikeListBox(QStringList& items) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

} // namespace scv::designer
