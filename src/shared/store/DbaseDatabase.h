#pragma once

#include "shared/store/DatabaseHandle.h"

#include <memory>

namespace scv {

// A directory of dBASE IV table files, read-only; a table is a file name without ".dbf".
class DbaseDatabase : public DatabaseHandle, public std::enable_shared_from_this<DbaseDatabase> {
public:
    // Throws CouldNotFindFile when the directory does not exist.
    static std::shared_ptr<DbaseDatabase> open(const QString& directory);

    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString path() const override { return m_directory; }
    bool isReadOnly() const override { return true; }

    std::unique_ptr<Recordset> openTable(const QString& table) override;
    std::unique_ptr<Recordset> openRecordset(const QString& sql) override;
    void execute(const QString& sql) override;
    std::unique_ptr<Recordset> searchPrefix(const QString& table, const QString& field,
                                            const QString& text) override;
    QStringList tableNames() override;
    void setQuerySql(const QString& name, const QString& sql) override;
    void executeQuery(const QString& name) override;

private:
    explicit DbaseDatabase(const QString& directory) : m_directory(directory) {}
    // The path of the table's file, its name matched ignoring case; throws CannotFindTable.
    QString tableFile(const QString& table) const;
    void requireOpen() const;

    QString m_directory;
    bool m_open = true;
};

} // namespace scv
