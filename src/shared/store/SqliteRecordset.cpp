#include "shared/store/SqliteRecordset.h"

#include "shared/core/ScvError.h"
#include "shared/store/KeyFold.h"
#include "shared/store/PrefixPattern.h"
#include "shared/store/SqlForms.h"
#include "shared/store/SqliteDatabase.h"
#include "shared/store/SqliteStatement.h"

#include <sqlite3.h>

namespace scv {

SqliteRecordset::SqliteRecordset(std::shared_ptr<SqliteDatabase> db, Kind kind)
    : m_db(std::move(db)), m_kind(kind) {}

SqliteRecordset::~SqliteRecordset() = default;

std::unique_ptr<Recordset> SqliteRecordset::table(std::shared_ptr<SqliteDatabase> db,
                                                  const QString& table, bool keyOrder) {
    std::unique_ptr<SqliteRecordset> cursor(new SqliteRecordset(std::move(db), Kind::Table));
    cursor->m_table = table;
    cursor->m_withRowid = true;
    cursor->m_sql = QStringLiteral("SELECT rowid, * FROM %1").arg(QuoteSqlName(table));
    cursor->findKeyColumn();
    if (keyOrder)
        cursor->loadInKeyOrder();
    else
        cursor->load();
    return cursor;
}

void SqliteRecordset::findKeyColumn() {
    useKey(m_db->tableKey(m_table));
}

void SqliteRecordset::useKey(const SqliteDatabase::TableKey& key) {
    m_keyColumn = key.column;
    m_foldedKey = key.folded;
    if (m_keyColumn.isEmpty())
        return;
    m_keyExpression = SqliteDatabase::keyExpression(key);
    m_keyCondition = SqliteDatabase::keyCondition(key);
}

std::unique_ptr<Recordset> SqliteRecordset::query(std::shared_ptr<SqliteDatabase> db,
                                                  const QString& sql) {
    std::unique_ptr<SqliteRecordset> cursor = unloadedQuery(std::move(db), sql);
    cursor->load();
    return cursor;
}

QStringList SqliteRecordset::queryFieldNames(std::shared_ptr<SqliteDatabase> db,
                                             const QString& sql) {
    const std::unique_ptr<SqliteRecordset> cursor = unloadedQuery(std::move(db), sql);
    // As loadRows finds them.
    const SqliteStatement statement(cursor->m_db->connection(), cursor->m_sql);
    return columnNames(statement.get(),
                       cursor->shownColumns(statement.get(), cursor->m_withRowid ? 1 : 0));
}

std::unique_ptr<SqliteRecordset> SqliteRecordset::unloadedQuery(std::shared_ptr<SqliteDatabase> db,
                                                                const QString& sql) {
    // "SELECT * FROM name" with an optional WHERE or ORDER BY names one table whose rows can
    // be written back by rowid.
    std::unique_ptr<SqliteRecordset> cursor(new SqliteRecordset(db, Kind::Query));
    cursor->m_sql = sql;
    if (const std::optional<SingleTableSelect> select = ParseSingleTableSelect(sql)) {
        // Also refuses, in the programs' own files, a view in place of the table.
        const QString stored = db->resolveTable(select->table);
        const SqliteDatabase::TableKey key = db->tableKey(stored);
        cursor->m_foldedKey = key.folded;
        if (!db->readOnly()) {
            cursor->m_table = stored;
            cursor->m_withRowid = true;
            cursor->m_sql =
                QStringLiteral("SELECT rowid, * FROM ") + select->written + select->rest;
            cursor->useKey(key);
        }
    }
    return cursor;
}

std::unique_ptr<Recordset> SqliteRecordset::search(std::shared_ptr<SqliteDatabase> db,
                                                   const QString& table, const QString& field,
                                                   const QString& text) {
    std::unique_ptr<SqliteRecordset> cursor(new SqliteRecordset(std::move(db), Kind::Search));
    // Names quoted, the pattern bound: the searched text never becomes SQL. The rows come in
    // the order every engine gives a search: by the field's character codes (whatever
    // collation the table declares), then by every field in table order.
    QStringList order{QuoteSqlName(field) + QStringLiteral(" COLLATE BINARY")};
    const int columns = sqlite3_column_count(
        SqliteStatement(cursor->m_db->connection(),
                        QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(QuoteSqlName(table)))
            .get());
    for (int column = 1; column <= columns; ++column)
        order.append(QStringLiteral("%1 COLLATE BINARY").arg(column));
    cursor->m_sql =
        QStringLiteral("SELECT * FROM %1 WHERE %2 GLOB ?1 ORDER BY %3")
            .arg(QuoteSqlName(table), QuoteSqlName(field), order.join(QStringLiteral(", ")));
    cursor->m_parameter = PrefixPattern(text).glob();
    cursor->load();
    return cursor;
}

bool SqliteRecordset::connected() const {
    return m_db->isOpen();
}

std::vector<int> SqliteRecordset::shownColumns(sqlite3_stmt* statement, int first) const {
    std::vector<int> shown;
    const int total = sqlite3_column_count(statement);
    for (int i = first; i < total; ++i) {
        // The folded key is the store's own: cursors never show it.
        if (m_foldedKey &&
            FoldedKeyColumn.compare(QString::fromUtf8(sqlite3_column_name(statement, i)),
                                    Qt::CaseInsensitive) == 0)
            continue;
        shown.push_back(i);
    }
    return shown;
}

QStringList SqliteRecordset::columnNames(sqlite3_stmt* statement, const std::vector<int>& shown) {
    QStringList names;
    for (int i : shown)
        names.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
    return names;
}

qint64 SqliteRecordset::findKey(const QVariant& key) const {
    if (m_keyColumn.isEmpty() || key.isNull())
        return -1;
    // Prepared once: the fill-in program seeks once per variable when it resets or opens
    // answers. The first row of the key: where the folded key is kept, the matches come from
    // its index (two look-ups) and min() takes the first without sorting them in a temporary
    // tree, as ORDER BY with LIMIT would; otherwise the rows are read in rowid order and the
    // first match ends the read.
    if (!m_seek)
        m_seek = std::make_unique<SqliteStatement>(
            m_db->connection(),
            (m_foldedKey ? QStringLiteral("SELECT min(rowid) FROM %1 WHERE %2")
                         : QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1"))
                .arg(QuoteSqlName(m_table), m_keyCondition));
    m_seek->reset();
    m_seek->bind(1, FoldKey(key.toString()));
    // min() of no rows is null.
    const qint64 rowid = m_seek->step() && sqlite3_column_type(m_seek->get(), 0) != SQLITE_NULL
                             ? sqlite3_column_int64(m_seek->get(), 0)
                             : -1;
    // Reset at once, so that no read stays open on the file between calls.
    m_seek->reset();
    return rowid;
}

QString SqliteRecordset::keyOrderClause() const {
    return m_db->keyOrderBy(m_table, {m_keyColumn, m_foldedKey});
}

void SqliteRecordset::requireUniqueKey(const QString& folded, qint64 rowid) const {
    if (!m_duplicate)
        m_duplicate = std::make_unique<SqliteStatement>(
            m_db->connection(),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND rowid IS NOT ?2 LIMIT 1")
                .arg(QuoteSqlName(m_keyColumn), QuoteSqlName(m_table), m_keyCondition));
    m_duplicate->reset();
    m_duplicate->bind(1, folded);
    m_duplicate->bind(2, rowid < 0 ? QVariant() : QVariant(rowid));
    const bool found = m_duplicate->step();
    const QString holder = found ? m_duplicate->text(0) : QString();
    m_duplicate->reset();
    if (found)
        throw ScvError::duplicateKey(m_keyColumn, holder);
}

quint64 SqliteRecordset::changeStamp() const {
    return m_db->changeStamp();
}

bool SqliteRecordset::updatable() const {
    return !m_table.isEmpty() && !m_db->readOnly();
}

namespace {

// Appends a column of the statement's row as the engine holds it. The column is fetched once
// and read as a value, instead of three calls on the statement per column. (The engine calls
// such a value unprotected: safe only where one thread uses the connection, as every
// connection here is.)
void appendColumn(sqlite3_stmt* raw, int i, RowBuffer& rows) {
    sqlite3_value* value = sqlite3_column_value(raw, i);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        rows.appendInteger(sqlite3_value_int64(value));
        break;
    case SQLITE_FLOAT:
        rows.appendReal(sqlite3_value_double(value));
        break;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        rows.appendText(text, sqlite3_value_bytes(value));
        break;
    }
    case SQLITE_BLOB: {
        const void* blob = sqlite3_value_blob(value);
        rows.appendBlob(blob, sqlite3_value_bytes(value));
        break;
    }
    default:
        rows.appendNull();
        break;
    }
}

} // namespace

