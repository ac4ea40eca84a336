#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace scv {

// The rows of a query of the user's own on an external database, read a few at a time
// however many there are. The database refuses every write: a SQLite file is opened
// read-only with query_only set, a PostgreSQL session is read-only and the query runs in a
// read-only transaction. The query runs as given; it is never parsed here. A null value is the
// empty text; every other value is the text the engine gives for it.
class QueryRows {
public:
    virtual ~QueryRows();

    // source is a PostgreSQL connection string (key=value pairs or a postgresql:// URI, as a
    // look-up names a server; the password from the user's password file or PGPASSWORD) when
    // it names no file and libpq reads it as one, else a SQLite file. Runs the query up to its
    // first rows. Throws ScvError with the engine's or the server's description, any password
    // in the connection string masked.
    static std::unique_ptr<QueryRows> open(const QString& source, const QString& query);
    // Whether open() takes source for a PostgreSQL connection string.
    static bool isServer(const QString& source);

    // The result's column names.
    virtual QStringList columns() const = 0;
    // The next row's values; false at the end. Throws ScvError when the engine fails.
    virtual bool next(QStringList& values) = 0;
};

} // namespace scv
