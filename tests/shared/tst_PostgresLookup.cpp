// Look-ups on a real PostgreSQL server (tests/support/with-postgres starts one for this run):
// the same rows and values as the SQLite backend with and without an index, the index used
// where it can serve, nothing written, the failures worded with the server's own description
// and never showing a password.
#include "ErrorOf.h"
#include "LookupCases.h"
#include "PostgresServer.h"
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/store/CancelFlag.h"
#include "shared/store/ConnectionPassword.h"
#include "shared/store/PostgresDatabase.h"
#include "shared/store/PostgresSearch.h"
#include "shared/store/RecordStore.h"

#include <QFile>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace scv;

namespace {

const QString Postgres = QStringLiteral("POSTGRESQL;");

// The names of the sample table in table order; a null entry is a null value.
const QStringList Names{QStringLiteral("Smith"),
                        QStringLiteral("SMITHERS"),
                        QStringLiteral("Jones"),
                        QStringLiteral(",mith"),
                        QStringLiteral("O'Brien"),
                        QStringLiteral("o'connor"),
                        QStringLiteral("a*b"),
                        QStringLiteral("a?c"),
                        QStringLiteral("a-b"),
                        QStringLiteral("a_b"),
                        QStringLiteral("a%b"),
                        QStringLiteral("[x]"),
                        QStringLiteral("]y"),
                        QStringLiteral("^z"),
                        QStringLiteral("-w"),
                        QStringLiteral("\\v"),
                        QString(),
                        QStringLiteral("  lead"),
                        QStringLiteral(""),
                        QStringLiteral("Ölberg"),
                        QStringLiteral("Ärger"),
                        QStringLiteral("ǅemal"),
                        QStringLiteral("smi\U0001F600"),
                        QStringLiteral("zz\U0010FFFF")};

// How the look-up tables on the server are indexed on "Last Name"; people_reversed holds the
// rows written the other way round.
const QStringList Tables{QStringLiteral("people"),     QStringLiteral("people_pattern"),
                         QStringLiteral("people_c"),   QStringLiteral("people_default"),
                         QStringLiteral("people_icu"), QStringLiteral("people_reversed")};

QString sqlLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void makeSqliteTable(const QString& path) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QString sql = QStringLiteral("CREATE TABLE People ([Last Name] TEXT, City TEXT, Age INTEGER, "
                                 "Rate REAL, Member INTEGER);");
    for (int i = 0; i < Names.size(); ++i)
        sql += QStringLiteral("INSERT INTO People VALUES (%1, 'Town', %2, %3, %4);")
                   .arg(Names[i].isNull() ? QStringLiteral("NULL") : sqlLiteral(Names[i]))
                   .arg(20 + i)
                   .arg(i + 0.5)
                   .arg(i % 2);
    QCOMPARE(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QString makePostgresTables() {
    QString sql;
    for (const QString& table : Tables) {
        sql += QStringLiteral("CREATE TABLE %1 (\"Last Name\" text, \"City\" varchar(20), "
                              "\"Age\" integer, \"Rate\" double precision, \"Member\" boolean);")
                   .arg(table);
        const bool reversed = table == QLatin1String("people_reversed");
        for (int k = 0; k < Names.size(); ++k) {
            const int i = reversed ? int(Names.size()) - 1 - k : k;
            sql +=
                QStringLiteral("INSERT INTO %1 VALUES (%2, 'Town', %3, %4, %5);")
                    .arg(table, Names[i].isNull() ? QStringLiteral("NULL") : sqlLiteral(Names[i]))
                    .arg(20 + i)
                    .arg(i + 0.5)
                    .arg(i % 2 ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }
    sql += QStringLiteral("CREATE INDEX ON people_pattern (\"Last Name\" text_pattern_ops);"
                          "CREATE INDEX ON people_c (\"Last Name\" COLLATE \"C\");"
                          "CREATE INDEX ON people_default (\"Last Name\");"
                          "CREATE INDEX ON people_icu (\"Last Name\" COLLATE \"und-x-icu\");");
    return sql;
}

// Every row of a cursor, each value with its type.
QList<QList<QVariant>> rowsOf(Recordset& rs) {
    QList<QList<QVariant>> rows;
    if (rs.eof())
        return rows;
    rs.moveLast();
    rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        QList<QVariant> row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.append(rs.field(i));
        rows.append(row);
    }
    return rows;
}

// A local TCP port on which nothing answers: bound, so no one else takes it, and either
// closed to connections or accepting them without ever speaking.
class SilentPort {
public:
    explicit SilentPort(bool listening) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        if (listening)
            ::listen(m_socket, 4);
    }
    ~SilentPort() { ::close(m_socket); }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace

class TestPostgresLookup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void masking_data();
    void masking();
    void upperBound_data();
    void upperBound();
    void sameAsSqlite_data();
    void sameAsSqlite();
    void lookupCaseTable_data();
    void lookupCaseTable();
    void valuesLikeSqlite();
    void indexUsed_data();
    void indexUsed();
    void namesAndFields();
    void neverWrites();
    void failures_data();
    void failures();
    void unansweringServerGivesUp();
    void statementTimeout_data();
    void statementTimeout();
    void lockedTableEnds_data();
    void lockedTableEnds();

private:
    TestDir m_dir;
    std::unique_ptr<PostgresServer> m_server;
};

void TestPostgresLookup::initTestCase() {
    m_server = std::make_unique<PostgresServer>();
    QVERIFY2(m_server->isValid(), qPrintable(m_server->error()));
    QVERIFY2(m_server->exec(makePostgresTables()), qPrintable(m_server->error()));
    QVERIFY2(m_server->exec(QStringLiteral(
                 "CREATE TABLE empty_table (\"Name\" text); CREATE TABLE locked (name text); "
                 "CREATE TABLE kinds (\"Name\" text, "
                 "small smallint, big bigint, real4 real, money numeric, whole numeric, flag "
                 "boolean, bytes bytea, day date, code char(4), nothing integer);"
                 "INSERT INTO kinds VALUES ('k', 7, 9007199254740993, 1.5, 12.50, 42, true, "
                 "'\\x00ff41', '2024-01-05', 'ab', NULL);")),
             qPrintable(m_server->error()));
    makeSqliteTable(m_dir.filePath(QStringLiteral("lookup.db")));
    // The values of the look-up cases every engine answers, without and with an index.
    QString cases;
    for (const char* table : {"lookup_cases", "lookup_cases_indexed"}) {
        cases += QStringLiteral("CREATE TABLE %1 (\"Name\" text);").arg(QLatin1String(table));
        for (const QString& value : LookupCases::LookupValues())
            cases += QStringLiteral("INSERT INTO %1 VALUES (%2);")
                         .arg(QLatin1String(table), sqlLiteral(value));
    }
    cases += QStringLiteral("CREATE INDEX ON lookup_cases_indexed (\"Name\" text_pattern_ops);");
    QVERIFY2(m_server->exec(cases), qPrintable(m_server->error()));
}

void TestPostgresLookup::masking_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("masked");
    QTest::addColumn<QStringList>("secrets"); // never in a masked message
    QTest::newRow("keyword: plain")
        << "host=db password=Sekr3t user=ann"
        << "host=db password=******** user=ann" << QStringList{"Sekr3t"};
    QTest::newRow("keyword: quoted with blanks and escapes")
        << "host=db password = 'se cr\\'et' user=ann"
        << "host=db password = ******** user=ann" << QStringList{"se cr'et"};
    QTest::newRow("keyword: backslash unquoted")
        << "password=a\\ b dbname=x"
        << "password=******** dbname=x" << QStringList{"a b"};
    QTest::newRow("keyword: twice")
        << "password=one host=h password=two"
        << "password=******** host=h password=********" << QStringList{"one", "two"};
    QTest::newRow("keyword: none") << "host=db user=ann dbname=office"
                                   << "host=db user=ann dbname=office" << QStringList{};
    // A string libpq cannot read is not shown at all.
    QTest::newRow("keyword: malformed after")
        << "password=Sekr3t host" << ConnectionPassword::Hidden << QStringList{"Sekr3t"};
    QTest::newRow("uri: user and password")
        << "postgresql://ann:s3cr%40t@db.example/office"
        << "postgresql://ann:********@db.example/office" << QStringList{"s3cr@t", "s3cr%40t"};
    QTest::newRow("uri: query parameter")
        << "postgres://ann@db/office?sslmode=require&password=xyz9&application_name=a"
        << "postgres://ann@db/office?sslmode=require&password=********&application_name=a"
        << QStringList{"xyz9"};
    QTest::newRow("uri: several hosts")
        << "postgresql://ann:pw42@h1,h2:5433/db?connect_timeout=3"
        << "postgresql://ann:********@h1,h2:5433/db?connect_timeout=3" << QStringList{"pw42"};
    QTest::newRow("uri: at sign after the path is no password")
        << "postgresql://db/office?user=a:b@c"
        << "postgresql://db/office?user=a:b@c" << QStringList{};
    QTest::newRow("uri: none") << "postgresql://ann@db/office"
                               << "postgresql://ann@db/office" << QStringList{};
}

void TestPostgresLookup::masking() {
    QFETCH(QString, connection);
    QFETCH(QString, masked);
    QFETCH(QStringList, secrets);
    const ConnectionPassword password(connection);
    QCOMPARE(password.masked(), masked);
    QCOMPARE(password.present(), !secrets.isEmpty());
    // A message quoting the string, or libpq's wording of a password as it read it.
    QString message = QStringLiteral("failed for '%1':").arg(connection);
    for (const QString& secret : secrets)
        message += QStringLiteral(" \"%1\"").arg(secret);
    const QString shown = password.maskIn(message);
    QVERIFY2(shown.contains(masked), qPrintable(shown));
    for (const QString& secret : secrets)
        QVERIFY2(!shown.contains(secret), qPrintable(shown));
}

void TestPostgresLookup::upperBound_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("bound");
    QTest::newRow("letter") << "Sm"
                            << "Sn";
    QTest::newRow("comma") << ",,"
                           << ",-";
    QTest::newRow("before the surrogates") << QString(QChar(0xD7FF)) << QString(QChar(0xE000));
    QTest::newRow("last character carried") << QStringLiteral("a\U0010FFFF") << "b";
    QTest::newRow("nothing above") << QStringLiteral("\U0010FFFF") << "";
}

