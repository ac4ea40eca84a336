#include "shared/store/SqliteDatabase.h"

#include "shared/core/InputFile.h"
#include "shared/core/ScvError.h"
#include "shared/store/CheckedBytes.h"
#include "shared/store/KeyFold.h"
#include "shared/store/RecordStore.h"
#include "shared/store/SqlForms.h"
#include "shared/store/SqliteRecordset.h"
#include "shared/store/SqliteStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <optional>
#include <sqlite3.h>

namespace scv {

namespace {

const QString StoredQueriesTable = QStringLiteral("_StoredQueries");
// Long enough to outlast another program's short write to a shared file.
constexpr int BusyTimeoutMs = 5000;
// The name under which each connection offers FoldKey to SQL. Only our own statements use it;
// nothing stored in a file names it, so any SQLite tool opens and changes the files.
constexpr const char* FoldFunction = "scv_fold";

void foldFunction(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const QByteArray folded =
        FoldKey(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    sqlite3_result_text64(context, folded.constData(), sqlite3_uint64(folded.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

// A file in WAL journal mode (bytes 18 and 19 of the header are 2).
bool isWalFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    // The engine takes a file for WAL by its read version (byte 19) alone, whatever the
    // write version says.
    return header.size() == 20 && header.startsWith("SQLite format 3") && header[19] == 2;
}

// The URI of a file opened only for reading. A WAL file whose log is not there holds all
// its content itself: it is read as immutable, since otherwise the engine makes the log and
// its index beside the file and leaves them there.
QByteArray readOnlyUri(const QString& path) {
    QString absolute = QFileInfo(path).absoluteFilePath();
    if (!absolute.startsWith(QLatin1Char('/')))
        absolute.prepend(QLatin1Char('/')); // a drive letter: "/C:/..."
    QByteArray uri = "file:" + QUrl::toPercentEncoding(absolute, "/:") + "?mode=ro";
    if (isWalFile(path) && !QFileInfo::exists(path + QStringLiteral("-wal")))
        uri += "&immutable=1";
    return uri;
}

// The whole file, when its content is all in it (a rollback journal file); empty otherwise.
QByteArray rollbackFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    // Bytes 18 and 19 of the header: 1 for a rollback journal (2 is WAL).
    if (bytes.size() < 100 || bytes[18] != 1 || bytes[19] != 1)
        return QByteArray();
    return bytes;
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString& path, Kind kind) : m_path(path), m_kind(kind) {}

SqliteDatabase::~SqliteDatabase() {
    close();
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::open(const QString& path, Kind kind,
                                                     CheckedBytes* checked) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw ScvError::couldNotFindFile(path);
    // The engine's open would wait for ever on a pipe.
    if (!info.isFile())
        throw NotRegularFile(QStringLiteral("database"), path);
    if (info.isFile() && info.size() == 0)
        throw ScvError::unrecognizedFormat(path);

    ConfigureSqlite();
    std::shared_ptr<SqliteDatabase> database(new SqliteDatabase(path, kind));
    const bool readOnly = kind != Kind::Own;
    // Each connection is used by one thread only, so the engine need not lock on every call.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX;
    const QByteArray name = readOnly ? readOnlyUri(path) : QFile::encodeName(path);
    const int code = sqlite3_open_v2(name.constData(), &database->m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errstr(code));
        database->close();
        throw ScvError::cannotOpenDatabase(path, message);
    }
    sqlite3_extended_result_codes(database->m_db, 1);
    sqlite3_busy_timeout(database->m_db, BusyTimeoutMs);
    sqlite3_create_function_v2(database->m_db, FoldFunction, 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldFunction, nullptr, nullptr, nullptr);
    // Opening is lazy: reading the schema is what finds out whether this is a database.
    try {
        // The bytes compared with an earlier open's are the bytes checked: the read
        // transaction keeps other writers out from the first read to the end of the check.
        std::optional<SqliteStatement> transaction;
        if (checked)
            transaction.emplace(database->m_db, QStringLiteral("BEGIN")).run();
        SqliteStatement probe(database->m_db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probe.run();
        if (kind != Kind::External) {
            const QByteArray bytes = checked ? rollbackFileBytes(path) : QByteArray();
            // A damaged tree, or an index that disagrees with its table, gives wrong rows
            // without any error: a form or an answer file (small, and often received from
            // others) is checked whole, indexes included, before it is read.
            if (bytes.isEmpty() || bytes != checked->bytes) {
                SqliteStatement check(database->m_db, QStringLiteral("PRAGMA integrity_check(1)"));
                if (check.step() && check.text(0) != QLatin1String("ok"))
                    throw ScvError::unrecognizedFormat(path);
                if (checked)
                    checked->contentChecked = false;
            }
            if (checked)
                checked->bytes = bytes;
        }
        if (transaction)
            SqliteStatement(database->m_db, QStringLiteral("COMMIT")).run();
        if (!readOnly) {
            // A closed file must be a self-contained copy (answer files are file copies).
            SqliteStatement journal(database->m_db, QStringLiteral("PRAGMA journal_mode=DELETE"));
            journal.run();
        }
    } catch (const ScvError& error) {
        database->close();
        if (error.number() == ErrorNumber::UnrecognizedFormat ||
            error.number() == ErrorNumber::CannotOpenDatabase)
            throw ScvError::unrecognizedFormat(path, error.number());
        throw;
    }
    return database;
}

void SqliteDatabase::close() {
    // A statement left unfinalized would keep the file open past the close.
    for (std::unique_ptr<SqliteStatement>& statement : m_lookups)
        statement.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

sqlite3* SqliteDatabase::connection() const {
    if (!m_db)
        throw ScvError::objectClosed(QStringLiteral("the database is closed"));
    return m_db;
}

bool SqliteDatabase::connectionReadOnly() const {
    return sqlite3_db_readonly(connection(), "main") == 1;
}

quint64 SqliteDatabase::changeStamp() const {
    return m_db ? quint64(sqlite3_total_changes64(m_db)) : 0;
}

SqliteStatement& SqliteDatabase::lookup(Lookup which) const {
    static const std::array<QString, std::size_t(Lookup::Count)> texts{
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"),
        QStringLiteral("SELECT name, type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%' FROM "
                       "sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE "
                       "NOCASE")};
    std::unique_ptr<SqliteStatement>& kept = m_lookups[std::size_t(which)];
    if (!kept)
        kept = std::make_unique<SqliteStatement>(connection(), texts[std::size_t(which)]);
    return *kept;
}

bool SqliteDatabase::hasTable(const QString& table) const {
    SqliteStatement& query = lookup(Lookup::HasTable);
    const ResetOnExit done(query);
    query.bind(1, table);
    return query.step();
}

QString SqliteDatabase::resolveTable(const QString& table) const {
    SqliteStatement& query = lookup(Lookup::ResolveTable);
    const ResetOnExit done(query);
    query.bind(1, table);
    // The name as written is preferred to one that differs only in case (picked here rather
    // than by an ORDER BY, which sorts the matches in a temporary tree); else the first found.
    bool found = false;
    QString name;
    bool realTable = false;
    while (query.step()) {
        const QString each = query.text(0);
        if (found && each != table)
            continue;
        found = true;
        name = each;
        realTable = sqlite3_column_int(query.get(), 1) != 0;
        if (name == table)
            break;
    }
    if (!found)
        throw ScvError::tableNotFound(table);
    if (m_kind != Kind::External && !realTable)
        throw ScvError::notATable(name, m_path);
    return name;
}

std::vector<SqliteDatabase::Column> SqliteDatabase::columns(const QString& table) const {
    // The pragma itself: its table-valued form (pragma_table_info) prepares this same statement
    // anew each time it is read, on top of its own.
    QString literal = table;
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    SqliteStatement query(connection(),
                          QStringLiteral("PRAGMA table_info='") + literal + QLatin1Char('\''));
    std::vector<Column> found;
    // Columns of the pragma's rows: cid, name, type, notnull, dflt_value, pk.
    while (query.step())
        found.push_back({query.text(1), sqlite3_column_int(query.get(), 5) > 0});
    return found;
}

QString SqliteDatabase::resolveColumn(const QString& table, const QString& column) const {
    return columnNamed(columns(table), column);
}

QString SqliteDatabase::columnNamed(const std::vector<Column>& columns, const QString& column) {
    for (const Column& each : columns) {
        if (each.name.compare(column, Qt::CaseInsensitive) == 0)
            return each.name;
    }
    throw ScvError::fieldNotFound(column);
}

SqliteDatabase::TableKey SqliteDatabase::tableKey(const QString& table) const {
    return keyOf(columns(table));
}

SqliteDatabase::TableKey SqliteDatabase::keyOf(const std::vector<Column>& columns) const {
    TableKey key;
    int keyColumns = 0;
    for (const Column& each : columns) {
        if (each.inKey) {
            key.column = each.name;
            ++keyColumns;
        }
        if (m_kind != Kind::External &&
            each.name.compare(FoldedKeyColumn, Qt::CaseInsensitive) == 0)
            key.folded = true;
    }
    if (keyColumns != 1)
        key.column.clear();
    return key;
}

QString SqliteDatabase::keyExpression(const TableKey& key) {
    const QString folded =
        QStringLiteral("%1(%2)").arg(QLatin1String(FoldFunction), QuoteSqlName(key.column));
    if (!key.folded)
        return folded;
    return QStringLiteral("coalesce(%1, %2)").arg(QuoteSqlName(FoldedKeyColumn), folded);
}

QString SqliteDatabase::keyCondition(const TableKey& key) {
    const QString folded =
        QStringLiteral("%1(%2)").arg(QLatin1String(FoldFunction), QuoteSqlName(key.column));
    if (!key.folded)
        return folded + QStringLiteral(" = ?1");
    // Both halves use the index on the folded key.
    const QString column = QuoteSqlName(FoldedKeyColumn);
    return QStringLiteral("(%1 = ?1 OR (%1 IS NULL AND %2 = ?1))").arg(column, folded);
}

QString SqliteDatabase::keyOrderBy(const QString& table, const TableKey& key) const {
    // While every row holds its folded key, the order by it is the order of its UNIQUE index,
    // which the engine reads instead of sorting every row with all its fields; a row without
    // it (added by another tool) sorts by the key folded on the way.
    if (key.folded && !hasUnfoldedKeys(table))
        return QStringLiteral(" ORDER BY %1 COLLATE BINARY, rowid")
            .arg(QuoteSqlName(FoldedKeyColumn));
    return QStringLiteral(" ORDER BY %1, rowid").arg(keyExpression(key));
}

bool SqliteDatabase::foldedKeyIsUnique(const QString& table) const {
    SqliteStatement unique(
        connection(),
        QStringLiteral("SELECT 1 FROM pragma_index_list(?1) AS l WHERE l.[unique] AND NOT "
                       "l.partial AND (SELECT count(*) FROM pragma_index_info(l.name)) = 1 AND "
                       "(SELECT name FROM pragma_index_info(l.name)) = ?2 COLLATE NOCASE"));
    unique.bind(1, table);
    unique.bind(2, FoldedKeyColumn);
    return unique.step();
}

bool SqliteDatabase::hasUnfoldedKeys(const QString& table) const {
    SqliteStatement unfolded(connection(),
                             QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1")
                                 .arg(QuoteSqlName(table), QuoteSqlName(FoldedKeyColumn)));
    return unfolded.step();
}

QStringList SqliteDatabase::textsInKeyOrder(const QString& table, const QString& field) {
    const QString stored = resolveTable(table);
    const std::vector<Column> found = columns(stored);
    const TableKey key = keyOf(found);
    if (key.column.isEmpty())
        throw ScvError::notAnIndex(PrimaryKeyIndex);
    const QString column = columnNamed(found, field);
    SqliteStatement query(
        connection(),
        QStringLiteral("SELECT %1 FROM %2").arg(QuoteSqlName(column), QuoteSqlName(stored)) +
            keyOrderBy(stored, key));
    QStringList keys;
    while (query.step()) {
        // As a cursor holds the value and its text() reads it.
        const QVariant value = query.value(0);
        keys.append(value.isNull() ? QString(QLatin1String("")) : value.toString());
    }
    return keys;
}

std::unique_ptr<Recordset> SqliteDatabase::openTable(const QString& table) {
    return SqliteRecordset::table(shared_from_this(), resolveTable(table));
}

std::unique_ptr<Recordset> SqliteDatabase::openTableInKeyOrder(const QString& table) {
    return SqliteRecordset::table(shared_from_this(), resolveTable(table), true);
}

QStringList SqliteDatabase::fieldNames(const QString& table) {
    const QString stored = resolveTable(table);
    // As a table cursor shows them: the folded key of the programs' own files left out.
    const bool folded = tableKey(stored).folded;
    SqliteStatement statement(connection(),
                              QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(QuoteSqlName(stored)));
    QStringList names;
    const int columns = sqlite3_column_count(statement.get());
    for (int i = 0; i < columns; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement.get(), i));
        if (!(folded && FoldedKeyColumn.compare(name, Qt::CaseInsensitive) == 0))
            names.append(name);
    }
    return names;
}

std::unique_ptr<Recordset> SqliteDatabase::openRecordset(const QString& sql) {
    return SqliteRecordset::query(shared_from_this(), sql);
}

QStringList SqliteDatabase::queryFieldNames(const QString& sql) {
    return SqliteRecordset::queryFieldNames(shared_from_this(), sql);
}

void SqliteDatabase::execute(const QString& sql) {
    // The stored texts empty a table with "DELETE * FROM"; SQLite's form has no "*".
    const QString statement = WithoutDeleteStar(sql);
    sqlite3* db = connection();
    char* message = nullptr;
    const int code = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (code != SQLITE_OK)
        ThrowSqliteError(db, code, QString());
}

std::unique_ptr<Recordset> SqliteDatabase::searchPrefix(const QString& table, const QString& field,
                                                        const QString& text) {
    const QString storedTable = resolveTable(table);
    const QString storedField = resolveColumn(storedTable, field);
    return SqliteRecordset::search(shared_from_this(), storedTable, storedField, text);
}

QStringList SqliteDatabase::tableNames() {
    SqliteStatement query(connection(),
                          QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                         "AND name <> ?1 ORDER BY name COLLATE NOCASE"));
    query.bind(1, StoredQueriesTable);
    QStringList names;
    while (query.step())
        names.append(query.text(0));
    return names;
}

void SqliteDatabase::setQuerySql(const QString& name, const QString& sql) {
    if (!hasTable(StoredQueriesTable))
        throw ScvError::queryNotFound(name);
    SqliteStatement update(connection(),
                           QStringLiteral("UPDATE \"_StoredQueries\" SET \"SQL\" = ?1 "
                                          "WHERE \"Name\" = ?2"));
    update.bind(1, sql);
    update.bind(2, name);
    update.run();
    if (sqlite3_changes(connection()) == 0)
        throw ScvError::queryNotFound(name);
}

void SqliteDatabase::executeQuery(const QString& name) {
    QString sql;
    {
        if (!hasTable(StoredQueriesTable))
            throw ScvError::queryNotFound(name);
        SqliteStatement query(connection(),
                              QStringLiteral("SELECT \"SQL\" FROM "
                                             "\"_StoredQueries\" WHERE \"Name\" = ?1"));
        query.bind(1, name);
        if (!query.step())
            throw ScvError::queryNotFound(name);
        sql = query.text(0);
    }
    execute(sql);
}

} // namespace scv
