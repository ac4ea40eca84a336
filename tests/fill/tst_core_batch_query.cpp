// scvfill --batch --db SOURCE --query SQL: letters from the rows of a query on a SQLite file
// and on a PostgreSQL server (the throw-away server beside the test), which refuse every write.
#include "BatchTestSupport.h"
#include "PostgresServer.h"

#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <sqlite3.h>

using Letters = QMap<QString, QByteArray>; // file name -> content

namespace {

// The clients of both databases: three in Bath, one in Leeds.
const QStringList ClientRows = {"('Ann', 'x', 'Bath', 1)", "('Bo', NULL, 'Leeds', 2)",
                                "('Cy', 'z', 'Bath', 3)", "('Di', 'w', 'Bath', 4)"};
// This password is one the server does not accept, used in the wrong-password rows. It must not
// appear in the output either.
const QString Password = QStringLiteral("Pw-never-shown-42");

} // namespace

// Every test uses one PostgreSQL server and one SQLite file, both filled in initTestCase with the
// same four clients. After each run, rows checks that the count of clients is unchanged.
class TestCoreBatchQuery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void aFailureAfterTheFirstRows();
    void passwordNeverShown_data();
    void passwordNeverShown();

private:
    QString source(const QString& engine) const;
    int clientCount(const QString& engine);

    // m_batch only holds clients.db; each test makes its own BatchDir for its output.
    BatchDir m_batch;
    PostgresServer m_server;
};

// The tests stop here with the server's error if the server did not start.
void TestCoreBatchQuery::initTestCase() {
    QVERIFY2(m_server.isValid(), qPrintable(m_server.error()));
    const QString rows = ClientRows.join(", ");
    // wipe() deletes every client from inside a SELECT, so a plain query on PostgreSQL can still
    // write; rows uses it to check that such a write is refused.
    QVERIFY2(m_server.exec("CREATE TABLE clients (name text, note text, city text, n int); "
                           "INSERT INTO clients VALUES " +
                           rows +
                           "; CREATE FUNCTION wipe() RETURNS text LANGUAGE sql VOLATILE AS "
                           "$$ DELETE FROM clients; SELECT 'gone' $$"),
             qPrintable(m_server.error()));
    // The SQLite file gets the same table and rows, so both engines give the same letters.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(qPrintable(m_batch.dir.filePath("clients.db")), &db), SQLITE_OK);
    const QByteArray sql = "CREATE TABLE clients (name text, note text, city text, n int); "
                           "INSERT INTO clients VALUES " +
                           rows.toUtf8() + ";";
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QString TestCoreBatchQuery::source(const QString& engine) const {
    // For SQLite the source is a file path, and for PostgreSQL it is the server's connection
    // string; either is passed to --db.
    return engine == "sqlite" ? m_batch.dir.filePath("clients.db") : m_server.connectionString();
}

// Counts the clients over the test's own connection, giving -1 if the SQLite count could not be
// read.
int TestCoreBatchQuery::clientCount(const QString& engine) {
    if (engine == "postgres")
        return m_server.query("SELECT count(*) FROM clients").value(0).toInt();
    sqlite3* db = nullptr;
    sqlite3_open(qPrintable(source(engine)), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM clients", -1, &statement, nullptr);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

void TestCoreBatchQuery::rows_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<Letters>("letters");
    QTest::addColumn<QString>("reported"); // must appear in the output

    // Every row is added once per engine, with the engine name prefixed to its tag and placed as
    // the first column.
    for (const QString engine : {"sqlite", "postgres"}) {
        const auto row = [&engine](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(engine + ": " + name)) << engine;
        };
        // The two engines word these errors differently, so each row picks its engine's message.
        const QString noTable =
            engine == "sqlite" ? "no such table: nosuch" : "relation \"nosuch\" does not exist";
        const QString readOnly = engine == "sqlite"
                                     ? "attempt to write a readonly database"
                                     : "cannot execute DELETE in a read-only transaction";
        // Column names set with AS match variables in any case, and ORDER BY n fixes which client
        // gets 0001.rtf.
        row("a WHERE clause, columns in another case than the variables")
            << "SELECT name AS NAME, note AS nOtE FROM clients WHERE city = 'Bath' ORDER BY n" << 0
            << Letters{{"0001.rtf", "N=Ann;T=x;\r\n"},
                       {"0002.rtf", "N=Cy;T=z;\r\n"},
                       {"0003.rtf", "N=Di;T=w;\r\n"}}
            << "3 of 3 letters written.";
        // Bo's note is NULL, which, like an empty CSV field, leaves out the T= part.
        row("a null value is empty") << "SELECT name, note FROM clients WHERE n = 2;" << 0
                                     << Letters{{"0001.rtf", "N=Bo;\r\n"}} << "1 of 1";
        // A query with no rows is a success, with an output folder and no letters.
        row("no rows") << "SELECT name FROM clients WHERE city = 'York'" << 0 << Letters()
                       << "0 of 0 letters written.";
        row("a table the database does not have")
            << "SELECT name FROM nosuch" << 2 << Letters() << "Error in the query: ";
        // The engine's own message also appears in the output.
        row("a message of the engine") << "SELECT name FROM nosuch" << 2 << Letters() << noTable;
        row("a column naming no variable") << "SELECT name, city FROM clients" << 2 << Letters()
                                           << "The query's result names what the form does not "
                                              "declare: \"city\".";
        row("two columns naming one variable")
            << "SELECT name, note AS NAME FROM clients" << 2 << Letters()
            << "The query's result names Name twice";
        // SQLite's DELETE ... RETURNING yields rows yet writes, and PostgreSQL's wipe() writes
        // from a SELECT. Both are refused with status 2, and the client count stays at four.
        row("a statement that writes")
            << (engine == "sqlite" ? "DELETE FROM clients RETURNING name" : "SELECT wipe() AS name")
            << 2 << Letters() << readOnly;
        // A second statement after the query is refused with status 2 rather than run.
        row("a second statement after the query") << "SELECT name FROM clients; DELETE FROM clients"
                                                  << 2 << Letters() << "Error in the query: ";
    }
}

void TestCoreBatchQuery::rows() {
    QFETCH(QString, engine);
    QFETCH(QString, query);
    QFETCH(int, exitCode);
    QFETCH(Letters, letters);
    QFETCH(QString, reported);
    BatchDir b;
    const BatchDir::Result result =
        b.run({"--db", source(engine), "--query", query, "--output-dir", b.out()});
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.output));
    QVERIFY2(result.output.contains(reported), qPrintable(result.output));
    // Nothing at all is written when the run cannot start.
    QCOMPARE(QFileInfo::exists(b.out()), exitCode != 2);
    QCOMPARE(b.outFiles(), letters.keys());
    for (auto letter = letters.cbegin(); letter != letters.cend(); ++letter)
        QCOMPARE(b.letter(letter.key()), letter.value());
    // The database refused every write.
    QCOMPARE(clientCount(engine), int(ClientRows.size()));
}

