/*
 * Builds cursors on one dBASE file. The factories set the look-up field and pattern before the
 * first load. loadRows opens the file afresh on every call and reads either all its records or
 * only the matching ones, which SortSearchRows then orders.
 */
#include "shared/store/DbaseRecordset.h"

#include "shared/core/ScvError.h"
#include "shared/store/DbaseDatabase.h"
#include "shared/store/DbaseFile.h"
#include "shared/store/SearchOrder.h"

namespace scv {

DbaseRecordset::DbaseRecordset(std::shared_ptr<DbaseDatabase> db, const QString& file)
    : m_db(std::move(db)), m_file(file) {}

std::unique_ptr<Recordset> DbaseRecordset::table(std::shared_ptr<DbaseDatabase> db,
                                                 const QString& file) {
    std::unique_ptr<DbaseRecordset> cursor(new DbaseRecordset(std::move(db), file));
    cursor->load();
    return cursor;
}

std::unique_ptr<Recordset> DbaseRecordset::search(std::shared_ptr<DbaseDatabase> db,
                                                  const QString& file, const QString& field,
                                                  const QString& text) {
    std::unique_ptr<DbaseRecordset> cursor(new DbaseRecordset(std::move(db), file));
    cursor->m_field = field;
    cursor->m_pattern.emplace(text);
    cursor->load();
    return cursor;
}

bool DbaseRecordset::connected() const {
    // The shared database decides, so once it is closed, every cursor on it reports itself
    // disconnected.
    return m_db->isOpen();
}

void DbaseRecordset::loadRows(QStringList& columns, RowBuffer& rows, bool) const {
    const DbaseFile file(m_file);
    int filterField = -1;
    if (m_pattern) {
        filterField = file.fieldIndex(m_field);
        // Checked before reading, so an unknown look-up field throws fieldNotFound instead of
        // giving no rows. The keyOrder flag is not used here.
        if (filterField < 0)
            throw ScvError::fieldNotFound(m_field);
    }
    columns = file.fieldNames();
    file.read(rows, filterField, m_pattern ? &*m_pattern : nullptr);
    // A look-up gives its records in the order every engine gives them.
    if (m_pattern)
        SortSearchRows(rows, filterField);
}

} // namespace scv