void TestPostgresLookup::upperBound() {
    QFETCH(QString, prefix);
    QFETCH(QString, bound);
    QCOMPARE(PostgresSearch::upperBound(prefix), bound);
}

void TestPostgresLookup::sameAsSqlite_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // The searched field of the rows found, for a search of "Last Name" (in search order).
    QTest::addColumn<QStringList>("expected");
    const QStringList everyValue = [] {
        QStringList names;
        for (const QString& name : Names) {
            if (!name.isNull())
                names.append(name);
        }
        return names;
    }();
    struct Case {
        const char* name;
        QString text;
        QStringList expected;
    };
    const QList<Case> cases{
        {"case ignored, comma admitted",
         "smi",
         {"Smith", "SMITHERS", ",mith", QStringLiteral("smi\U0001F600")}},
        {"upper text", "SMITHE", {"SMITHERS"}},
        {"longer than every value", "Smithersons", {}},
        {"single quote", "o'", {"O'Brien", "o'connor"}},
        {"statement text", "'; DROP TABLE people; --", {}},
        {"star literal", "a*", {"a*b"}},
        {"question mark literal", "a?", {"a?c"}},
        {"dash literal", "a-", {"a-b"}},
        {"underscore literal", "a_", {"a_b"}},
        {"percent literal", "a%", {"a%b"}},
        {"open bracket literal", "[x", {"[x]"}},
        {"close bracket literal", "]y", {"]y"}},
        {"caret literal", "^z", {"^z"}},
        {"leading dash", "-w", {"-w"}},
        {"backslash literal", "\\", {",mith", "\\v"}},
        {"leading blanks kept", "  l", {"  lead"}},
        {"non-ASCII case", QStringLiteral("ärg"), {QStringLiteral("Ärger")}},
        {"UTF-8 value", QStringLiteral("öl"), {QStringLiteral("Ölberg")}},
        {"title-case letter", QStringLiteral("ǅ"), {",mith", QStringLiteral("ǅemal")}},
        {"beyond the basic plane",
         QStringLiteral("smi\U0001F600"),
         {QStringLiteral("smi\U0001F600")}},
        {"last character of Unicode",
         QStringLiteral("zz\U0010FFFF"),
         {QStringLiteral("zz\U0010FFFF")}},
        {"comma itself", ",m", {",mith"}},
        {"empty text: every value", "", everyValue},
    };
    for (const QString& table : Tables) {
        for (const Case& row : cases)
            QTest::addRow("%s: %s", qPrintable(table), row.name)
                << table << "last name" << row.text << row.expected;
    }
    // A field of another type is searched as its text; the rows are those SQLite finds.
    QTest::addRow("integer field") << "people"
                                   << "AGE"
                                   << "3" << QStringList{};
    QTest::addRow("integer field, prefix") << "people"
                                           << "age"
                                           << "2" << QStringList{};
    QTest::addRow("real field, prefix") << "people_pattern"
                                        << "Rate"
                                        << "1" << QStringList{};
}

