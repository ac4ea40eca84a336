#pragma once

#include "shared/store/DatabaseHandle.h"

#include <array>
#include <memory>
#include <vector>

struct sqlite3;

namespace scv {

struct CheckedBytes;
class SqliteStatement;

// A SQLite database file: one of the programs' own (read-write, or read-only for a form the
// fill-in program only reads), or an external look-up database (read-only).
class SqliteDatabase : public DatabaseHandle, public std::enable_shared_from_this<SqliteDatabase> {
public:
    enum class Kind { Own, OwnReadOnly, External };
    // Throws CouldNotFindFile for a missing file (never creates one) and UnrecognizedFormat
    // for a file that is not a database. A read-only open never writes to the file. checked:
    // see CheckedBytes; the file of the programs' own is not checked again when its bytes are
    // the ones recorded, and the record becomes the bytes this open found.
    static std::shared_ptr<SqliteDatabase> open(const QString& path, Kind kind,
                                                CheckedBytes* checked = nullptr);
    ~SqliteDatabase() override;

    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    QString path() const override { return m_path; }
    bool isReadOnly() const override { return connectionReadOnly(); }

    std::unique_ptr<Recordset> openTable(const QString& table) override;
    std::unique_ptr<Recordset> openTableInKeyOrder(const QString& table) override;
    std::unique_ptr<Recordset> openRecordset(const QString& sql) override;
    void execute(const QString& sql) override;
    std::unique_ptr<Recordset> searchPrefix(const QString& table, const QString& field,
                                            const QString& text) override;
    QStringList tableNames() override;
    // The names a table cursor shows, without reading a row.
    QStringList fieldNames(const QString& table) override;
    // The same for a cursor on sql: the statement is prepared, never stepped.
    QStringList queryFieldNames(const QString& sql) override;
    QStringList textsInKeyOrder(const QString& table, const QString& field) override;
    void setQuerySql(const QString& name, const QString& sql) override;
    void executeQuery(const QString& name) override;

    // The open connection; throws ObjectInvalid once closed.
    sqlite3* connection() const;
    bool readOnly() const { return m_kind != Kind::Own; }
    // Whether the engine itself refuses writes to the file.
    bool connectionReadOnly() const;
    // Counts every row change made through this connection.
    quint64 changeStamp() const;
    // The table's name as stored, found ignoring case; throws CannotFindTable. In the
    // programs' own files only real tables are read: a view (whose rows a query makes, maybe
    // without end) or a virtual table throws NotATable.
    QString resolveTable(const QString& table) const;
    // The column's name as stored, found ignoring case; throws ItemNotFound.
    QString resolveColumn(const QString& table, const QString& column) const;
    struct TableKey {
        QString column;      // the single column of the primary key, or ""
        bool folded = false; // the table keeps the folded key in FoldedKeyColumn (files made
                             // before it was added have none)
    };
    TableKey tableKey(const QString& table) const;
    // The folded key of a row as SQL, and the condition that a row's key equals ?1 (a folded
    // key); rows added by other tools without the folded key are folded on the way.
    static QString keyExpression(const TableKey& key);
    static QString keyCondition(const TableKey& key);
    // " ORDER BY ..." of a table's rows in key order.
    QString keyOrderBy(const QString& table, const TableKey& key) const;
    // Whether a row of a table with the folded key lacks it (added by another tool).
    bool hasUnfoldedKeys(const QString& table) const;
    // Whether the engine itself refuses a folded key held twice (a UNIQUE index on it alone).
    bool foldedKeyIsUnique(const QString& table) const;

private:
    SqliteDatabase(const QString& path, Kind kind);
    bool hasTable(const QString& table) const;
    // The look-ups of the catalogue, prepared on first use and kept for the connection (a
    // form's load makes dozens of them); finalized before it closes.
    enum class Lookup { HasTable, ResolveTable, Count };
    SqliteStatement& lookup(Lookup which) const;
    struct Column {
        QString name;
        bool inKey = false; // part of the primary key
    };
    // The table's columns in order, as the catalogue holds them (none for a missing table).
    std::vector<Column> columns(const QString& table) const;
    static QString columnNamed(const std::vector<Column>& columns, const QString& column);
    TableKey keyOf(const std::vector<Column>& columns) const;

    QString m_path;
    Kind m_kind;
    sqlite3* m_db = nullptr;
    mutable std::array<std::unique_ptr<SqliteStatement>, std::size_t(Lookup::Count)> m_lookups;
};

} // namespace scv
