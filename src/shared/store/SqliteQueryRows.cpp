/*
 * Opens a SQLite file as an external, read-only database and prepares one query on it, then hands
 * back its rows one at a time as text. The constructor refuses text that prepares to nothing or
 * holds a second statement, and records the column names before any row is read. next steps the
 * statement until the engine reports the end or an error; either one marks the cursor ended, and
 * after that next returns false without stepping again.
 */
#include "shared/store/SqliteQueryRows.h"

#include "shared/core/ScvError.h"
#include "shared/store/SqliteDatabase.h"
#include "shared/store/SqliteStatement.h"

#include <sqlite3.h>

namespace scv {

SqliteQueryRows::SqliteQueryRows(const QString& path, const QString& query)
    : m_database(SqliteDatabase::open(path, SqliteDatabase::Kind::External)) {
    sqlite3* db = m_database->connection();
    // Opened read-only already; query_only also refuses what would write elsewhere (an
    // attached database, a temporary table).
    SqliteStatement(db, QStringLiteral("PRAGMA query_only = 1")).run();
    const QByteArray text = query.toUtf8();
    const char* tail = nullptr;
    const int code =
        sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, &tail);
    if (code != SQLITE_OK)
        ThrowSqliteError(db, code, QString());
    // Text with only blanks or comments prepares without error but yields no statement.
    if (!m_statement)
        throw ScvError::emptyQuery();
    // The engine runs one statement; text after it would be passed over unseen.
    if (!QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw ScvError::severalStatements();
    }
    for (int c = 0; c < sqlite3_column_count(m_statement); ++c)
        m_columns << QString::fromUtf8(sqlite3_column_name(m_statement, c));
}

SqliteQueryRows::~SqliteQueryRows() {
    // Finalizing a null statement does nothing.
    sqlite3_finalize(m_statement);
}

bool SqliteQueryRows::next(QStringList& values) {
    if (m_ended)
        return false;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_DONE) {
        m_ended = true;
        return false;
    }
    if (code != SQLITE_ROW)
        fail(code);
    values.clear();
    for (int c = 0; c < m_columns.size(); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, c));
        // A SQL NULL becomes a null QString, which is not the same as empty text.
        values << (text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, c))
                        : QString());
    }
    return true;
}

void SqliteQueryRows::fail(int code) {
    // Marked ended before the throw, so any later next returns false.
    m_ended = true;
    ThrowSqliteError(m_database->connection(), code, QString());
}

} // namespace scv
