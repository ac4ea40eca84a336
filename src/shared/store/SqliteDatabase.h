#pragma once

#include "shared/store/DatabaseHandle.h"

#include <memory>

struct sqlite3;

namespace scv {

// A SQLite database file, read-write for the programs' own files or read-only for external
// look-up databases.
class SqliteDatabase : public DatabaseHandle, public std::enable_shared_from_this<SqliteDatabase> {
public:
    // Throws CouldNotFindFile for a missing file (never creates one) and UnrecognizedFormat
    // for a file that is not a database.
    static std::shared_ptr<SqliteDatabase> open(const QString& path, bool readOnly);
    ~SqliteDatabase() override;

    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    QString path() const override { return m_path; }

    std::unique_ptr<Recordset> openTable(const QString& table) override;
    std::unique_ptr<Recordset> openRecordset(const QString& sql) override;
    void execute(const QString& sql) override;
    std::unique_ptr<Recordset> searchPrefix(const QString& table, const QString& field,
                                            const QString& text) override;
    QStringList tableNames() override;
    void setQuerySql(const QString& name, const QString& sql) override;
    void executeQuery(const QString& name) override;

    // The open connection; throws ObjectInvalid once closed.
    sqlite3* connection() const;
    bool readOnly() const { return m_readOnly; }
    // Counts every row change made through this connection.
    quint64 changeStamp() const;
    // The table's name as stored, found ignoring case; throws CannotFindTable.
    QString resolveTable(const QString& table) const;
    // The column's name as stored, found ignoring case; throws ItemNotFound.
    QString resolveColumn(const QString& table, const QString& column) const;
    // The single column of the table's primary key, or "".
    QString primaryKeyColumn(const QString& table) const;

private:
    SqliteDatabase(const QString& path, bool readOnly);
    bool hasTable(const QString& table) const;

    QString m_path;
    bool m_readOnly;
    sqlite3* m_db = nullptr;
};

} // namespace scv
