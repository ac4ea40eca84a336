/*
 * Connects to a PostgreSQL server as a read-only look-up database and turns the store's requests
 * (table and field lists, whole tables, prefix searches) into catalog queries and parameterized
 * statements. Every statement goes through run, which sends it without blocking and waits in short
 * slices in await so that a set cancel flag can be passed to the server. Failures are reduced to
 * one line, matched by SQLSTATE to the store's error numbers, and worded by describe with any
 * password masked. Names are resolved exact match first, then ignoring case, and the server is
 * asked to word a miss itself. Recordsets share ownership of the database through
 * shared_from_this.
 */
#include "shared/store/PostgresDatabase.h"

#include "shared/core/ScvError.h"
#include "shared/store/CancelFlag.h"
#include "shared/store/PostgresRecordset.h"

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>

namespace scv {

namespace {

// The SQLSTATE classes and codes the store words as its own failures.
constexpr const char* UndefinedTable = "42P01";
constexpr const char* UndefinedColumn = "42703";
constexpr const char* ReadOnlyTransaction = "25006";
// Code 57014 also comes when statement_timeout ends a statement, so run calls it a cancel only
// when the cancel flag is set; otherwise it is an ordinary server failure.
constexpr const char* QueryCanceled = "57014";

// How long one wait for the server's answer lasts before a cancel request is looked at.
constexpr int WaitSliceMs = 100;
// A cancel the server has not acted on is sent again after this many slices (it may have
// arrived before the statement began).
constexpr int CancelRepeatSlices = 10;

// Built-in type codes, compared with a column's type (a domain's base type) in orderTerm and
// search.
constexpr quint32 BoolType = 16;
constexpr quint32 ByteaType = 17;
constexpr quint32 NameType = 19;
constexpr quint32 Int8Type = 20;
constexpr quint32 Int2Type = 21;
constexpr quint32 Int4Type = 23;
constexpr quint32 TextType = 25;
constexpr quint32 OidType = 26;
constexpr quint32 Float4Type = 700;
constexpr quint32 Float8Type = 701;
constexpr quint32 BpcharType = 1042;
constexpr quint32 VarcharType = 1043;
constexpr quint32 DateType = 1082;
constexpr quint32 TimestampType = 1114;
constexpr quint32 TimestampTzType = 1184;
constexpr quint32 NumericType = 1700;

// Example: "ERROR:  x\n  DETAIL:  y\n" is trimmed, then each line break with the spaces around it
// becomes one space, giving "ERROR:  x DETAIL:  y".
QString oneLine(const char* message) {
    QString text = QString::fromUtf8(message).trimmed();
    static const QRegularExpression breaks(QStringLiteral("\\s*\\n\\s*"));
    return text.replace(breaks, QStringLiteral(" "));
}

// Collations whose order is that of the characters' codes, as btree ranges of a prefix need.
bool ordersByCodePoint(const QString& provider, const QString& collate) {
    // Only the "c" provider with one of these collation names qualifies; an ICU provider or
    // "en_US.UTF-8" gives false, so findIndex will not record that index as code-point ordered.
    if (provider != QLatin1String("c"))
        return false;
    for (const char* name : {"C", "POSIX", "C.UTF-8", "C.utf8"}) {
        if (collate == QLatin1String(name))
            return true;
    }
    return false;
}

// How a column of the given type is ordered as SQLite would order the same values: texts by
// their characters' codes, numbers, booleans, bytes and dates by value, nulls first. Nothing
// for a type with no such order.
QString orderTerm(const QString& quoted, quint32 type) {
    // Example: a varchar column "name" gives "name" COLLATE "C" NULLS FIRST; an int4 gives "n"
    // NULLS FIRST; a json column gives an empty string, and search leaves it out of the tie-break
    // order.
    switch (type) {
    case TextType:
    case VarcharType:
    case BpcharType:
    case NameType:
        return quoted + QStringLiteral(" COLLATE \"C\" NULLS FIRST");
    case BoolType:
    case ByteaType:
    case Int8Type:
    case Int2Type:
    case Int4Type:
    case OidType:
    case Float4Type:
    case Float8Type:
    case NumericType:
    case DateType:
    case TimestampType:
    case TimestampTzType:
        return quoted + QStringLiteral(" NULLS FIRST");
    default:
        return QString();
    }
}

// Examples: "15" gives 15; " 0 ", "-3", "abc" or no value give DefaultConnectTimeout, so the
// connection never waits for ever.
int connectTimeout(const char* given) {
    bool ok = false;
    const int seconds = given ? QByteArray(given).trimmed().toInt(&ok) : 0;
    return ok && seconds > 0 ? seconds : PostgresDatabase::DefaultConnectTimeout;
}

} // namespace

void PostgresDatabase::ResultDeleter::operator()(pg_result* result) const {
    PQclear(result);
}

PostgresDatabase::PostgresDatabase(const QString& connection,
                                   std::shared_ptr<const CancelFlag> cancel)
    : m_connection(connection), m_password(connection), m_cancel(std::move(cancel)) {}

PostgresDatabase::~PostgresDatabase() {
    close();
}

// The message takes one of two wordings, by whether the password helper allows the connection text
// to be shown; maskIn is then applied to the whole text.
QString PostgresDatabase::describe(const QString& message) const {
    if (!m_password.shown())
        return m_password.maskIn(
            QStringLiteral("%1 (look-up server: %2)").arg(message, ConnectionPassword::Hidden));
    return m_password.maskIn(
        QStringLiteral("%1 (look-up server '%2')").arg(message, m_password.masked()));
}

std::shared_ptr<PostgresDatabase> PostgresDatabase::open(const QString& connection,
                                                         std::shared_ptr<const CancelFlag> cancel) {
    // The object exists before connecting so that describe can word even the parse failure; the
    // constructor is private, so every instance is owned by a shared_ptr as shared_from_this
    // needs.
    std::shared_ptr<PostgresDatabase> database(new PostgresDatabase(connection, std::move(cancel)));
    // libpq's message for a string it cannot read quotes the string, secrets and all.
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &parseError);
    // The parse error is freed unread, since it would echo the connection string.
    PQfreemem(parseError);
    if (!options)
        throw ScvError::cannotConnect(database->describe(
            QStringLiteral("the connection string cannot be read: check its keywords, "
                           "their spelling and case, its quotes and its URI")));
    // The string's own settings, then the two the store needs: a bounded wait, and text in
    // UTF-8 whatever the server keeps.
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    const char* timeout = nullptr;
    // PQconninfoParse lists every keyword libpq knows, ending with a null keyword; those the
    // string does not set have a null val and are skipped.
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        const QByteArray keyword(option->keyword);
        // The string's own connect_timeout is taken aside and re-added below after validation, so
        // the keyword is passed exactly once.
        if (keyword == "connect_timeout") {
            timeout = option->val;
            continue;
        }
        // Dropped so that the UTF8 value appended below is the only client_encoding.
        if (keyword == "client_encoding")
            continue;
        keywords.push_back(option->keyword);
        values.push_back(option->val);
    }
    // The number is kept in a named array because its pointer must stay valid until
    // PQconnectdbParams returns.
    const QByteArray seconds = QByteArray::number(connectTimeout(timeout));
    keywords.push_back("connect_timeout");
    values.push_back(seconds.constData());
    keywords.push_back("client_encoding");
    values.push_back("UTF8");
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // The last argument 0 keeps libpq from reading dbname as a further connection string, since
    // the string has already been split into keywords.
    database->m_conn = PQconnectdbParams(keywords.data(), values.data(), 0);
    // Freed only now, because keywords and values point into the parsed options.
    PQconninfoFree(options);
    if (!database->m_conn)
        throw ScvError::cannotConnect(database->describe(QStringLiteral("out of memory")));
    if (PQstatus(database->m_conn) != CONNECTION_OK) {
        // The message is taken before close, which frees the connection that holds it.
        const QString message = oneLine(PQerrorMessage(database->m_conn));
        database->close();
        throw ScvError::cannotConnect(database->describe(message));
    }
    // The store only reads: the server refuses any write of this session, whatever a view or
    // function on the server may try.
    database->run("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    // A statement waiting on a lock or a slow server ends after a while, unless the string's
    // options or the server's settings for this user or database say how long it may take.
    database->run("SELECT pg_catalog.set_config('statement_timeout', $1, false) "
                  "FROM pg_catalog.pg_settings WHERE name = 'statement_timeout' "
                  "AND source = 'default'",
                  {QByteArray(DefaultStatementTimeout)});
    // Both session statements above run before the handle is returned, so every later statement is
    // read-only and has a time limit.
    return database;
}

