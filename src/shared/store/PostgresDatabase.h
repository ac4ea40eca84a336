#pragma once

#include "shared/store/ConnectionPassword.h"
#include "shared/store/DatabaseHandle.h"
#include "shared/store/PostgresSearch.h"

#include <QByteArray>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace scv {

class CancelFlag;

// A look-up database on a PostgreSQL server, reached through libpq and read only: every
// statement runs in a read-only transaction. The path is a libpq connection string (key=value
// pairs or a postgresql:// URI); the password comes from the user's password or service file,
// and one written in the string anyway is masked in every message.
class PostgresDatabase : public DatabaseHandle,
                         public std::enable_shared_from_this<PostgresDatabase> {
public:
    // Gives up after this many seconds when the string names no connect_timeout of its own
    // (or 0, which would wait for ever).
    static constexpr int DefaultConnectTimeout = 10;
    // A statement the server has not answered after this long is ended by the server, where
    // neither the string's options (-c statement_timeout=...) nor the server's settings for
    // the user or database name a limit of their own.
    static constexpr const char* DefaultStatementTimeout = "30s";

    // Throws CannotOpenDatabase with libpq's or the server's description. A request on
    // cancel ends the statement being waited for with OperationCancelled.
    static std::shared_ptr<PostgresDatabase> open(const QString& connection,
                                                  std::shared_ptr<const CancelFlag> cancel = {});
    ~PostgresDatabase() override;

    void close() override;
    bool isOpen() const override { return m_conn != nullptr; }
    QString path() const override { return m_connection; }
    bool isReadOnly() const override { return true; }

    std::unique_ptr<Recordset> openTable(const QString& table) override;
    std::unique_ptr<Recordset> openRecordset(const QString& sql) override;
    void execute(const QString& sql) override;
    std::unique_ptr<Recordset> searchPrefix(const QString& table, const QString& field,
                                            const QString& text) override;
    QStringList tableNames() override;
    QStringList fieldNames(const QString& table) override;
    void setQuerySql(const QString& name, const QString& sql) override;
    void executeQuery(const QString& name) override;

    // The look-up statement for a field of a table, names found ignoring case; throws
    // CannotFindTable or ItemNotFound with the server's description.
    PostgresSearch search(const QString& table, const QString& field, const QString& text);

    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    // Runs one statement with text parameters and a result in text form; a failure throws
    // with the server's description, numbered by its kind. While the answer is awaited, a
    // cancel request asks the server to end the statement.
    Result run(const QByteArray& sql, const std::vector<QByteArray>& parameters = {}) const;

private:
    PostgresDatabase(const QString& connection, std::shared_ptr<const CancelFlag> cancel);
    pg_conn* connection() const; // throws ObjectInvalid once closed
    // The statement's results once the server has answered, a cancel request passed on.
    Result await(pg_conn* conn) const;
    bool cancelRequested() const;
    // "MESSAGE (look-up server 'CONNECTION')", any password masked.
    QString describe(const QString& message) const;

    struct Table {
        QByteArray oid;
        QString quoted; // schema-qualified
        QString name;
    };
    struct Column {
        QString name;
        QByteArray number;
        quint32 type = 0; // of the base type, for a domain
    };
    Table resolveTable(const QString& table) const;
    std::vector<Column> columns(const Table& table) const;
    Column resolveColumn(const Table& table, const QString& field) const;
    // How an index on the column orders it, if one can serve a prefix range.
    void findIndex(const Table& table, const Column& column, PostgresSearch::Field& field) const;
    QString quoteIdentifier(const QString& name) const;

    QString m_connection;
    ConnectionPassword m_password;
    pg_conn* m_conn = nullptr;
    std::shared_ptr<const CancelFlag> m_cancel;
};

} // namespace scv
