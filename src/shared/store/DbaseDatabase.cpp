/*
 * Serves a directory of dBASE files as a read-only database in which each table name maps to a
 * file in the directory. Every cursor it hands out holds a shared pointer to it, so a cursor can
 * tell when the database has been closed. Operations other than opening tables, listing them and
 * prefix search first check that the database is open and then throw. A closed database therefore
 * reports that it is closed before anything else.
 */
#include "shared/store/DbaseDatabase.h"

#include "shared/core/ScvError.h"
#include "shared/store/DbaseFile.h"
#include "shared/store/DbaseRecordset.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace scv {

namespace {

bool isTableFile(const QString& fileName) {
    return fileName.size() > 4 && fileName.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

} // namespace

std::shared_ptr<DbaseDatabase> DbaseDatabase::open(const QString& directory) {
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        throw ScvError::couldNotFindFile(directory);
    // Built with new because the constructor is private. It must be owned by a shared_ptr from the
    // start, since openTable and searchPrefix call shared_from_this.
    return std::shared_ptr<DbaseDatabase>(new DbaseDatabase(directory));
}

void DbaseDatabase::requireOpen() const {
    if (!m_open)
        throw ScvError::objectClosed(QStringLiteral("the database is closed"));
}

QString DbaseDatabase::tableFile(const QString& table) const {
    requireOpen();
    const QString wanted = table + QStringLiteral(".dbf");
    const QDir dir(m_directory);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // An exact spelling wins over one that differs only in letter case.
    if (entries.contains(wanted))
        return dir.filePath(wanted);
    // Entries come sorted by name, so among several matches that differ only in case, the first in
    // that order is taken.
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    throw ScvError::tableNotFound(table);
}

std::unique_ptr<Recordset> DbaseDatabase::openTable(const QString& table) {
    return DbaseRecordset::table(shared_from_this(), tableFile(table));
}

std::unique_ptr<Recordset> DbaseDatabase::openRecordset(const QString&) {
    requireOpen();
    throw ScvError::notSupported(QStringLiteral("SQL text on a dBASE directory"));
}

void DbaseDatabase::execute(const QString&) {
    requireOpen();
    throw ScvError::readOnly();
}

std::unique_ptr<Recordset> DbaseDatabase::searchPrefix(const QString& table, const QString& field,
                                                       const QString& text) {
    return DbaseRecordset::search(shared_from_this(), tableFile(table), field, text);
}

QStringList DbaseDatabase::tableNames() {
    requireOpen();
    QStringList names;
    // Listed without a sort order, so the names are sorted below without regard to case. A bare
    // ".dbf" is skipped by isTableFile, since it would leave an empty name.
    const QStringList entries = QDir(m_directory).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (isTableFile(entry))
            names.append(entry.left(entry.size() - 4));
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void DbaseDatabase::setQuerySql(const QString& name, const QString&) {
    requireOpen();
    throw ScvError::queryNotFound(name);
}

void DbaseDatabase::executeQuery(const QString& name) {
    requireOpen();
    throw ScvError::queryNotFound(name);
}

} // namespace scv
