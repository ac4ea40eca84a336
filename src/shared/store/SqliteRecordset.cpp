#include "shared/store/SqliteRecordset.h"

#include "shared/core/ScvError.h"
#include "shared/store/PrefixPattern.h"
#include "shared/store/SqliteDatabase.h"
#include "shared/store/SqliteStatement.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace scv {

SqliteRecordset::SqliteRecordset(std::shared_ptr<SqliteDatabase> db, Kind kind)
    : m_db(std::move(db)), m_kind(kind) {}

std::unique_ptr<Recordset> SqliteRecordset::table(std::shared_ptr<SqliteDatabase> db,
                                                  const QString& table) {
    std::unique_ptr<SqliteRecordset> cursor(new SqliteRecordset(std::move(db), Kind::Table));
    cursor->m_table = table;
    cursor->m_withRowid = true;
    cursor->m_sql =
        QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QuoteSqlName(table));
    cursor->load();
    return cursor;
}

std::unique_ptr<Recordset> SqliteRecordset::query(std::shared_ptr<SqliteDatabase> db,
                                                  const QString& sql) {
    // "SELECT * FROM name" with an optional WHERE or ORDER BY names one table whose rows can
    // be written back by rowid.
    static const QRegularExpression singleTable(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(\\[([^\\]]+)\\]|\"((?:[^\"]|\"\")+)\"|"
                       "([A-Za-z_][A-Za-z0-9_]*))((?:\\s+(?:WHERE|ORDER)\\b.*)?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::unique_ptr<SqliteRecordset> cursor(new SqliteRecordset(db, Kind::Query));
    cursor->m_sql = sql;
    const QRegularExpressionMatch match = singleTable.match(sql);
    if (match.hasMatch() && !db->readOnly()) {
        QString name = match.captured(2);
        if (name.isEmpty())
            name = match.captured(3).replace(QLatin1String("\"\""), QLatin1String("\""));
        if (name.isEmpty())
            name = match.captured(4);
        const QString stored = db->resolveTable(name);
        cursor->m_table = stored;
        cursor->m_withRowid = true;
        cursor->m_sql =
            QStringLiteral("SELECT rowid, * FROM ") + match.captured(1) + match.captured(5);
    }
    cursor->load();
    return cursor;
}

std::unique_ptr<Recordset> SqliteRecordset::search(std::shared_ptr<SqliteDatabase> db,
                                                   const QString& table, const QString& field,
                                                   const QString& text) {
    std::unique_ptr<SqliteRecordset> cursor(new SqliteRecordset(std::move(db), Kind::Search));
    // Names quoted, the pattern bound: the searched text never becomes SQL.
    cursor->m_sql = QStringLiteral("SELECT * FROM %1 WHERE %2 GLOB ?1")
                        .arg(QuoteSqlName(table), QuoteSqlName(field));
    cursor->m_parameter = PrefixPattern(text).glob();
    cursor->load();
    return cursor;
}

bool SqliteRecordset::connected() const {
    return m_db->isOpen();
}

QString SqliteRecordset::primaryKeyColumn() const {
    return m_kind == Kind::Table ? m_db->primaryKeyColumn(m_table) : QString();
}

quint64 SqliteRecordset::changeStamp() const {
    return m_db->changeStamp();
}

bool SqliteRecordset::updatable() const {
    return !m_table.isEmpty() && !m_db->readOnly();
}

void SqliteRecordset::loadRows(QStringList& columns, RowBuffer& rows) const {
    SqliteStatement statement(m_db->connection(), m_sql);
    if (m_parameter.isValid())
        statement.bind(1, m_parameter);
    sqlite3_stmt* raw = statement.get();
    const int first = m_withRowid ? 1 : 0;
    const int total = sqlite3_column_count(raw);
    for (int i = first; i < total; ++i)
        columns.append(QString::fromUtf8(sqlite3_column_name(raw, i)));
    const int count = total - first;
    rows.reset(count);
    qint64 ordinal = 0;
    while (statement.step()) {
        rows.beginRow(m_withRowid ? sqlite3_column_int64(raw, 0) : ordinal);
        ++ordinal;
        for (int i = first; i < total; ++i) {
            switch (sqlite3_column_type(raw, i)) {
            case SQLITE_INTEGER:
                rows.appendInteger(sqlite3_column_int64(raw, i));
                break;
            case SQLITE_FLOAT:
                rows.appendReal(sqlite3_column_double(raw, i));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
                rows.appendText(text, sqlite3_column_bytes(raw, i));
                break;
            }
            case SQLITE_BLOB: {
                const void* blob = sqlite3_column_blob(raw, i);
                rows.appendBlob(blob, sqlite3_column_bytes(raw, i));
                break;
            }
            default:
                rows.appendNull();
                break;
            }
        }
    }
}

qint64 SqliteRecordset::insertRow(const QStringList& names, const QList<QVariant>& values) {
    QString sql = QStringLiteral("INSERT INTO ") + QuoteSqlName(m_table);
    if (names.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList quoted;
        QStringList places;
        for (int i = 0; i < names.size(); ++i) {
            quoted.append(QuoteSqlName(names[i]));
            places.append(QLatin1Char('?') + QString::number(i + 1));
        }
        sql += QStringLiteral(" (") + quoted.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
               places.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    SqliteStatement statement(m_db->connection(), sql);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values[i]);
    statement.run();
    return sqlite3_last_insert_rowid(m_db->connection());
}

void SqliteRecordset::updateRow(qint64 rowid, const QStringList& names,
                                const QList<QVariant>& values) {
    QStringList assignments;
    for (int i = 0; i < names.size(); ++i)
        assignments.append(QuoteSqlName(names[i]) + QStringLiteral(" = ?") +
                           QString::number(i + 1));
    SqliteStatement statement(m_db->connection(),
                              QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                  .arg(QuoteSqlName(m_table), assignments.join(QLatin1Char(',')),
                                       QString::number(names.size() + 1)));
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values[i]);
    statement.bind(int(names.size()) + 1, rowid);
    statement.run();
}

void SqliteRecordset::removeRow(qint64 rowid) {
    SqliteStatement statement(
        m_db->connection(),
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuoteSqlName(m_table)));
    statement.bind(1, rowid);
    statement.run();
    if (sqlite3_changes(m_db->connection()) == 0)
        throw ScvError::recordDeleted();
}

QList<QVariant> SqliteRecordset::readRow(qint64 rowid) {
    SqliteStatement statement(
        m_db->connection(),
        QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(QuoteSqlName(m_table)));
    statement.bind(1, rowid);
    QList<QVariant> values;
    if (!statement.step())
        throw ScvError::recordDeleted();
    const int count = sqlite3_column_count(statement.get());
    sqlite3_stmt* raw = statement.get();
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_column_type(raw, i)) {
        case SQLITE_INTEGER:
            values.append(qlonglong(sqlite3_column_int64(raw, i)));
            break;
        case SQLITE_FLOAT:
            values.append(sqlite3_column_double(raw, i));
            break;
        case SQLITE_TEXT:
            values.append(statement.text(i));
            break;
        case SQLITE_BLOB:
            values.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(raw, i)),
                                     sqlite3_column_bytes(raw, i)));
            break;
        default:
            values.append(QVariant());
            break;
        }
    }
    return values;
}

} // namespace scv
