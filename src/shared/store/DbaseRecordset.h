#pragma once

#include "shared/store/PrefixPattern.h"
#include "shared/store/RecordStore.h"

#include <memory>
#include <optional>

namespace scv {

class DbaseDatabase;

// A read-only cursor on one dBASE table file: the whole table, or the records whose field
// matches a look-up text. Every (re)load reads the file afresh.
class DbaseRecordset : public Recordset {
public:
    static std::unique_ptr<Recordset> table(std::shared_ptr<DbaseDatabase> db, const QString& file);
    static std::unique_ptr<Recordset> search(std::shared_ptr<DbaseDatabase> db, const QString& file,
                                             const QString& field, const QString& text);

protected:
    void loadRows(QStringList& columns, RowBuffer& rows, bool keyOrder) const override;
    bool connected() const override;
    bool isTableCursor() const override { return !m_pattern.has_value(); }

private:
    DbaseRecordset(std::shared_ptr<DbaseDatabase> db, const QString& file);

    std::shared_ptr<DbaseDatabase> m_db;
    QString m_file;
    QString m_field;
    std::optional<PrefixPattern> m_pattern;
};

} // namespace scv