// Letters are made as the rows come: an engine that fails after the first rows leaves their
// letters written, says where it stopped, and the run is not a success.
void TestCoreBatchQuery::aFailureAfterTheFirstRows() {
    BatchDir b;
    // The recursive query makes values 1 to 200. Values 1 to 99 give the names r1 to r99, and at
    // 100 it takes the abs of the smallest 64-bit integer, which overflows, so the engine fails
    // there.
    const BatchDir::Result result = b.run(
        {"--db", source("sqlite"), "--query",
         "WITH RECURSIVE k(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM k WHERE v < 200) "
         "SELECT CASE WHEN v < 100 THEN 'r' || v ELSE abs(-9223372036854775807 - 1) END AS Name "
         "FROM k",
         "--output-dir", b.out()});
    // The status is 1 because 99 letters were made before the fault.
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    QVERIFY2(result.output.contains("Error in the query: integer overflow"),
             qPrintable(result.output));
    QVERIFY2(result.output.contains("The rows after row 99 make no letters."),
             qPrintable(result.output));
    QCOMPARE(b.outFiles().size(), 99);
    QCOMPARE(b.letter("0099.rtf"), QByteArray("N=r99;T=none;\r\n"));
}

void TestCoreBatchQuery::passwordNeverShown_data() {
    // %1 = the server's own string, %2 its socket folder, %3 its port, %P the password.
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("right"); // the server's password, or a wrong one
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("reported");
    // With the right password the run still fails with status 2, once in the query and once in the
    // column check, and neither message may show the password.
    QTest::newRow("a refused query, key=value")
        << "%1 password=%P" << true << "SELECT nothing FROM nosuch"
        << "relation \"nosuch\" does not exist";
    QTest::newRow("a column naming no variable")
        << "%1 password=%P" << true << "SELECT name, city FROM clients"
        << "The query's result names what the form does not declare";
    // Here the password is quoted, and in the next row it sits inside a URI, so both connection
    // forms are checked.
    QTest::newRow("a wrong password, key=value")
        << "%1 password='%P'" << false << "SELECT name FROM clients"
        << "password authentication failed";
    QTest::newRow("a wrong password, URI")
        << "postgresql://scv:%P@/%4?host=%2&port=%3" << false << "SELECT name FROM clients"
        << "password authentication failed";
}

void TestCoreBatchQuery::passwordNeverShown() {
    QFETCH(QString, connection);
    QFETCH(bool, right);
    QFETCH(QString, query);
    QFETCH(QString, reported);
    // right picks the server's own password, otherwise the fixed wrong one; either must stay out
    // of the output.
    const QString password = right ? m_server.password() : Password;
    // %4 is the database name, and only the URI row uses it.
    connection.replace("%1", m_server.connectionString())
        .replace("%2", m_server.socketDirectory())
        .replace("%3", m_server.port())
        .replace("%4", m_server.database())
        .replace("%P", password);
    BatchDir b;
    const BatchDir::Result result =
        b.run({"--db", connection, "--query", query, "--output-dir", b.out()});
    QVERIFY2(result.exitCode == 2, qPrintable(result.output));
    QVERIFY2(result.output.contains(reported), qPrintable(result.output));
    // Whether the password is right or wrong, it must not show in the output, and the failed run
    // must make no output folder.
    QVERIFY2(!result.output.contains(password), qPrintable(result.output));
    QVERIFY(!QFileInfo::exists(b.out()));
}

QTEST_GUILESS_MAIN(TestCoreBatchQuery)
#include "tst_core_batch_query.moc"
