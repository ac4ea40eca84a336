#pragma once

#include "shared/store/RecordStore.h"

#include <memory>

namespace scv {

class SqliteDatabase;

// A cursor on a SQLite database: a table, a query, or the look-up search.
class SqliteRecordset : public Recordset {
public:
    static std::unique_ptr<Recordset> table(std::shared_ptr<SqliteDatabase> db,
                                            const QString& table);
    // Editable when the text selects every field of one table ("SELECT * FROM [T] ...").
    static std::unique_ptr<Recordset> query(std::shared_ptr<SqliteDatabase> db, const QString& sql);
    static std::unique_ptr<Recordset> search(std::shared_ptr<SqliteDatabase> db,
                                             const QString& table, const QString& field,
                                             const QString& text);

protected:
    void loadRows(QStringList& columns, RowBuffer& rows) const override;
    bool connected() const override;
    bool isTableCursor() const override { return m_kind == Kind::Table; }
    QString primaryKeyColumn() const override;
    quint64 changeStamp() const override;
    bool updatable() const override;
    qint64 insertRow(const QStringList& names, const QList<QVariant>& values) override;
    void updateRow(qint64 rowid, const QStringList& names, const QList<QVariant>& values) override;
    void removeRow(qint64 rowid) override;
    QList<QVariant> readRow(qint64 rowid) override;

private:
    enum class Kind { Table, Query, Search };
    SqliteRecordset(std::shared_ptr<SqliteDatabase> db, Kind kind);

    std::shared_ptr<SqliteDatabase> m_db;
    Kind m_kind;
    QString m_table;          // the table written to; "" for a cursor that cannot be edited
    QString m_sql;            // the statement that delivers the rows
    bool m_withRowid = false; // the statement's first column is the rowid
    QVariant m_parameter;     // bound to ?1 when valid
};

} // namespace scv
