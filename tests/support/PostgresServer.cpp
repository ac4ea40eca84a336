/*
 * Sets up a scratch database on a server whose socket, port, user and password come from SCV_PG_*
 * environment variables. The constructor points PGPASSFILE at a password file in a temporary
 * directory. It then drops and recreates the database through the postgres maintenance database
 * and keeps one connection to it, which exec and query use until destruction. A failure leaves
 * m_conn null and its reason in m_error.
 */
#include "PostgresServer.h"

#include <QFile>
#include <QStringList>
#include <libpq-fe.h>

namespace {

pg_conn* connectAs(const QString& socket, const QString& port, const QString& user,
                   const QString& database) {
    // The host is quoted because it is a socket directory path, which may hold spaces.
    const QByteArray info = QStringLiteral("host='%1' port=%2 user=%3 dbname=%4")
                                .arg(socket, port, user, database)
                                .toUtf8();
    return PQconnectdb(info.constData());
}

} // namespace

PostgresServer::PostgresServer(const QString& database)
    : m_socket(qEnvironmentVariable("SCV_PG_SOCKET")), m_port(qEnvironmentVariable("SCV_PG_PORT")),
      m_user(qEnvironmentVariable("SCV_PG_USER")),
      m_password(qEnvironmentVariable("SCV_PG_PASSWORD")), m_database(database) {
    // Without a socket or password nothing is written or connected, and the object stays invalid.
    if (m_socket.isEmpty() || m_password.isEmpty()) {
        m_error = QStringLiteral("no server: run the test through tests/support/with-postgres");
        return;
    }
    // PGPASSFILE is set for the whole process before any connection, so every libpq login in the
    // test, the store's included, reads this file.
    qputenv("PGPASSFILE", QFile::encodeName(m_home.filePath(QStringLiteral("pgpass"))));
    writePasswordFile(m_password);
    pg_conn* admin = connectAs(m_socket, m_port, m_user, QStringLiteral("postgres"));
    if (PQstatus(admin) != CONNECTION_OK) {
        m_error = QString::fromUtf8(PQerrorMessage(admin));
        PQfinish(admin);
        return;
    }
    // For "lookup" this splits into DROP DATABASE IF EXISTS "lookup" and CREATE DATABASE "lookup",
    // sent one at a time because neither may run inside the transaction a multi-statement PQexec
    // forms; an error from either is kept in m_error.
    const QByteArray create = "DROP DATABASE IF EXISTS \"" + database.toUtf8() +
                              "\"; CREATE DATABASE \"" + database.toUtf8() + "\"";
    for (const QByteArray& statement : create.split(';')) {
        PGresult* result = PQexec(admin, statement.constData());
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            m_error = QString::fromUtf8(PQresultErrorMessage(result));
        PQclear(result);
    }
    PQfinish(admin);
    if (!m_error.isEmpty())
        return;
    m_conn = connectAs(m_socket, m_port, m_user, database);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_error = QString::fromUtf8(PQerrorMessage(m_conn));
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}

PostgresServer::~PostgresServer() {
    if (m_conn)
        PQfinish(m_conn);
}

QString PostgresServer::connectionString() const {
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
        .arg(m_socket, m_port, m_user, m_database);
}

void PostgresServer::writePasswordFile(const QString& password) const {
    // hostname:port:database:username:password; a socket directory is matched as "localhost".
    QFile file(m_home.filePath(QStringLiteral("pgpass")));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QStringLiteral("*:%1:*:%2:%3\n").arg(m_port, m_user, password).toUtf8());
    file.close();
    // libpq ignores a password file that others may read.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool PostgresServer::exec(const QString& sql) {
    if (!m_conn)
        return false;
    PGresult* result = PQexec(m_conn, sql.toUtf8().constData());
    // A SELECT counts as success as well; m_error is never cleared, so it may still hold an
    // earlier failure.
    const bool ok =
        PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok)
        m_error = QString::fromUtf8(PQresultErrorMessage(result));
    PQclear(result);
    return ok;
}

QStringList PostgresServer::query(const QString& sql) {
    QStringList values;
    if (!m_conn)
        return values;
    PGresult* result = PQexec(m_conn, sql.toUtf8().constData());
    // A failed query has no rows, so the list comes back empty with error() set.
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        m_error = QString::fromUtf8(PQresultErrorMessage(result));
    for (int row = 0; row < PQntuples(result); ++row)
        values.append(QString::fromUtf8(PQgetvalue(result, row, 0)));
    PQclear(result);
    return values;
}
