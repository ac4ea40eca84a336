#include "shared/store/PostgresQueryRows.h"

#include "shared/core/ScvError.h"

#include <libpq-fe.h>

namespace scv {

namespace {

const QByteArray Cursor = "scv_rows";

} // namespace

PostgresQueryRows::PostgresQueryRows(const QString& connection, const QString& query)
    : m_database(PostgresDatabase::open(connection)) {
    m_database->run("BEGIN TRANSACTION READ ONLY");
    // A cursor's statement takes no terminating semicolon; the query is otherwise sent as
    // written, as one statement of the extended protocol, which runs no second one.
    QString statement = query.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement = statement.chopped(1).trimmed();
    m_database->run("DECLARE " + Cursor + " NO SCROLL CURSOR FOR " + statement.toUtf8());
    fetch();
    for (int c = 0; c < PQnfields(m_batch.get()); ++c)
        m_columns << QString::fromUtf8(PQfname(m_batch.get(), c));
}

PostgresQueryRows::~PostgresQueryRows() {
    try {
        if (m_database->isOpen())
            m_database->run("ROLLBACK");
    } catch (const ScvError&) {
        // The connection ends with the object; the transaction with it.
    }
}

void PostgresQueryRows::fetch() {
    m_batch = m_database->run("FETCH FORWARD " + QByteArray::number(BatchRows) + " FROM " + Cursor);
    m_row = 0;
    m_rows = PQntuples(m_batch.get());
}

bool PostgresQueryRows::next(QStringList& values) {
    if (m_ended)
        return false;
    if (m_row == m_rows) {
        if (m_rows < BatchRows) {
            m_ended = true;
            return false;
        }
        try {
            fetch();
        } catch (const ScvError&) {
            m_ended = true;
            throw;
        }
        if (m_rows == 0) {
            m_ended = true;
            return false;
        }
    }
    values.clear();
    for (int c = 0; c < m_columns.size(); ++c) {
        values << (PQgetisnull(m_batch.get(), m_row, c)
                       ? QString()
                       : QString::fromUtf8(PQgetvalue(m_batch.get(), m_row, c),
                                           PQgetlength(m_batch.get(), m_row, c)));
    }
    ++m_row;
    return true;
}

} // namespace scv
