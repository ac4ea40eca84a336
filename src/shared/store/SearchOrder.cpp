/*
 * Reorders a look-up's rows: row numbers are stably sorted by the searched column and then by each
 * column in turn, then the rows are copied in that order into a fresh RowBuffer, each keeping its
 * rowid, which replaces the original.
 */
#include "shared/store/SearchOrder.h"

#include "shared/store/RowBuffer.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace scv {

void SortSearchRows(RowBuffer& rows, int field) {
    const int columns = rows.columnCount();
    std::vector<qsizetype> order(static_cast<size_t>(rows.rowCount()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Rows equal in every column keep their delivery order because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        int result = rows.compare(a, b, field);
        for (int column = 0; result == 0 && column < columns; ++column)
            result = rows.compare(a, b, column);
        return result < 0;
    });
    RowBuffer sorted;
    sorted.reset(columns);
    QList<QVariant> values;
    for (const qsizetype row : order) {
        values.clear();
        for (int column = 0; column < columns; ++column)
            values.append(rows.value(row, column));
        sorted.appendRow(rows.rowid(row), values);
    }
    rows = std::move(sorted);
}

} // namespace scv