void TestPostgresLookup::sameAsSqlite() {
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    Database sqlite;
    sqlite.openExternal(m_dir.filePath(QStringLiteral("lookup.db")), QStringLiteral(";"));
    Database postgres;
    postgres.openExternal(m_server->connectionString(), Postgres);
    const auto fromSqlite = sqlite.searchPrefix(QStringLiteral("People"), field, text);
    const auto fromPostgres = postgres.searchPrefix(table, field, text);
    QCOMPARE(fromPostgres->recordCount(), fromSqlite->recordCount());
    const QList<QList<QVariant>> rows = rowsOf(*fromPostgres);
    QCOMPARE(rows, rowsOf(*fromSqlite));
    if (field.compare(QLatin1String("last name"), Qt::CaseInsensitive) == 0) {
        QStringList names;
        for (const QList<QVariant>& row : rows)
            names.append(row[0].toString());
        QCOMPARE(names, LookupCases::InSearchOrder(expected));
    }
    for (int i = 0; i < fromPostgres->fieldCount(); ++i)
        QCOMPARE(fromPostgres->fieldName(i), fromSqlite->fieldName(i));
}

void TestPostgresLookup::lookupCaseTable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    for (const char* table : {"lookup_cases", "lookup_cases_indexed"}) {
        for (const LookupCases::LookupCase& row : LookupCases::LookupCaseTable())
            QTest::newRow(QByteArray(table).append(": ").append(row.name).constData())
                << table << row.text << row.expected;
    }
}