void SqliteRecordset::loadRows(QStringList& columns, RowBuffer& rows, bool keyOrder) const {
    QString sql = m_sql;
    if (m_kind == Kind::Table)
        sql += keyOrder ? keyOrderClause() : QStringLiteral(" ORDER BY rowid");
    SqliteStatement statement(m_db->connection(), sql);
    if (m_parameter.isValid())
        statement.bind(1, m_parameter);
    sqlite3_stmt* raw = statement.get();
    const int first = m_withRowid ? 1 : 0;
    const std::vector<int> shown = shownColumns(raw, first);
    columns.append(columnNames(raw, shown));
    rows.reset(int(shown.size()));
    qint64 ordinal = 0;
    while (statement.step()) {
        rows.beginRow(m_withRowid ? sqlite3_column_int64(raw, 0) : ordinal);
        ++ordinal;
        for (int i : shown)
            appendColumn(raw, i, rows);
    }
}

namespace {

// Enough for every shape of write one window makes through one cursor.
constexpr std::size_t KeptStatements = 16;

// Finding out whether the engine refuses a folded key held twice costs about as much as
// looking for the key of this many rows one by one.
constexpr qsizetype RowsWorthTheSchemaLook = 32;

// The position of the key column among the written names, or -1.
qsizetype keyAt(const QStringList& names, const QString& keyColumn) {
    if (keyColumn.isEmpty())
        return -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(keyColumn, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

SqliteStatement& SqliteRecordset::prepared(const QString& sql) {
    const auto found = m_prepared.find(sql);
    if (found != m_prepared.end())
        return *found->second;
    if (m_prepared.size() >= KeptStatements)
        m_prepared.clear();
    auto statement = std::make_unique<SqliteStatement>(m_db->connection(), sql);
    return *m_prepared.emplace(sql, std::move(statement)).first->second;
}

SqliteStatement& SqliteRecordset::insertStatement(const QStringList& givenNames, bool withFold) {
    QStringList names = givenNames;
    if (withFold)
        names.append(FoldedKeyColumn);
    // Rows added one after another name the same fields: the text is made again only when
    // they change.
    if (m_insertSql.isEmpty() || names != m_insertNames) {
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
            sql += QStringLiteral(" (") + quoted.join(QLatin1Char(',')) +
                   QStringLiteral(") VALUES (") + places.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        m_insertNames = names;
        m_insertSql = sql;
    }
    return prepared(m_insertSql);
}

void SqliteRecordset::insertValues(SqliteStatement& statement, const QList<QVariant>& values,
                                   qsizetype key, bool withFold, bool checkKey) {
    const ResetOnExit done(statement);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values[i]);
    if (key >= 0 && !values[key].isNull()) {
        const QString folded = FoldKey(values[key].toString());
        if (checkKey)
            requireUniqueKey(folded, -1);
        if (withFold)
            statement.bind(int(values.size()) + 1, folded);
    } else if (withFold) {
        statement.bind(int(values.size()) + 1, QVariant());
    }
    statement.run();
}

qint64 SqliteRecordset::insertRow(const QStringList& names, const QList<QVariant>& values) {
    const qsizetype key = keyAt(names, m_keyColumn);
    // A row without its key leaves the folded copy out, as a row added by another tool.
    const bool withFold = m_foldedKey && key >= 0 && !values[key].isNull();
    insertValues(insertStatement(names, withFold), values, key, withFold, true);
    return sqlite3_last_insert_rowid(m_db->connection());
}

void SqliteRecordset::allOrNone(const char* name, const std::function<void()>& work) {
    const QString savepoint = QString::fromLatin1(name);
    m_db->execute(QStringLiteral("SAVEPOINT ") + savepoint);
    try {
        work();
    } catch (const ScvError&) {
        try {
            m_db->execute(QStringLiteral("ROLLBACK TO ") + savepoint);
            m_db->execute(QStringLiteral("RELEASE ") + savepoint);
        } catch (const ScvError&) {
            // The connection's own failure; the first error is the one to report.
        }
        throw;
    }
    m_db->execute(QStringLiteral("RELEASE ") + savepoint);
}

void SqliteRecordset::insertRows(const QStringList& names, const QList<QList<QVariant>>& rows) {
    const qsizetype key = keyAt(names, m_keyColumn);
    const bool withFold = m_foldedKey && key >= 0;
    SqliteStatement& statement = insertStatement(names, withFold);
    const auto oneByOne = [&](bool checkKey) {
        for (const QList<QVariant>& values : rows)
            insertValues(statement, values, key, withFold, checkKey);
    };
    // Inside the caller's transaction or on its own.
    allOrNone("appendRows", [&] {
        // While every row holds its folded key, the engine's UNIQUE index on it stands for a
        // look before each row. Any failure puts them in again with the look before each, so
        // that it is reported as one added row meets it.
        if (withFold && rows.size() >= RowsWorthTheSchemaLook && !m_db->hasUnfoldedKeys(m_table) &&
            m_db->foldedKeyIsUnique(m_table)) {
            try {
                allOrNone("appendRowsChecked", [&] { oneByOne(false); });
                return;
            } catch (const ScvError&) {
            }
        }
        oneByOne(true);
    });
}

void SqliteRecordset::updateRow(qint64 rowid, const QStringList& givenNames,
                                const QList<QVariant>& givenValues) {
    QStringList names = givenNames;
    QList<QVariant> values = givenValues;
    const qsizetype key = keyAt(names, m_keyColumn);
    QString folded;
    if (key >= 0 && !values[key].isNull()) {
        folded = FoldKey(values[key].toString());
        requireUniqueKey(folded, rowid);
        if (m_foldedKey) {
            names.append(FoldedKeyColumn);
            values.append(folded);
        }
    }
    QStringList assignments;
    for (int i = 0; i < names.size(); ++i)
        assignments.append(QuoteSqlName(names[i]) + QStringLiteral(" = ?") +
                           QString::number(i + 1));
    SqliteStatement& statement =
        prepared(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                     .arg(QuoteSqlName(m_table), assignments.join(QLatin1Char(',')),
                          QString::number(names.size() + 1)));
    {
        const ResetOnExit done(statement);
        for (int i = 0; i < values.size(); ++i)
            statement.bind(i + 1, values[i]);
        statement.bind(int(names.size()) + 1, rowid);
        statement.run();
    }
    if (m_foldedKey && !folded.isNull()) {
        // A file's trigger drops the folded key when the name changes and the key does not
        // (so that another tool's rename never leaves a stale key); a change of case only
        // keeps the key, so it is put back.
        SqliteStatement& restore =
            prepared(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = ?2 AND %2 IS NULL")
                         .arg(QuoteSqlName(m_table), QuoteSqlName(FoldedKeyColumn)));
        const ResetOnExit done(restore);
        restore.bind(1, folded);
        restore.bind(2, rowid);
        restore.run();
    }
}

void SqliteRecordset::removeRow(qint64 rowid) {
    SqliteStatement& statement =
        prepared(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuoteSqlName(m_table)));
    const ResetOnExit done(statement);
    statement.bind(1, rowid);
    statement.run();
    if (sqlite3_changes(m_db->connection()) == 0)
        throw ScvError::recordDeleted();
}

sqlite3_stmt* SqliteRecordset::stepToRow(SqliteStatement& statement, qint64 rowid) {
    statement.bind(1, rowid);
    if (!statement.step())
        throw ScvError::recordDeleted();
    sqlite3_stmt* raw = statement.get();
    // A change of the table's columns prepares the statement again, and may change what it
    // shows.
    if (sqlite3_column_count(raw) != m_readColumnCount) {
        m_readColumns = shownColumns(raw, 0);
        m_readColumnCount = sqlite3_column_count(raw);
    }
    return raw;
}

SqliteStatement& SqliteRecordset::readStatement() {
    if (m_readSql.isEmpty())
        m_readSql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(QuoteSqlName(m_table));
    return prepared(m_readSql);
}

QList<QVariant> SqliteRecordset::readRow(qint64 rowid) {
    SqliteStatement& statement = readStatement();
    const ResetOnExit done(statement);
    stepToRow(statement, rowid);
    QList<QVariant> values;
    values.reserve(qsizetype(m_readColumns.size()));
    for (int i : m_readColumns)
        values.append(statement.value(i));
    return values;
}

void SqliteRecordset::appendStoredRow(qint64 rowid, RowBuffer& rows) {
    SqliteStatement& statement = readStatement();
    const ResetOnExit done(statement);
    sqlite3_stmt* raw = stepToRow(statement, rowid);
    // As appendRow: the row has the buffer's columns, those the table no longer shows null.
    const int columns = rows.columnCount();
    const int read = std::min(columns, int(m_readColumns.size()));
    rows.beginRow(rowid);
    for (int k = 0; k < read; ++k)
        appendColumn(raw, m_readColumns[size_t(k)], rows);
    for (int k = read; k < columns; ++k)
        rows.appendNull();
}

} // namespace scv
