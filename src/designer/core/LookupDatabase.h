#pragma once

#include <QString>

namespace scv {
class Database;
}

namespace scv::designer {

// Resolves a stored Database Filename ("/current/" is the program directory) and opens it
// read-only with its type. A name that matches no source (LookupKinds::sourceExists) shows "Invalid
// filename in GetField function" and returns false. A server's connection string is used as it
// stands.
bool OpenLookupDatabase(Database& database, const QString& filename, const QString& type,
                        const QString& programDir);

} // namespace scv::designer
