// The look-up search: the same matches from a SQLite table and from a dBASE table written
// here with shapelib, the user's text always taken literally, and damaged dBASE files.
#include "ErrorOf.h"
#include "LookupCases.h"
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/store/PrefixPattern.h"
#include "shared/store/RecordStore.h"

#include <QFile>
#include <QTest>
#include <shapefil.h>
#include <sqlite3.h>

using namespace scv;

namespace {

// The names of the sample table, in table order: the values every engine is searched in. The
// last name is written as Windows-1252 to the dBASE table.
const QStringList Names = LookupCases::LookupValues();

// Builds the SQLite side of the sample: table People, whose bracketed column name holds a blank.
// It gets one row per entry of Names in the same order, with City always 'Town' and Age 20 plus
// the row's index, so row 0 has age 20 and row 3 has age 23. The dBASE table gets the same ages,
// which dbaseFields uses to check where the cursor stands.
void makeSqliteTable(const QString& path) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "CREATE TABLE People ([Last Name] TEXT, City TEXT, Age INTEGER)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // One prepared insert is reused for every name. ?1 is the name, ?2 is the age, and the City
    // literal is part of the statement itself.
    sqlite3_prepare_v2(db, "INSERT INTO People VALUES (?1, 'Town', ?2)", -1, &insert, nullptr);
    for (int i = 0; i < Names.size(); ++i) {
        const QByteArray name = Names[i].toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time. That is needed because name
        // is destroyed at the end of each loop pass, before the statement is stepped again.
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, 20 + i);
        QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
        // Reset returns the statement to its start so the next pass can step it again; both
        // parameters are bound anew on each pass.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// Writes People.DBF (upper-case extension) with one deleted record before the names.
void makeDbaseTable(const QString& directory) {
    // shapelib names the file "People.dbf"; it is renamed afterwards.
    const QByteArray path = QFile::encodeName(directory + QStringLiteral("People.dbf"));
    // DBFAddField returns the new field's index, so these compares pin LASTNAME, CITY and AGE to
    // positions 0, 1 and 2. dbaseFields relies on this for fieldName(0). LASTNAME is 20 characters
    // wide, CITY 10, and AGE an integer of 3 digits.
    DBFHandle dbf = DBFCreate(path.constData());
    QVERIFY(dbf);
    QCOMPARE(DBFAddField(dbf, "LASTNAME", FTString, 20, 0), 0);
    QCOMPARE(DBFAddField(dbf, "CITY", FTString, 10, 0), 1);
    QCOMPARE(DBFAddField(dbf, "AGE", FTInteger, 3, 0), 2);
    // Record 0 is written whole and then marked deleted. Its name begins with 'Smithy', so the
    // 'deleted record' row of searchMatchingNothing finds nothing only if the search skips deleted
    // records. dbaseFields likewise expects recordCount to leave it out.
    int record = 0;
    DBFWriteStringAttribute(dbf, record, 0, "Smithy deleted");
    DBFWriteStringAttribute(dbf, record, 1, "Town");
    DBFWriteIntegerAttribute(dbf, record, 2, 99);
    DBFMarkRecordDeleted(dbf, record, 1);
    // The live records follow at 1 to Names.size(), in Names order, with the same ages as the
    // SQLite rows.
    for (int i = 0; i < Names.size(); ++i) {
        ++record;
        // Every name but the last is written as its UTF-8 bytes; the last is the raw byte string
        // shown. Reading it back as the last entry of Names, in sameValuesOnBoth and dbaseFields,
        // therefore depends on the dBASE reader decoding that byte.
        const QByteArray name = i == Names.size() - 1 ? QByteArray("\xC4rger") : Names[i].toUtf8();
        DBFWriteStringAttribute(dbf, record, 0, name.constData());
        DBFWriteStringAttribute(dbf, record, 1, "Town");
        DBFWriteIntegerAttribute(dbf, record, 2, 20 + i);
    }
    // Closing flushes the table before the rename. Afterwards only People.DBF exists, so the dBASE
    // side must find the table under its upper-case extension while the tests name it People,
    // people or PEOPLE.
    DBFClose(dbf);
    QVERIFY(QFile::rename(directory + QStringLiteral("People.dbf"),
                          directory + QStringLiteral("People.DBF")));
}

} // namespace

class TestPrefixSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void globPattern_data();
    void globPattern();
    void search_data();
    void search();
    void searchMatchingNothing_data();
    void searchMatchingNothing();
    void searchResultIsReadOnly();
    void dbaseFields();
    void sameValuesOnBoth();
    void nullNeverMatches();
    void badLookups_data();
    void badLookups();
    void damagedDbase_data();
    void damagedDbase();