// The table of look-up cases the SQLite and dBASE engines answer, with the same rows.
void TestPostgresLookup::lookupCaseTable() {
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    Database db;
    db.openExternal(m_server->connectionString(), Postgres);
    const auto rs = db.searchPrefix(table, QStringLiteral("name"), text);
    QStringList found;
    for (const QList<QVariant>& row : rowsOf(*rs))
        found.append(row[0].toString());
    QCOMPARE(found, expected);
    QCOMPARE(rs->recordCount(), int(expected.size()));
}

void TestPostgresLookup::valuesLikeSqlite() {
    Database db;
    db.openExternal(m_server->connectionString(), Postgres);
    const auto rs =
        db.searchPrefix(QStringLiteral("KINDS"), QStringLiteral("name"), QStringLiteral("K"));
    QCOMPARE(rs->recordCount(), 1);
    QCOMPARE(rs->field(QStringLiteral("small")), QVariant(qlonglong(7)));
    QCOMPARE(rs->field(QStringLiteral("big")), QVariant(qlonglong(9007199254740993)));
    QCOMPARE(rs->field(QStringLiteral("real4")), QVariant(1.5));
    QCOMPARE(rs->field(QStringLiteral("money")), QVariant(12.5));
    QCOMPARE(rs->text(QStringLiteral("money")), QStringLiteral("12.5"));
    QCOMPARE(rs->field(QStringLiteral("whole")), QVariant(qlonglong(42)));
    QCOMPARE(rs->field(QStringLiteral("flag")), QVariant(qlonglong(1)));
    QCOMPARE(rs->field(QStringLiteral("bytes")), QVariant(QByteArray("\x00\xff"
                                                                     "A",
                                                                     3)));
    QCOMPARE(rs->field(QStringLiteral("day")), QVariant(QStringLiteral("2024-01-05")));
    QCOMPARE(rs->field(QStringLiteral("code")), QVariant(QStringLiteral("ab  ")));
    QVERIFY(rs->field(QStringLiteral("nothing")).isNull());
    QCOMPARE(rs->text(QStringLiteral("nothing")), QString());
    // A boolean field is searched as it reads.
    QCOMPARE(db.searchPrefix(QStringLiteral("kinds"), QStringLiteral("flag"), QStringLiteral("1"))
                 ->recordCount(),
             1);
    QCOMPARE(db.searchPrefix(QStringLiteral("kinds"), QStringLiteral("flag"), QStringLiteral("t"))
                 ->recordCount(),
             0);
}