void PostgresDatabase::close() {
    if (m_conn) {
        // Resetting to null makes close repeatable and lets isOpen and connection() see the closed
        // state.
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}

pg_conn* PostgresDatabase::connection() const {
    // Called first by every operation, so any use after close throws objectClosed rather than
    // passing a null connection to libpq.
    if (!m_conn)
        throw ScvError::objectClosed(QStringLiteral("the database is closed"));
    return m_conn;
}

bool PostgresDatabase::cancelRequested() const {
    return m_cancel && m_cancel->requested();
}

PostgresDatabase::Result PostgresDatabase::await(pg_conn* conn) const {
    // The socket is polled directly so each wait ends after WaitSliceMs and the cancel flag can be
    // looked at again.
    const int socket = PQsocket(conn);
    int sinceCancel = -1; // slices since a cancel was sent; -1: none sent
    while (PQisBusy(conn)) {
        // A cancel is sent when first seen, then again every CancelRepeatSlices passes: with
        // sinceCancel at 0 after sending, passes raise it to 10 and the next pass sends again.
        if (cancelRequested() && (sinceCancel < 0 || sinceCancel >= CancelRepeatSlices)) {
            // The answer to the cancel itself is of no use: the statement's result says it.
            char ignored[256];
            PGcancel* cancel = PQgetCancel(conn);
            if (cancel) {
                PQcancel(cancel, ignored, int(sizeof ignored));
                PQfreeCancel(cancel);
            }
            sinceCancel = 0;
        } else if (sinceCancel >= 0) {
            ++sinceCancel;
        }
        pollfd ready{socket, POLLIN, 0};
        // An interrupted poll just starts the next pass; any other poll failure stops waiting, and
        // the results gathered below then carry the failure.
        if (::poll(&ready, 1, WaitSliceMs) < 0 && errno != EINTR)
            break;
        // PQconsumeInput reads what arrived so PQisBusy can change; a false return means the
        // connection failed.
        if (!PQconsumeInput(conn))
            break;
    }
    // The first failure, or else the last result.
    Result kept;
    // Results are drained until PQgetResult gives null, as libpq needs before another statement
    // can be sent on the connection.
    while (pg_result* next = PQgetResult(conn)) {
        Result current(next);
        // Example: OK, FATAL, OK yields FATAL, since a kept failure is never replaced; OK, OK
        // yields the second.
        const ExecStatusType status = kept ? PQresultStatus(kept.get()) : PGRES_TUPLES_OK;
        if (!kept || status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            kept = std::move(current);
    }
    return kept;
}

PostgresDatabase::Result PostgresDatabase::run(const QByteArray& sql,
                                               const std::vector<QByteArray>& parameters) const {
    // Checks the connection is open before anything is sent.
    pg_conn* conn = connection();
    const auto cancelled = [this] {
        return ScvError::searchCancelled(describe(QStringLiteral("The search was cancelled")));
    };
    // A cancel already requested stops the statement before it reaches the server.
    if (cancelRequested())
        throw cancelled();
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const QByteArray& parameter : parameters)
        values.push_back(parameter.constData());
    // Sent, then awaited in short waits, so that a request to cancel is passed on.
    Result result;
    // Null types let the server infer each parameter's type; null lengths and formats send them as
    // text, and the final 0 asks for text results. If sending fails, result stays null and is
    // treated as a fatal error.
    if (PQsendQueryParams(conn, sql.constData(), int(values.size()), nullptr, values.data(),
                          nullptr, nullptr, 0))
        result = await(conn);
    // A null result, from a failed send or a lost connection, is treated as a fatal error, and its
    // message comes from the connection instead.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return result;
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code(state ? state : "");
    if (code == QueryCanceled && cancelRequested())
        throw cancelled();
    const QString message =
        oneLine(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn));
    int number = ErrorNumber::ServerCallFailed;
    // The connection state is checked first: a lost connection or an SQLSTATE of class 08 is a
    // disk or network error whatever other code came.
    if (PQstatus(conn) != CONNECTION_OK || code.startsWith("08"))
        number = ErrorNumber::DiskOrNetworkError;
    else if (code == UndefinedTable)
        number = ErrorNumber::CannotFindTable;
    else if (code == UndefinedColumn)
        number = ErrorNumber::ItemNotFound;
    else if (code == ReadOnlyTransaction)
        number = ErrorNumber::NotUpdatable;
    // An empty message, when libpq gave no text, is worded as "no answer".
    throw ScvError(number, describe(message.isEmpty() ? QStringLiteral("no answer") : message));
}

