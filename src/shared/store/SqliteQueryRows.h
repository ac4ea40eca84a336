#pragma once

#include "shared/store/QueryRows.h"

#include <memory>

struct sqlite3_stmt;

namespace scv {

class SqliteDatabase;

// A query on a SQLite file, stepped a row at a time.
class SqliteQueryRows : public QueryRows {
public:
    // Throws ScvError: the file is missing or no database, the engine refuses the query or
    // it holds more than one statement.
    SqliteQueryRows(const QString& path, const QString& query);
    ~SqliteQueryRows() override;

    QStringList columns() const override { return m_columns; }
    bool next(QStringList& values) override;

private:
    [[noreturn]] void fail(int code);

    std::shared_ptr<SqliteDatabase> m_database;
    sqlite3_stmt* m_statement = nullptr;
    QStringList m_columns;
    bool m_ended = false;
};

} // namespace scv