void TestPostgresLookup::indexUsed_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("indexed");
    for (const char* text : {"smi", "s", "smithers"}) {
        QTest::addRow("no index: %s", text) << "people" << text << false;
        QTest::addRow("text_pattern_ops: %s", text) << "people_pattern" << text << true;
        QTest::addRow("collation C: %s", text) << "people_c" << text << true;
        QTest::addRow("database's C.UTF-8: %s", text) << "people_default" << text << true;
        QTest::addRow("ICU collation: %s", text) << "people_icu" << text << false;
    }
}

void TestPostgresLookup::indexUsed() {
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(bool, indexed);
    // The plan the server makes of the very statement and parameters of the look-up, with
    // scans of the whole table priced out wherever anything else can answer.
    auto db = PostgresDatabase::open(m_server->connectionString());
    const PostgresSearch search = db->search(table, QStringLiteral("Last Name"), text);
    db->run("SET enable_seqscan = off");
    const auto plan = db->run("EXPLAIN " + search.sql(), search.parameters());
    QString lines;
    for (int row = 0; row < PQntuples(plan.get()); ++row)
        lines += QString::fromUtf8(PQgetvalue(plan.get(), row, 0)) + QLatin1Char('\n');
    QVERIFY2(lines.contains(QLatin1String("Index")) == indexed, qPrintable(lines));
}

