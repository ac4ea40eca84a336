#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace scv {

// One prepared statement, finalized when it goes out of scope; every failure throws
// ScvError with the engine's message.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds by position (from 1).
    void bind(int position, const QVariant& value);
    // Steps once: true when a row is ready, false when done.
    bool step();
    // Runs to the end.
    void run();
    // Ready to step again from the start; bindings are replaced one by one.
    void reset();

    sqlite3_stmt* get() const { return m_statement; }
    QString text(int column) const;
    // The column's value as its storage class holds it: a number, a text, bytes or null.
    QVariant value(int column) const;

private:
    // Keeps the bytes just bound at position (when the bind succeeded).
    void keep(int code, int position, QByteArray bytes);

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    // The bytes of the texts and blobs bound, by position: the engine reads them in place
    // until they are bound anew or the statement is finalized, instead of copying each.
    std::vector<QByteArray> m_bound;
};

// Leaves a kept statement reset, so that no read or write stays open on the file between calls.
class ResetOnExit {
public:
    explicit ResetOnExit(SqliteStatement& statement) : m_statement(statement) {}
    ~ResetOnExit() { m_statement.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    SqliteStatement& m_statement;
};

// Sets the engine's process-wide options; called before each connection is opened (only the
// first call does anything).
void ConfigureSqlite();
// Throws the error of a failed engine call as an ScvError with a fitting number.
[[noreturn]] void ThrowSqliteError(sqlite3* db, int code, const QString& context);
// A name quoted for SQL text: in double quotes, embedded double quotes doubled.
QString QuoteSqlName(const QString& name);

} // namespace scv