QString PostgresDatabase::quoteIdentifier(const QString& name) const {
    const QByteArray utf8 = name.toUtf8();
    // Quoting uses the connection's encoding, so the name goes in as UTF-8 to match
    // client_encoding.
    char* quoted = PQescapeIdentifier(connection(), utf8.constData(), size_t(utf8.size()));
    if (!quoted)
        throw ScvError(ErrorNumber::InvalidArgument,
                       describe(oneLine(PQerrorMessage(connection()))));
    const QString result = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return result;
}

QStringList PostgresDatabase::tableNames() {
    // Tables, views and the like that a plain name reaches, without the server's own.
    const Result result =
        run("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
            "ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') "
            "AND pg_catalog.pg_table_is_visible(c.oid) "
            "AND n.nspname NOT IN ('pg_catalog', 'information_schema')");
    QStringList names;
    for (int row = 0; row < PQntuples(result.get()); ++row)
        names.append(QString::fromUtf8(PQgetvalue(result.get(), row, 0)));
    // Sorted here ignoring case because the query has no ORDER BY.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

PostgresDatabase::Table PostgresDatabase::resolveTable(const QString& table) const {
    // Unlike tableNames, this lists no schema exclusion and no order; the second column is the
    // schema-qualified name used in later statements.
    const Result result = run(
        "SELECT c.oid, pg_catalog.quote_ident(n.nspname) || '.' || "
        "pg_catalog.quote_ident(c.relname), c.relname FROM pg_catalog.pg_class c "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND pg_catalog.pg_table_is_visible(c.oid)");
    // The first case-insensitive match is kept but used only if no row matches exactly; example:
    // asking for "orders" when only "Orders" exists returns "Orders".
    std::optional<Table> caseless;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        Table found{QByteArray(PQgetvalue(result.get(), row, 0)),
                    QString::fromUtf8(PQgetvalue(result.get(), row, 1)),
                    QString::fromUtf8(PQgetvalue(result.get(), row, 2))};
        if (found.name == table)
            return found;
        if (!caseless && found.name.compare(table, Qt::CaseInsensitive) == 0)
            caseless = found;
    }
    if (caseless)
        return *caseless;
    // The server words the failure itself.
    run(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteIdentifier(table)).toUtf8());
    // Reached only if the probe above unexpectedly succeeds; normally the probe throws the
    // server's own error, numbered CannotFindTable.
    throw ScvError::tableNotFound(table);
}