void TestPostgresLookup::namesAndFields() {
    QVERIFY(m_server->exec(QStringLiteral("CREATE VIEW \"Client View\" AS SELECT * FROM people; "
                                          "CREATE SCHEMA hidden; CREATE TABLE hidden.t (a int)")));
    Database db;
    db.openExternal(m_server->connectionString(), Postgres);
    QCOMPARE(db.tableNames(),
             (QStringList{"Client View", "empty_table", "kinds", "locked", "lookup_cases",
                          "lookup_cases_indexed", "people", "people_c", "people_default",
                          "people_icu", "people_pattern", "people_reversed"}));
    QCOMPARE(db.fieldNames(QStringLiteral("client view")),
             (QStringList{"Last Name", "City", "Age", "Rate", "Member"}));
    QCOMPARE(db.searchPrefix(QStringLiteral("Client View"), QStringLiteral("Last Name"),
                             QStringLiteral("jo"))
                 ->text(QStringLiteral("City")),
             QStringLiteral("Town"));
    const auto table = db.openTable(QStringLiteral("People"));
    QCOMPARE(table->recordCount() > 0, true);
    QCOMPARE(errorOf([&] { table->edit(); }), ErrorNumber::NotUpdatable);
    QCOMPARE(errorOf([&] { db.execute(QStringLiteral("DELETE FROM people")); }),
             ScvError::readOnly().number());
    QVERIFY(
        m_server->exec(QStringLiteral("DROP VIEW \"Client View\"; DROP SCHEMA hidden CASCADE")));
}

void TestPostgresLookup::neverWrites() {
    // A view whose rows write as they are read: the look-up's transaction refuses it.
    QVERIFY(m_server->exec(QStringLiteral(
        "CREATE TABLE reads (n int); CREATE FUNCTION noted(t text) RETURNS text LANGUAGE sql "
        "VOLATILE AS 'INSERT INTO reads VALUES (1); SELECT t'; "
        "CREATE VIEW noting AS SELECT noted(\"Last Name\") AS name FROM people")));
    Database db;
    db.openExternal(m_server->connectionString(), Postgres);
    try {
        db.searchPrefix(QStringLiteral("noting"), QStringLiteral("name"), QStringLiteral("s"));
        QFAIL("the look-up wrote");
    } catch (const ScvError& error) {
        QCOMPARE(error.number(), ErrorNumber::NotUpdatable);
        QVERIFY2(error.description().contains(
                     QLatin1String("cannot execute INSERT in a read-only transaction")),
                 qPrintable(error.description()));
    }
    QCOMPARE(m_server->query(QStringLiteral("SELECT count(*) FROM reads")),
             QStringList{QStringLiteral("0")});
}

void TestPostgresLookup::failures_data() {
    QTest::addColumn<QString>("connection");   // %S socket, %P port, %U user, %D database
    QTest::addColumn<QString>("passwordFile"); // "right", "wrong"
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("described"); // part of the server's own description

    const QString keywords = QStringLiteral("host=%S port=%P user=%U dbname=%D");
    const QString uri = QStringLiteral("postgresql://%U@%2F%S:%P/%D");
    QTest::newRow("closed port") << "host=127.0.0.1 port=%C user=%U dbname=%D password=Sekr3t"
                                 << "right"
                                 << "people"
                                 << "Last Name" << ErrorNumber::CannotOpenDatabase
                                 << "Connection refused";
    QTest::newRow("wrong password in the password file")
        << keywords << "wrong"
        << "people"
        << "Last Name" << ErrorNumber::CannotOpenDatabase
        << "password authentication failed for user \"scv\"";
    QTest::newRow("wrong password in the string, key=value")
        << keywords + QStringLiteral(" password='Wr0ng pass'") << "right"
        << "people"
        << "Last Name" << ErrorNumber::CannotOpenDatabase
        << "password authentication failed for user \"scv\"";
    QTest::newRow("wrong password in the string, URI")
        << "postgresql://%U:Wr0ng%40pass@%2F%S:%P/%D"
        << "right"
        << "people"
        << "Last Name" << ErrorNumber::CannotOpenDatabase
        << "password authentication failed for user \"scv\"";
    QTest::newRow("no such database")
        << uri + QStringLiteral("x?password=%W") << "right"
        << "people"
        << "Last Name" << ErrorNumber::CannotOpenDatabase << "database \"lookupx\" does not exist";
    QTest::newRow("missing table")
        << keywords + QStringLiteral(" password=%W") << "right"
        << "Persons"
        << "Last Name" << ErrorNumber::CannotFindTable << "relation \"Persons\" does not exist";
    QTest::newRow("missing field")
        << uri + QStringLiteral("?password=%W") << "right"
        << "people"
        << "Town" << ErrorNumber::ItemNotFound << "column \"Town\" does not exist";
    QTest::newRow("quote in a field name") << keywords << "right"
                                           << "people"
                                           << "City\" OR 1 --" << ErrorNumber::ItemNotFound
                                           << "column \"City\" OR 1 --\" does not exist";
    QTest::newRow("broken connection string")
        << "host=%S password='Sekr3t"
        << "right"
        << "people"
        << "Last Name" << ErrorNumber::CannotOpenDatabase << "the connection string cannot be read";
    QTest::newRow("0-row table") << keywords + QStringLiteral(" password=%W") << "right"
                                 << "EMPTY_TABLE"
                                 << "name" << 0 << "";
}

