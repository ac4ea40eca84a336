/*
 * Maps each lookup kind to the type name stored for it, the name shown for it and its connect
 * text, and maps those back to the kind. The order of All sets the order of shownNames and the
 * order in which fromType and fromConnect try the kinds.
 */
#include "shared/store/LookupKinds.h"

#include <QDirIterator>
#include <QFileInfo>

namespace scv::LookupKinds {

namespace {

constexpr LookupKind All[] = {LookupKind::DatabaseFile, LookupKind::DbaseFolder,
                              LookupKind::Server};

QString storedName(LookupKind kind) {
    switch (kind) {
    case LookupKind::DatabaseFile:
        // A database file is stored with an empty type, so fromType of an empty text gives
        // DatabaseFile, and its connect text is a lone ";".
        break;
    case LookupKind::DbaseFolder:
        return DbaseType;
    case LookupKind::Server:
        return ServerType;
    }
    return QString();
}

} // namespace

std::optional<LookupKind> fromType(const QString& type) {
    for (const LookupKind kind : All) {
        if (type.compare(storedName(kind), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

std::optional<LookupKind> fromConnect(const QString& connect) {
    // Blanks at either end are dropped before the comparison, which also ignores letter case.
    const QString text = connect.trimmed();
    for (const LookupKind kind : All) {
        if (text.compare(connectText(kind), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

QString shownName(LookupKind kind) {
    return kind == LookupKind::DatabaseFile ? FileShownName : storedName(kind);
}

QStringList shownNames() {
    QStringList names;
    for (const LookupKind kind : All)
        names.append(shownName(kind));
    return names;
}

QString storedType(const QString& shown) {
    return shown == FileShownName ? QString() : shown;
}

QString connectText(LookupKind kind) {
    return storedName(kind) + QLatin1Char(';');
}

bool sourceExists(LookupKind kind, const QString& path) {
    const QFileInfo info(path);
    switch (kind) {
    case LookupKind::DatabaseFile:
        return info.isFile();
    case LookupKind::DbaseFolder:
        // A folder counts only when it holds at least one file, whatever its name. A server source
        // is not checked and always counts.
        return info.isDir() && QDirIterator(path, QDir::Files | QDir::Hidden).hasNext();
    case LookupKind::Server:
        break;
    }
    return true;
}

// Each filter is a list of description and pattern pairs joined by '|'. A server has no file, so
// it gets an empty filter.
QString fileFilter(LookupKind kind) {
    switch (kind) {
    case LookupKind::DatabaseFile:
        // Every name a database file of the store goes by: SQLite's own and the programs' ".mdb".
        return QStringLiteral(
            "All Files (*.*)|*.*|Database Files (*.DB;*.SQLITE;*.SQLITE3;*.DB3;*.MDB)|"
            "*.db;*.sqlite;*.sqlite3;*.db3;*.mdb");
    case LookupKind::DbaseFolder:
        return QStringLiteral("All Files (*.*)|*.*|DBase IV Files (*.DBF)|*.dbf");
    case LookupKind::Server:
        break;
    }
    return QString();
}

} // namespace scv::LookupKinds
