#pragma once

#include "shared/store/PostgresDatabase.h"
#include "shared/store/QueryRows.h"

namespace scv {

// A query on a PostgreSQL server through a cursor of a read-only transaction, fetched a batch
// of rows at a time: the server holds the result, each fetch is one statement within the
// session's statement timeout, and the client only the rows of one batch.
class PostgresQueryRows : public QueryRows {
public:
    static constexpr int BatchRows = 1000;

    // Throws ScvError with the server's description: it cannot be reached, or it refuses the
    // query (a cursor takes one SELECT, VALUES or TABLE statement).
    PostgresQueryRows(const QString& connection, const QString& query);
    ~PostgresQueryRows() override;

    QStringList columns() const override { return m_columns; }
    bool next(QStringList& values) override;

private:
    void fetch();

    std::shared_ptr<PostgresDatabase> m_database;
    PostgresDatabase::Result m_batch;
    int m_row = 0;
    int m_rows = 0;
    bool m_ended = false;
    QStringList m_columns;
};

} // namespace scv