void TestPostgresLookup::failures() {
    QFETCH(QString, connection);
    QFETCH(QString, passwordFile);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, number);
    QFETCH(QString, described);
    const SilentPort closed(false);
    const QString socketUri =
        QString::fromLatin1(QUrl::toPercentEncoding(m_server->socketDirectory()));
    connection.replace(QLatin1String("%2F%S"), socketUri)
        .replace(QLatin1String("%S"), m_server->socketDirectory())
        .replace(QLatin1String("%P"), m_server->port())
        .replace(QLatin1String("%C"), QString::number(closed.port()))
        .replace(QLatin1String("%U"), m_server->user())
        .replace(QLatin1String("%D"), m_server->database())
        .replace(QLatin1String("%W"), m_server->password());
    m_server->writePasswordFile(passwordFile == QLatin1String("right") ? m_server->password()
                                                                       : QStringLiteral("nope"));
    const ConnectionPassword password(connection);
    Database db;
    try {
        db.openExternal(connection, Postgres);
        const auto rs = db.searchPrefix(table, field, QStringLiteral("s"));
        m_server->writePasswordFile(m_server->password());
        QCOMPARE(number, 0);
        QVERIFY(rs->bof());
        QVERIFY(rs->eof());
        QCOMPARE(rs->recordCount(), 0);
        QCOMPARE(errorOf([&] { rs->moveFirst(); }), ErrorNumber::NoCurrentRecord);
        return;
    } catch (const ScvError& error) {
        m_server->writePasswordFile(m_server->password());
        const QString text = errorMessage(QStringLiteral("Error loading database: "), error);
        QCOMPARE(error.number(), number);
        QVERIFY2(text.contains(described), qPrintable(text));
        // The string is named, and any password in it is masked.
        QVERIFY2(text.contains(password.masked()), qPrintable(text));
        for (const QString& secret :
             {QStringLiteral("Sekr3t"), QStringLiteral("Wr0ng"), m_server->password()})
            QVERIFY2(!text.contains(secret), qPrintable(text));
    }
}

void TestPostgresLookup::unansweringServerGivesUp() {
    // A server that takes the connection and never answers, and a string that asks to wait
    // for ever: the store still gives up after its own timeout.
    const SilentPort silent(true);
    Database db;
    try {
        db.openExternal(QStringLiteral("host=127.0.0.1 port=%1 dbname=x connect_timeout=0 "
                                       "password=Sekr3t")
                            .arg(silent.port()),
                        Postgres);
        QFAIL("connected to a server that never answers");
    } catch (const ScvError& error) {
        QCOMPARE(error.number(), ErrorNumber::CannotOpenDatabase);
        QVERIFY2(error.description().contains(QLatin1String("timeout")),
                 qPrintable(error.description()));
        QVERIFY2(!error.description().contains(QLatin1String("Sekr3t")),
                 qPrintable(error.description()));
    }
}