private:
    // The directory built once by initTestCase, holding lookup.db and dbase/People.DBF. Every test
    // without a TestDir of its own reads from it.
    TestDir m_dir;
};

void TestPrefixSearch::initTestCase() {
    makeSqliteTable(m_dir.filePath(QStringLiteral("lookup.db")));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("dbase"))));
    // The trailing slash is needed: makeDbaseTable appends the file name to the directory string
    // without adding a separator.
    makeDbaseTable(m_dir.filePath(QStringLiteral("dbase/")));
}

// Each character of the text becomes one bracket class holding a comma and the character, with
// both cases for a letter, and a final star matches the rest. So 'smi' gives [,Ss][,Mm][,Ii]*, and
// the empty text gives *, which matches every value. The other rows pin where characters that are
// special inside a class go: ] right after the opening bracket, ^ never first, - last. They also
// check that [, * and ? stay literal inside their own class, so the user's text never acts as a
// pattern.
void TestPrefixSearch::globPattern_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("glob");
    QTest::newRow("letters") << "smi"
                             << "[,Ss][,Mm][,Ii]*";
    QTest::newRow("empty") << ""
                           << "*";
    QTest::newRow("close bracket first") << "]"
                                         << "[],]*";
    QTest::newRow("caret not first") << "^"
                                     << "[,^]*";
    QTest::newRow("dash last") << "-"
                               << "[,-]*";
    QTest::newRow("open bracket, star, query") << "[*?"
                                               << "[,[][,*][,?]*";
    QTest::newRow("quote") << "'"
                           << "[,']*";
}

void TestPrefixSearch::globPattern() {
    QFETCH(QString, text);
    QFETCH(QString, glob);
    QCOMPARE(PrefixPattern(text).glob(), glob);
}

// Every case of LookupCases is added once per engine, named 'sqlite: …' or 'dbase: …', so both
// engines must return the same names for the same text. ';' is the connect string for a SQLite
// file, and 'DBASE IV;' is the one for a directory of dBASE tables.
void TestPrefixSearch::search_data() {
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // matched names in table order

    // One table of cases, the same rows expected from every engine.
    for (const QString& connect : {QStringLiteral(";"), QStringLiteral("DBASE IV;")}) {
        const char* engine = connect == QLatin1String(";") ? "sqlite" : "dbase";
        for (const LookupCases::LookupCase& row : LookupCases::LookupCaseTable())
            QTest::addRow("%s: %s", engine, row.name) << connect << row.text << row.expected;
    }
}

void TestPrefixSearch::search() {
    QFETCH(QString, connect);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const bool dbase = connect != QLatin1String(";");
    Database db;
    // A dBASE connection opens the directory, a SQLite one the file. The table and field are named
    // in lower case here, though they are stored as People, Last Name and LASTNAME, so the search
    // must match names without regard to case.
    db.openExternal(m_dir.filePath(dbase ? QStringLiteral("dbase/") : QStringLiteral("lookup.db")),
                    connect);
    auto rs =
        db.searchPrefix(QStringLiteral("people"),
                        dbase ? QStringLiteral("lastname") : QStringLiteral("last name"), text);
    QStringList found;
    // The cursor visits the last row and returns to the first before reading, as nullNeverMatches
    // does before counting. The guard is needed because moveFirst on an empty result throws
    // NoCurrentRecord, as searchMatchingNothing checks.
    if (!rs->eof()) {
        rs->moveLast();
        rs->moveFirst();
    }
    for (; !rs->eof(); rs->moveNext())
        found.append(rs->text(dbase ? QStringLiteral("LASTNAME") : QStringLiteral("Last Name")));
    QCOMPARE(found, expected);
    QCOMPARE(rs->recordCount(), int(expected.size()));
}

// Texts that must find nothing on either engine: one matching no value, one longer than every
// value, and one that would end a quoted SQL string. The fourth is 'smithy', whose only match is
// the deleted dBASE record.
void TestPrefixSearch::searchMatchingNothing_data() {
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("text");
    for (const char* connect : {";", "DBASE IV;"}) {
        QTest::addRow("%s no such name", connect) << connect << "zzz";
        QTest::addRow("%s longer than every value", connect) << connect << "Smithersons";
        QTest::addRow("%s statement text", connect) << connect << "'; DROP TABLE People; --";
        QTest::addRow("%s deleted record", connect) << connect << "smithy";
    }
}

