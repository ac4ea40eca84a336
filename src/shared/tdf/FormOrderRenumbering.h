#pragma once

class QString;

namespace scv {

class Recordset;

// The renumbering of steps on a cursor over "SELECT * FROM [Form Order] ORDER BY [ID] ASC;":
// IDs stay 0 to n-1 and no two rows ever hold the same ID, even for a moment (the table's
// ID is unique, so a slip fails loudly). Each walks the cursor in the order the query
// delivered the rows, then requeries it.
namespace FormOrderRenumbering {
// Moves the rows at k and after one place down, then appends the new step with ID k,
// Variable "" and Message "".
void insertAt(Recordset& formOrder, int k);
// Deletes the row with ID k and moves the rows after it one place up.
void deleteAt(Recordset& formOrder, int k);
// Exchanges the row at k with its neighbour j (k - 1 or k + 1), through the ID -1.
void exchange(Recordset& formOrder, int k, int j);
} // namespace FormOrderRenumbering

} // namespace scv