void TestPostgresLookup::statementTimeout_data() {
    QTest::addColumn<QString>("options"); // added to the connection string
    QTest::addColumn<QString>("setting"); // of the database, "" none
    QTest::addColumn<QString>("timeout"); // in the session
    QTest::newRow("nothing said: the store's own limit") << ""
                                                         << ""
                                                         << "30s";
    QTest::newRow("the string's options say how long") << " options='-c statement_timeout=5s'"
                                                       << ""
                                                       << "5s";
    QTest::newRow("the string's options turn it off") << " options='-c statement_timeout=0'"
                                                      << ""
                                                      << "0";
    QTest::newRow("the database's own setting") << ""
                                                << "7s"
                                                << "7s";
    QTest::newRow("the string's options over the database's")
        << " options='-c statement_timeout=4s'"
        << "7s"
        << "4s";
}

void TestPostgresLookup::statementTimeout() {
    QFETCH(QString, options);
    QFETCH(QString, setting);
    QFETCH(QString, timeout);
    const QString database = QStringLiteral("\"%1\"").arg(m_server->database());
    if (!setting.isEmpty())
        QVERIFY2(m_server->exec(QStringLiteral("ALTER DATABASE %1 SET statement_timeout = '%2'")
                                    .arg(database, setting)),
                 qPrintable(m_server->error()));
    QString shown;
    {
        const auto db = PostgresDatabase::open(m_server->connectionString() + options);
        const PostgresDatabase::Result result = db->run("SHOW statement_timeout");
        shown = QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
    }
    QVERIFY2(
        m_server->exec(QStringLiteral("ALTER DATABASE %1 RESET statement_timeout").arg(database)),
        qPrintable(m_server->error()));
    QCOMPARE(shown, timeout);
}

void TestPostgresLookup::lockedTableEnds_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("cancel"); // "before", "waiting" or "" (never)
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("described");
    QTest::newRow("the time limit ends the wait")
        << " options='-c statement_timeout=1s'"
        << "" << ErrorNumber::ServerCallFailed << "canceling statement due to statement timeout";
    QTest::newRow("a cancel while waiting")
        << ""
        << "waiting" << ErrorNumber::OperationCancelled << "The search was cancelled";
    QTest::newRow("a cancel before the search")
        << ""
        << "before" << ErrorNumber::OperationCancelled << "The search was cancelled";
}

// A table another session holds locked: the search waits until the time limit or a cancel
// ends it, and says which.
void TestPostgresLookup::lockedTableEnds() {
    QFETCH(QString, options);
    QFETCH(QString, cancel);
    QFETCH(int, number);
    QFETCH(QString, described);
    PostgresServer& server = *m_server;
    QVERIFY2(server.exec(QStringLiteral("BEGIN; LOCK TABLE locked IN ACCESS EXCLUSIVE MODE;")),
             qPrintable(server.error()));
    const auto flag = std::make_shared<CancelFlag>();
    if (cancel == QLatin1String("before"))
        flag->request();
    // Cancels once the server shows the search waiting for the lock.
    std::thread canceller([&] {
        if (cancel != QLatin1String("waiting"))
            return;
        for (int tries = 0; tries < 600; ++tries) {
            if (server
                    .query(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_locks "
                                          "WHERE NOT granted"))
                    .value(0) != QLatin1String("0"))
                break;
            QThread::msleep(50);
        }
        flag->request();
    });
    int caught = 0;
    QString description;
    try {
        Database db;
        db.openExternal(server.connectionString() + options, Postgres, flag);
        db.searchPrefix(QStringLiteral("locked"), QStringLiteral("name"), QStringLiteral("s"));
    } catch (const ScvError& error) {
        caught = error.number();
        description = error.description();
    }
    canceller.join();
    QVERIFY2(server.exec(QStringLiteral("COMMIT")), qPrintable(server.error()));
    QCOMPARE(caught, number);
    QVERIFY2(description.contains(described), qPrintable(description));
    // The string is named, so the user knows which server.
    QVERIFY2(description.contains(QLatin1String("look-up server")), qPrintable(description));
}

QTEST_GUILESS_MAIN(TestPostgresLookup)
#include "tst_PostgresLookup.moc"