void TestPrefixSearch::searchMatchingNothing() {
    QFETCH(QString, connect);
    QFETCH(QString, text);
    const bool dbase = connect != QLatin1String(";");
    Database db;
    db.openExternal(m_dir.filePath(dbase ? QStringLiteral("dbase/") : QStringLiteral("lookup.db")),
                    connect);
    auto rs =
        db.searchPrefix(QStringLiteral("People"),
                        dbase ? QStringLiteral("LASTNAME") : QStringLiteral("Last Name"), text);
    // An empty result stands at both BOF and EOF with a count of 0, and a move on it throws.
    QVERIFY(rs->bof());
    QVERIFY(rs->eof());
    QCOMPARE(rs->recordCount(), 0);
    QCOMPARE(errorOf([&] { rs->moveFirst(); }), ErrorNumber::NoCurrentRecord);
    // The table still holds every row after the statement-text search, so that text was matched as
    // a value and not run.
    QCOMPARE(db.openTable(QStringLiteral("People"))->recordCount(), int(Names.size()));
}

// Even in a database opened with open() on a file its owner may write, the search result refuses
// edits with NotUpdatable. The permissions make the copy owner-writable, so the refusal can come
// only from the result itself. The City read shows that 'j' matched a row, so edit has a current
// record to refuse.
void TestPrefixSearch::searchResultIsReadOnly() {
    TestDir dir;
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("lookup.db")),
                        dir.filePath(QStringLiteral("own.db"))));
    QFile::setPermissions(dir.filePath(QStringLiteral("own.db")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Database db;
    db.open(dir.filePath(QStringLiteral("own.db"))); // even in a writable database
    auto rs =
        db.searchPrefix(QStringLiteral("People"), QStringLiteral("Last Name"), QStringLiteral("j"));
    QCOMPARE(rs->text(QStringLiteral("City")), QStringLiteral("Town"));
    QCOMPARE(errorOf([&] { rs->edit(); }), ErrorNumber::NotUpdatable);
}

void TestPrefixSearch::dbaseFields() {
    Database db;
    db.openExternal(m_dir.filePath(QStringLiteral("dbase/")), QStringLiteral("DBASE IV;"));
    // The table is listed under the file's base name, without its extension, though it is opened
    // below as PEOPLE.
    QCOMPARE(db.tableNames(), QStringList{QStringLiteral("People")});
    auto rs = db.openTable(QStringLiteral("PEOPLE"));
    QCOMPARE(rs->fieldCount(), 3);
    QCOMPARE(rs->fieldName(0), QStringLiteral("LASTNAME"));
    // Field look-ups ignore case, and a dBASE integer field reads as a qlonglong. The value 20 is
    // the age of the first live record, since the deleted record 0 is skipped.
    QCOMPARE(rs->recordCount(), int(Names.size())); // the deleted record left out
    QCOMPARE(rs->field(QStringLiteral("age")), QVariant(qlonglong(20)));
    rs->moveLast();
    QCOMPARE(rs->text(QStringLiteral("lastname")), QStringLiteral("Ärger"));
    // A blank text field is the empty text, never null.
    const qsizetype empty = Names.indexOf(QStringLiteral(""));
    // Steps back from the last record to the one holding the empty name. If Names had six entries
    // with the empty one at index 3, the loop would run for i = 5 and 4: two moves back. Its age,
    // 20 plus that index, confirms the position.
    for (qsizetype i = Names.size() - 1; i > empty; --i)
        rs->movePrevious();
    QCOMPARE(rs->field(QStringLiteral("age")), QVariant(qlonglong(20 + empty)));
    QCOMPARE(rs->field(QStringLiteral("lastname")), QVariant(QStringLiteral("")));
    // The dBASE table accepts no new rows and has no index named PrimaryKey.
    QCOMPARE(errorOf([&] { rs->addNew(); }), ErrorNumber::NotUpdatable);
    QCOMPARE(errorOf([&] { rs->setIndex(QStringLiteral("PrimaryKey")); }), ErrorNumber::NotAnIndex);
}

void TestPrefixSearch::sameValuesOnBoth() {
    // Leading blanks, the empty text and the letters outside ASCII read alike from both.
    for (const QString& connect : {QStringLiteral(";"), QStringLiteral("DBASE IV;")}) {
        const bool dbase = connect != QLatin1String(";");
        Database db;
        db.openExternal(
            m_dir.filePath(dbase ? QStringLiteral("dbase/") : QStringLiteral("lookup.db")),
            connect);
        // openTable opens on the first row, so the loop reads every live row in table order. Each
        // value must be non-null and the whole list must equal Names, which covers the raw-byte
        // last name of the dBASE table.
        auto rs = db.openTable(QStringLiteral("People"));
        QStringList values;
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant value =
                rs->field(dbase ? QStringLiteral("LASTNAME") : QStringLiteral("Last Name"));
            QVERIFY(!value.isNull());
            values.append(value.toString());
        }
        QCOMPARE(values, Names);
    }
}

