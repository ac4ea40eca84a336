#pragma once

namespace scv {

class RowBuffer;

// Puts the rows a look-up found in the order every engine gives them, so that the same table
// gives the same cursor whatever holds it: by the searched field (column field), then by every
// field in table order, values compared as RowBuffer::compare says (as SQLite orders them).
void SortSearchRows(RowBuffer& rows, int field);

} // namespace scv
