/*
 * Picks the engine for a user's query: PostgreSQL when the source names no existing file and a
 * password look-up reads it as a connection, SQLite otherwise. An existing file always wins.
 */
#include "shared/store/QueryRows.h"

#include "shared/store/ConnectionPassword.h"
#include "shared/store/PostgresQueryRows.h"
#include "shared/store/SqliteQueryRows.h"

#include <QFileInfo>

namespace scv {

QueryRows::~QueryRows() = default;

bool QueryRows::isServer(const QString& source) {
    return !QFileInfo::exists(source) && ConnectionPassword(source).readable();
}

std::unique_ptr<QueryRows> QueryRows::open(const QString& source, const QString& query) {
    if (isServer(source))
        return std::make_unique<PostgresQueryRows>(source, query);
    return std::make_unique<SqliteQueryRows>(source, query);
}

} // namespace scv
