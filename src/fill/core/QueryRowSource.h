#pragma once

#include "fill/core/RowSource.h"

#include <memory>

namespace scv {
class QueryRows;
}

namespace scv::fill {

// The rows of a query on a SQLite file or a PostgreSQL server (QueryRows): its column names
// are the header.
class QueryRowSource : public RowSource {
public:
    // Throws ScvError as QueryRows::open().
    QueryRowSource(const QString& source, const QString& query);
    ~QueryRowSource() override;

    QStringList header() const override;
    bool next(QStringList& fields) override;

private:
    std::unique_ptr<QueryRows> m_rows;
};

} // namespace scv::fill
