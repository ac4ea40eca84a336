#pragma once

#include <QString>
#include <QTemporaryDir>

struct pg_conn;

// The throw-away server that tests/support/with-postgres starts for a test: a fresh database
// on it, statements run as its superuser, and the user's password file (PGPASSFILE in a
// scratch directory) through which the store logs in, so no connection string holds a
// password.
class PostgresServer {
public:
    // Creates the database; QVERIFY-style failures are reported through isValid().
    explicit PostgresServer(const QString& database = QStringLiteral("lookup"));
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool isValid() const { return m_conn != nullptr; }
    QString error() const { return m_error; }
    // "host=SOCKETDIR port=PORT user=scv dbname=DATABASE".
    QString connectionString() const;
    QString socketDirectory() const { return m_socket; }
    QString port() const { return m_port; }
    QString user() const { return m_user; }
    QString database() const { return m_database; }
    QString password() const { return m_password; }
    // Writes the password file with this password for the server (the right one by default).
    void writePasswordFile(const QString& password) const;
    // Runs statements as the superuser on the test's database; false with error() set on a
    // failure.
    bool exec(const QString& sql);
    // The first column of each row of a query, as text.
    QStringList query(const QString& sql);

private:
    QString m_socket, m_port, m_user, m_password, m_database, m_error;
    QTemporaryDir m_home;
    pg_conn* m_conn = nullptr;
};