void TestPrefixSearch::nullNeverMatches() {
    // Only SQLite has a null text; the empty text finds every value but that one.
    TestDir dir;
    const QString path = dir.filePath(QStringLiteral("nulls.db"));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Three rows: a letter, a null and the empty text.
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TABLE T (Name TEXT); INSERT INTO T VALUES ('a'), (NULL), ('')",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    Database lookup;
    lookup.openExternal(path, QStringLiteral(";"));
    // A null QString as the search text finds 'a' and the empty value but not the null row, so the
    // count is 2.
    auto rs = lookup.searchPrefix(QStringLiteral("T"), QStringLiteral("Name"), QString());
    rs->moveLast();
    QCOMPARE(rs->recordCount(), 2);
}

// Paths are relative to m_dir, and each case names the first thing that is missing: the file or
// directory, the table, or the field. The field name holding a double quote and SQL text is
// reported as ItemNotFound, like any field that does not exist.
void TestPrefixSearch::badLookups_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("connect");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");
    QTest::newRow("sqlite: missing file") << "none.db"
                                          << ";"
                                          << "People"
                                          << "City" << ErrorNumber::CouldNotFindFile;
    QTest::newRow("sqlite: missing table") << "lookup.db"
                                           << ";"
                                           << "Persons"
                                           << "City" << ErrorNumber::CannotFindTable;
    QTest::newRow("sqlite: missing field") << "lookup.db"
                                           << ";"
                                           << "People"
                                           << "Town" << ErrorNumber::ItemNotFound;
    QTest::newRow("sqlite: quote in field name") << "lookup.db"
                                                 << ";"
                                                 << "People"
                                                 << "City\" OR 1 --" << ErrorNumber::ItemNotFound;
    QTest::newRow("dbase: missing directory") << "nodir/"
                                              << "DBASE IV;"
                                              << "People"
                                              << "CITY" << ErrorNumber::CouldNotFindFile;
    QTest::newRow("dbase: missing table") << "dbase/"
                                          << "DBASE IV;"
                                          << "Persons"
                                          << "CITY" << ErrorNumber::CannotFindTable;
    QTest::newRow("dbase: missing field") << "dbase/"
                                          << "DBASE IV;"
                                          << "People"
                                          << "TOWN" << ErrorNumber::ItemNotFound;
}

void TestPrefixSearch::badLookups() {
    QFETCH(QString, path);
    QFETCH(QString, connect);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, expected);
    Database db;
    // Opening and searching share one errorOf, so the expected number may come from either call.
    QCOMPARE(errorOf([&] {
                 db.openExternal(m_dir.filePath(path), connect);
                 db.searchPrefix(table, field, QStringLiteral("a"));
             }),
             expected);
}

// Four ways to damage People.DBF: the last 100 bytes cut off, only the first 40 bytes kept, 500
// bytes of one repeated value, and an empty file.
void TestPrefixSearch::damagedDbase_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated in the records") << "truncate";
    QTest::newRow("truncated in the header") << "header";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("empty") << "empty";
}

void TestPrefixSearch::damagedDbase() {
    QFETCH(QString, damage);
    TestDir dir;
    // Each case builds its own table, so the copy in m_dir stays whole for the other tests.
    makeDbaseTable(dir.path());
    const QByteArray whole = dir.read(QStringLiteral("People.DBF"));
    QByteArray bytes;
    // The 'empty' case matches no branch, so the default empty byte array is written.
    if (damage == QLatin1String("truncate"))
        bytes = whole.left(whole.size() - 100);
    else if (damage == QLatin1String("header"))
        bytes = whole.left(40);
    else if (damage == QLatin1String("garbage"))
        bytes = QByteArray(500, '\x7f');
    dir.write(QStringLiteral("People.DBF"), bytes);
    Database db;
    // Opening the directory is not wrapped in errorOf and must not throw. The damage shows only
    // when the table itself is opened or searched, and both give ExternalTableFormat.
    db.openExternal(dir.path(), QStringLiteral("DBASE IV;"));
    QCOMPARE(errorOf([&] { db.openTable(QStringLiteral("People")); }),
             ErrorNumber::ExternalTableFormat);
    QCOMPARE(errorOf([&] {
                 db.searchPrefix(QStringLiteral("People"), QStringLiteral("LASTNAME"),
                                 QStringLiteral("s"));
             }),
             ErrorNumber::ExternalTableFormat);
}

QTEST_GUILESS_MAIN(TestPrefixSearch)
#include "tst_PrefixSearch.moc"
