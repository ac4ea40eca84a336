#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace scv {

// The kinds of external database a variable's look-up reads.
enum class LookupKind { DatabaseFile, DbaseFolder, Server };

// The one place that knows the look-up kinds: the names a form stores and the editor shows,
// the record store's connect text for each, whether a source is there, and the file dialog
// that picks one.
namespace LookupKinds {

// A form's Database Type: "" for a SQLite database file, these for the others.
inline const QString DbaseType = QStringLiteral("DBASE IV");
// A database on a PostgreSQL server; its Database Filename is a libpq connection string.
inline const QString ServerType = QStringLiteral("POSTGRESQL");
// The editor shows a database file as "Jet" and stores it as "".
inline const QString FileShownName = QStringLiteral("Jet");

// The kind a form's Database Type names, letter case ignored; none for another text.
std::optional<LookupKind> fromType(const QString& type);
// The kind of a record store connect text (";", "DBASE IV;", "POSTGRESQL;"); none for another.
std::optional<LookupKind> fromConnect(const QString& connect);
// The name the editor shows: "Jet", "DBASE IV" or "POSTGRESQL".
QString shownName(LookupKind kind);
// Every kind's shown name, in the order the editor lists them.
QStringList shownNames();
// What a form stores for the shown name: "" for "Jet", the name itself otherwise.
QString storedType(const QString& shown);
// The record store's connect text: the stored type followed by ";".
QString connectText(LookupKind kind);
// Whether a look-up source is where path says: a database file; a folder holding a file,
// hidden ones counted as the reader opens hidden tables too; a server always, as only it can
// say what it lacks.
bool sourceExists(LookupKind kind, const QString& path);
// The file dialog's filter that picks a source of the kind; "" for a server, whose connection
// string is typed.
QString fileFilter(LookupKind kind);

} // namespace LookupKinds

} // namespace scv
