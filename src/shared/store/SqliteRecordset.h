#pragma once

#include "shared/store/RecordStore.h"
#include "shared/store/SqliteDatabase.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace scv {

class SqliteDatabase;
class SqliteStatement;

// A cursor on a SQLite database: a table, a query, or the look-up search.
class SqliteRecordset : public Recordset {
public:
    // keyOrder: the rows read in the order of "PrimaryKey", the index chosen.
    static std::unique_ptr<Recordset> table(std::shared_ptr<SqliteDatabase> db,
                                            const QString& table, bool keyOrder = false);
    // Editable when the text selects every field of one table ("SELECT * FROM [T] ...").
    static std::unique_ptr<Recordset> query(std::shared_ptr<SqliteDatabase> db, const QString& sql);
    // The names such a cursor shows, its rows never read.
    static QStringList queryFieldNames(std::shared_ptr<SqliteDatabase> db, const QString& sql);
    static std::unique_ptr<Recordset> search(std::shared_ptr<SqliteDatabase> db,
                                             const QString& table, const QString& field,
                                             const QString& text);
    ~SqliteRecordset() override;

protected:
    void loadRows(QStringList& columns, RowBuffer& rows, bool keyOrder) const override;
    bool connected() const override;
    bool isTableCursor() const override { return m_kind == Kind::Table; }
    QString primaryKeyColumn() const override { return m_keyColumn; }
    qint64 findKey(const QVariant& key) const override;
    quint64 changeStamp() const override;
    bool updatable() const override;
    qint64 insertRow(const QStringList& names, const QList<QVariant>& values) override;
    void insertRows(const QStringList& names, const QList<QList<QVariant>>& rows) override;
    void updateRow(qint64 rowid, const QStringList& names, const QList<QVariant>& values) override;
    void removeRow(qint64 rowid) override;
    QList<QVariant> readRow(qint64 rowid) override;
    // Without the values becoming QVariants on the way: every form's load adds a row per
    // variable to the run state.
    void appendStoredRow(qint64 rowid, RowBuffer& rows) override;

private:
    enum class Kind { Table, Query, Search };
    SqliteRecordset(std::shared_ptr<SqliteDatabase> db, Kind kind);
    // A query cursor whose rows are not yet loaded.
    static std::unique_ptr<SqliteRecordset> unloadedQuery(std::shared_ptr<SqliteDatabase> db,
                                                          const QString& sql);
    // The key of the table written to: its column, and whether a folded copy is kept.
    void findKeyColumn();
    // The same with the key already found.
    void useKey(const SqliteDatabase::TableKey& key);
    // " ORDER BY ..." of the rows in key order.
    QString keyOrderClause() const;
    // Throws DuplicateKey when another row than rowid holds the folded key.
    void requireUniqueKey(const QString& folded, qint64 rowid) const;
    // The columns of a result that the cursor shows, from first on.
    std::vector<int> shownColumns(sqlite3_stmt* statement, int first) const;
    // Their names.
    static QStringList columnNames(sqlite3_stmt* statement, const std::vector<int>& shown);
    // readRow's statement, and the step onto the row; throws RecordIsDeleted when it is gone.
    SqliteStatement& readStatement();
    sqlite3_stmt* stepToRow(SqliteStatement& statement, qint64 rowid);
    // The statement of this text, prepared on its first use by this cursor and kept, reset,
    // for the next: a form's load writes and reads back one row per variable.
    SqliteStatement& prepared(const QString& sql);
    // The INSERT of these fields, and of the folded key after them when withFold.
    SqliteStatement& insertStatement(const QStringList& names, bool withFold);
    // Binds and runs one row; key is the key's position among the values, or -1.
    // checkKey: throws DuplicateKey first when another row holds the key.
    void insertValues(SqliteStatement& statement, const QList<QVariant>& values, qsizetype key,
                      bool withFold, bool checkKey);
    // Runs work inside a savepoint of this name: what it wrote stays only when it returns.
    void allOrNone(const char* name, const std::function<void()>& work);

    std::shared_ptr<SqliteDatabase> m_db;
    Kind m_kind;
    QString m_table;          // the table written to; "" for a cursor that cannot be edited
    QString m_sql;            // the statement that delivers the rows
    bool m_withRowid = false; // the statement's first column is the rowid
    QVariant m_parameter;     // bound to ?1 when valid
    QString m_keyColumn;      // the column of "PrimaryKey"; "" for none
    bool m_foldedKey = false; // the table keeps the folded key in FoldedKeyColumn
    QString m_keyExpression;  // SQL of a row's folded key
    QString m_keyCondition;   // SQL: the row's folded key is ?1
    mutable std::unique_ptr<SqliteStatement> m_seek;
    mutable std::unique_ptr<SqliteStatement> m_duplicate;
    std::map<QString, std::unique_ptr<SqliteStatement>> m_prepared;
    std::vector<int> m_readColumns; // the columns readRow shows, found once
    int m_readColumnCount = -1;     // of the statement they were found for
    QString m_readSql;              // the text of readRow's statement
    QStringList m_insertNames;      // the fields of the last row added
    QString m_insertSql;            // and the text of its statement
};

} // namespace scv
