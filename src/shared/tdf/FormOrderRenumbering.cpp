/*
 * Keeps the IDs of a form-order recordset a run of consecutive numbers while one row is inserted,
 * deleted or swapped with its neighbour. Each operation walks the cursor, rewrites IDs through
 * edit, setField and update, and ends with requery so the cursor shows the new order; the walks
 * expect rows to be read in ascending ID order.
 */
#include "shared/tdf/FormOrderRenumbering.h"

#include "shared/core/ScvError.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

namespace scv {

namespace {

int idOf(const Recordset& formOrder) {
    return formOrder.field(tdf::IdField).toInt();
}

void setId(Recordset& formOrder, int id) {
    formOrder.edit();
    formOrder.setField(tdf::IdField, id);
    formOrder.update();
}

// Walks from the first row to the row with the given ID; reading past the end throws.
void walkTo(Recordset& formOrder, int id) {
    formOrder.moveFirst();
    while (idOf(formOrder) != id)
        formOrder.moveNext();
}

} // namespace

void FormOrderRenumbering::insertAt(Recordset& formOrder, int k) {
    if (formOrder.recordCount() > 0) {
        formOrder.moveLast();
        if (idOf(formOrder) >= k) {
            // Backwards, so each row moves into a place already vacated.
            while (idOf(formOrder) != k) {
                setId(formOrder, idOf(formOrder) + 1);
                formOrder.movePrevious();
            }
            setId(formOrder, k + 1);
        }
    }
    formOrder.addNew();
    formOrder.setField(tdf::IdField, k);
    formOrder.setField(tdf::VariableField, QString(QLatin1String("")));
    formOrder.setField(tdf::MessageField, QString(QLatin1String("")));
    formOrder.update();
    formOrder.requery();
}

void FormOrderRenumbering::deleteAt(Recordset& formOrder, int k) {
    // With IDs 1 to 4 and k = 2, row 2 goes and rows 3 and 4 become 2 and 3.
    walkTo(formOrder, k);
    formOrder.deleteRow();
    formOrder.moveNext();
    while (!formOrder.eof()) {
        setId(formOrder, idOf(formOrder) - 1);
        formOrder.moveNext();
    }
    formOrder.requery();
}

void FormOrderRenumbering::exchange(Recordset& formOrder, int k, int j) {
    if (j != k - 1 && j != k + 1)
        throw ScvError::notNeighbour(k);
    walkTo(formOrder, k);
    const auto toNeighbour = [&] {
        if (j < k)
            formOrder.movePrevious();
        else
            formOrder.moveNext();
    };
    const auto back = [&] {
        if (j < k)
            formOrder.moveNext();
        else
            formOrder.movePrevious();
    };
    // Make sure the neighbour exists before anything is written.
    toNeighbour();
    if (formOrder.bof() || formOrder.eof())
        throw ScvError::noNeighbour(k, j);
    back();
    // -1 parks row k so that no two rows share an ID at any step: for k = 3 and j = 4, row 3
    // becomes -1, row 4 becomes 3, then the parked row becomes 4.
    setId(formOrder, -1);
    toNeighbour();
    setId(formOrder, k);
    back();
    setId(formOrder, j);
    formOrder.requery();
}

} // namespace scv
