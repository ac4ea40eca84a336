#pragma once

#include <QVariant>

namespace scv {

class RowBuffer;

// The order in which every engine delivers the records a look-up found, so that the same
// table gives the same cursor whatever holds it: by the searched field, then by every field in
// table order. Values compare as SQLite compares them: null first, then numbers (booleans as
// 0 and 1), then texts by their characters' codes (dates in their ISO form), then bytes.
int CompareSearchValues(const QVariant& a, const QVariant& b);
// Puts rows in that order; field is the searched field's column.
void SortSearchRows(RowBuffer& rows, int field);

} // namespace scv