std::vector<PostgresDatabase::Column> PostgresDatabase::columns(const Table& table) const {
    // System columns (attnum 0 or less) and dropped columns are left out; a domain column reports
    // its base type so orderTerm and search see the underlying type.
    const Result result =
        run("SELECT a.attname, a.attnum, CASE WHEN t.typtype = 'd' THEN t.typbasetype "
            "ELSE a.atttypid END FROM pg_catalog.pg_attribute a "
            "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid WHERE a.attrelid = $1 "
            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
            {table.oid});
    std::vector<Column> found;
    // The column number stays text, as run takes text parameters and findIndex passes it on.
    for (int row = 0; row < PQntuples(result.get()); ++row)
        found.push_back({QString::fromUtf8(PQgetvalue(result.get(), row, 0)),
                         QByteArray(PQgetvalue(result.get(), row, 1)),
                         QByteArray(PQgetvalue(result.get(), row, 2)).toUInt()});
    return found;
}

PostgresDatabase::Column PostgresDatabase::resolveColumn(const Table& table,
                                                         const QString& field) const {
    // Two passes, so an exact match wins even when a case-insensitive one comes earlier in column
    // order.
    const std::vector<Column> all = columns(table);
    for (const Column& column : all) {
        if (column.name == field)
            return column;
    }
    for (const Column& column : all) {
        if (column.name.compare(field, Qt::CaseInsensitive) == 0)
            return column;
    }
    // As in resolveTable, the server words the miss; an undefined column comes back as
    // ItemNotFound.
    run(QStringLiteral("SELECT %1 FROM %2 LIMIT 0")
            .arg(quoteIdentifier(field), table.quoted)
            .toUtf8());
    throw ScvError::fieldNotFound(field);
}

QStringList PostgresDatabase::fieldNames(const QString& table) {
    QStringList names;
    for (const Column& column : columns(resolveTable(table)))
        names.append(column.name);
    return names;
}

