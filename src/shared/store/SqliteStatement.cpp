/*
 * Wraps the SQLite C interface: prepared statements that bind Qt values, step through rows and
 * read columns back as QVariants, and the mapping of engine failures to ScvError numbers. Every
 * failing call goes through ThrowSqliteError, so callers see one exception type whose number comes
 * from the engine's primary and extended result codes. Text and blob parameters are bound without
 * copying, and the statement keeps their bytes alive until they are rebound or it is finalized.
 */
#include "shared/store/SqliteStatement.h"

#include "shared/core/ScvError.h"

#include <sqlite3.h>

namespace scv {

void ConfigureSqlite() {
    // The engine's count of the memory it holds takes a lock around every allocation and free
    // (thousands in a form's load); nothing here reads the count or limits the heap by it.
    // Once the engine has started (another part of the process opened a connection first),
    // the option is refused and the count stays on: nothing else changes.
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(configured);
}

void ThrowSqliteError(sqlite3* db, int code, const QString& context) {
    // Without a connection, the code passed in serves as the extended code too, so a constraint
    // failure is told apart only when that code is already an extended one.
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    const QString description =
        context.isEmpty() ? message : context + QStringLiteral(": ") + message;
    // Any primary code not handled below, such as SQLITE_CANTOPEN or SQLITE_CORRUPT, keeps this
    // number.
    int number = ErrorNumber::CannotOpenDatabase;
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE (2067) masks
    // to SQLITE_CONSTRAINT (19).
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            number = ErrorNumber::DuplicateKey;
        else if (extended == SQLITE_CONSTRAINT_NOTNULL)
            number = ErrorNumber::NullNotAllowed;
        else
            number = ErrorNumber::ValidationRuleViolated;
        break;
    case SQLITE_NOTADB:
        number = ErrorNumber::UnrecognizedFormat;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        number = ErrorNumber::Locked;
        break;
    case SQLITE_READONLY:
        number = ErrorNumber::NotUpdatable;
        break;
    case SQLITE_FULL:
        number = ErrorNumber::DiskFull;
        break;
    case SQLITE_IOERR:
        number = ErrorNumber::DiskOrNetworkError;
        break;
    case SQLITE_ERROR:
        // A generic SQLITE_ERROR carries its kind only in the message text, so the engine's
        // English prefixes pick the number.
        if (message.startsWith(QLatin1String("no such table")))
            number = ErrorNumber::CannotFindTable;
        else if (message.startsWith(QLatin1String("no such column")))
            number = ErrorNumber::ItemNotFound;
        else
            number = ErrorNumber::SqlSyntax;
        break;
    default:
        break;
    }
    throw ScvError(number, description);
}

QString QuoteSqlName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray text = sql.toUtf8();
    const int code =
        sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        ThrowSqliteError(db, code, QString());
    }
    // Text holding only whitespace or comments prepares with SQLITE_OK but yields no statement.
    if (!m_statement)
        throw ScvError::emptySql();
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int position, const QVariant& value) {
    int code = SQLITE_OK;
    if (value.isNull()) {
        code = sqlite3_bind_null(m_statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
            // Bool binds as 0 or 1. Types not listed here, unsigned 64-bit integers and dates
            // among them, fall to the text case below.
            code = sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            QByteArray bytes = value.toByteArray();
            // SQLITE_STATIC tells the engine not to copy; moving the array into keep hands over
            // the same buffer, so the pointer just bound stays valid.
            code = sqlite3_bind_blob64(m_statement, position, bytes.constData(),
                                       sqlite3_uint64(bytes.size()), SQLITE_STATIC);
            keep(code, position, std::move(bytes));
            break;
        }
        default: {
            QByteArray text = value.toString().toUtf8();
            code = sqlite3_bind_text64(m_statement, position, text.constData(),
                                       sqlite3_uint64(text.size()), SQLITE_STATIC, SQLITE_UTF8);
            keep(code, position, std::move(text));
            break;
        }
        }
    }
    if (code != SQLITE_OK)
        ThrowSqliteError(m_db, code, QString());
}

void SqliteStatement::keep(int code, int position, QByteArray bytes) {
    // Bound, the engine points at these bytes and no longer at those bound there before.
    if (code != SQLITE_OK || position < 1)
        return;
    // Grows on demand: binding position 3 first on an empty vector sizes it to 3 and fills slot 2,
    // the others holding empty arrays.
    if (m_bound.size() < std::size_t(position))
        m_bound.resize(std::size_t(position));
    m_bound[std::size_t(position) - 1] = std::move(bytes);
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Any code other than ROW or DONE, such as SQLITE_BUSY, is thrown as an ScvError.
    ThrowSqliteError(m_db, code, QString());
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    // sqlite3_reset leaves the bound values in place, which is why m_bound keeps their bytes
    // across resets.
    sqlite3_reset(m_statement);
}

QString SqliteStatement::text(int column) const {
    // The text is fetched before its byte count, so the count is that of the UTF-8 form just
    // produced; a NULL column gives a null pointer and a length of 0, hence an empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

QVariant SqliteStatement::value(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_TEXT:
        return text(column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        return QVariant();
    }
}

} // namespace scv
