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

ScvError readOnly() {
    return ScvError(ErrorNumber::NotUpdatable,
                    QStringLiteral("Cannot update. Database or object is read-only."));
}

ScvError noStoredQuery(const QString& name) {
    return ScvError(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item not found in this collection: query '%1'.").arg(name));
}

bool isTableFile(const QString& fileName) {
    return fileName.size() > 4 && fileName.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

} // namespace

std::shared_ptr<DbaseDatabase> DbaseDatabase::open(const QString& directory) {
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        throw ScvError(ErrorNumber::CouldNotFindFile,
                       QStringLiteral("Could not find file '%1'.").arg(directory));
    return std::shared_ptr<DbaseDatabase>(new DbaseDatabase(directory));
}

void DbaseDatabase::requireOpen() const {
    if (!m_open)
        throw ScvError(ErrorNumber::ObjectInvalid,
                       QStringLiteral("Object invalid or no longer set: the database is closed."));
}

QString DbaseDatabase::tableFile(const QString& table) const {
    requireOpen();
    const QString wanted = table + QStringLiteral(".dbf");
    const QDir dir(m_directory);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // An exact spelling wins over one that differs only in letter case.
    if (entries.contains(wanted))
        return dir.filePath(wanted);
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    throw ScvError(ErrorNumber::CannotFindTable,
                   QStringLiteral("Cannot find the input table or query '%1'.").arg(table));
}

std::unique_ptr<Recordset> DbaseDatabase::openTable(const QString& table) {
    return DbaseRecordset::table(shared_from_this(), tableFile(table));
}

std::unique_ptr<Recordset> DbaseDatabase::openRecordset(const QString&) {
    requireOpen();
    throw ScvError(ErrorNumber::OperationNotSupported,
                   QStringLiteral("Operation is not supported for this type of object: SQL text "
                                  "on a dBASE directory."));
}

void DbaseDatabase::execute(const QString&) {
    requireOpen();
    throw readOnly();
}

std::unique_ptr<Recordset> DbaseDatabase::searchPrefix(const QString& table, const QString& field,
                                                       const QString& text) {
    return DbaseRecordset::search(shared_from_this(), tableFile(table), field, text);
}

QStringList DbaseDatabase::tableNames() {
    requireOpen();
    QStringList names;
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
    throw noStoredQuery(name);
}

void DbaseDatabase::executeQuery(const QString& name) {
    requireOpen();
    throw noStoredQuery(name);
}

} // namespace scv