void PostgresDatabase::findIndex(const Table& table, const Column& column,
                                 PostgresSearch::Field& field) const {
    // Ranges compare character codes, and so the bytes of UTF-8 only.
    if (!field.text || qstrcmp(PQparameterStatus(connection(), "server_encoding"), "UTF8") != 0)
        return;
    // Servers from version 15 keep the database's locale provider in datlocprovider; older ones
    // have only libc, taken as "c".
    const QByteArray provider = PQserverVersion(connection()) >= 150000
                                    ? QByteArrayLiteral("d.datlocprovider::text")
                                    : QByteArrayLiteral("'c'");
    // Valid btree indexes led by the column, with no condition; the collation "default" is
    // the database's own.
    const Result result =
        run("SELECT o.opcname, pg_catalog.quote_ident(cn.nspname) || '.' || "
            "pg_catalog.quote_ident(co.collname), CASE WHEN co.collprovider = 'd' THEN " +
                provider +
                " ELSE co.collprovider::text END, CASE WHEN co.collprovider = 'd' "
                "THEN d.datcollate ELSE co.collcollate END "
                "FROM pg_catalog.pg_index i "
                "JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid "
                "JOIN pg_catalog.pg_am am ON am.oid = ic.relam "
                "JOIN pg_catalog.pg_opclass o ON o.oid = i.indclass[0] "
                "LEFT JOIN pg_catalog.pg_collation co ON co.oid = i.indcollation[0] "
                "LEFT JOIN pg_catalog.pg_namespace cn ON cn.oid = co.collnamespace "
                "JOIN pg_catalog.pg_database d ON d.datname = pg_catalog.current_database() "
                "WHERE i.indrelid = $1 AND i.indkey[0] = $2 AND am.amname = 'btree' "
                "AND i.indisvalid AND i.indpred IS NULL",
            {table.oid, column.number});
    // A pattern_ops index ends the scan at once; a code-point text_ops index is recorded but the
    // scan goes on, so a later pattern_ops row overrides it and a later text_ops row replaces its
    // collation.
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        const QByteArray opclass(PQgetvalue(result.get(), row, 0));
        if (opclass == "text_pattern_ops" || opclass == "varchar_pattern_ops") {
            field.index = PostgresSearch::IndexOrder::PatternOps;
            return;
        }
        if (opclass == "text_ops" &&
            ordersByCodePoint(QString::fromUtf8(PQgetvalue(result.get(), row, 2)),
                              QString::fromUtf8(PQgetvalue(result.get(), row, 3)))) {
            field.index = PostgresSearch::IndexOrder::CodePointOrder;
            field.collation = QString::fromUtf8(PQgetvalue(result.get(), row, 1));
        }
    }
}

PostgresSearch PostgresDatabase::search(const QString& table, const QString& fieldName,
                                        const QString& text) {
    const Table found = resolveTable(table);
    // All columns are read once here for the tie-break order below; resolveColumn reads them again
    // to find the searched one.
    const std::vector<Column> all = columns(found);
    const Column column = resolveColumn(found, fieldName);
    PostgresSearch::Field field;
    field.table = found.quoted;
    field.column = quoteIdentifier(column.name);
    // Only text and varchar count as text, so findIndex looks for a usable index only for these
    // two types.
    field.text = column.type == TextType || column.type == VarcharType;
    field.boolean = column.type == BoolType;
    findIndex(found, column, field);
    // The rows in the order every engine gives them: by the field, then by every field.
    const QString searched = orderTerm(field.column, column.type);
    // A searched type with no order of its own is cast to text and ordered by character code, so
    // the search still has a definite order.
    field.order.append(searched.isEmpty()
                           ? field.column + QStringLiteral("::text COLLATE \"C\" NULLS FIRST")
                           : searched);
    // Every orderable column follows, the searched one included, so rows equal on the field still
    // come out in the same order each time.
    for (const Column& each : all) {
        const QString term = orderTerm(quoteIdentifier(each.name), each.type);
        if (!term.isEmpty())
            field.order.append(term);
    }
    return PostgresSearch(field, text);
}

std::unique_ptr<Recordset>
PostgresDatabase::searchPrefix(const QString& table, const QString& field, const QString& text) {
    const PostgresSearch statement = search(table, field, text);
    // The recordset holds a shared_ptr to this database, which keeps it alive while the recordset
    // is in use.
    return PostgresRecordset::query(shared_from_this(), statement.sql(), statement.parameters());
}

std::unique_ptr<Recordset> PostgresDatabase::openTable(const QString& table) {
    const Table found = resolveTable(table);
    return PostgresRecordset::query(
        shared_from_this(), QStringLiteral("SELECT * FROM %1").arg(found.quoted).toUtf8(), {});
}

std::unique_ptr<Recordset> PostgresDatabase::openRecordset(const QString&) {
    // Checked first so a closed database reports objectClosed rather than notSupported; the three
    // methods below do the same.
    connection();
    throw ScvError::notSupported(QStringLiteral("SQL text on a look-up server"));
}

void PostgresDatabase::execute(const QString&) {
    connection();
    throw ScvError::readOnly();
}

void PostgresDatabase::setQuerySql(const QString& name, const QString&) {
    connection();
    throw ScvError::queryNotFound(name);
}

void PostgresDatabase::executeQuery(const QString& name) {
    connection();
    throw ScvError::queryNotFound(name);
}

} // namespace scv
