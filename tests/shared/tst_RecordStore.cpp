// The record store on SQLite: cursor moves, Seek, edits, fields, tables, stored queries and
// the failures of opening.
#include "ErrorOf.h"
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/store/CheckedBytes.h"
#include "shared/store/RecordStore.h"
#include "shared/store/WriteBatch.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace scv;

namespace {

// A copy of the blank template definition file whose Declarations holds the given variables
// in this table order.
QString declarationsWith(const TestDir& dir, const QStringList& variables) {
    // Builds a template definition file from a copy of new.mdb, with one Declarations row per
    // variable. Each row is added through addNew, setField and update, so every other field takes
    // what the store gives a new row. Variable is the table's key, and duplicates are refused, as
    // addNewKeepsCurrentRow shows, so the list must not hold two names differing only in case.
    // Returns the path of the copy, named new.mdb inside dir.
    dir.copyFromApp(QStringLiteral("new.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("new.mdb")));
    for (const QString& variable : variables) {
        auto rs = db.openTable(tdf::DeclarationsTable);
        rs->addNew();
        rs->setField(tdf::VariableField, variable);
        rs->update();
    }
    return dir.filePath(QStringLiteral("new.mdb"));
}

// Where the cursor is: the current Variable, "BOF", "EOF" or "BOF EOF".
QString where(const Recordset& rs) {
    // The checks run in this order so that an empty cursor, standing at both BOF and EOF, reads
    // 'BOF EOF' rather than 'BOF'. The Variable is read only on a row, since a field read at BOF
    // or EOF throws NoCurrentRecord.
    if (rs.bof() && rs.eof())
        return QStringLiteral("BOF EOF");
    if (rs.bof())
        return QStringLiteral("BOF");
    if (rs.eof())
        return QStringLiteral("EOF");
    return rs.text(tdf::VariableField);
}

} // namespace

class TestRecordStore : public QObject {
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
    void seek_data();
    void seek();
    void addNewKeepsCurrentRow();
    void editChangesCurrentRow();
    void deleteThenMoveNext_data();
    void deleteThenMoveNext();
    void updateWithoutEditThrows();
    void requerySeesOtherWriters();
    void tableCursorFollowsExecute();
    void unsetTextFieldsReadEmpty();
    void fieldsIgnoreCase_data();
    void fieldsIgnoreCase();
    void tableNamesLeaveOutInternalTables();
    void storedQueryEmptiesTable();
    void missingStoredQueryThrows();
    void badInput_data();
    void badInput();
    void externalDatabaseIsReadOnly();
    void closedDatabaseInvalidatesCursors();
    void closeLetsGoOfTheFile();
    void keysDifferingInCaseAreOne_data();
    void keysDifferingInCaseAreOne();
    void oldFilesFoldEveryLetter();
    void fieldNamesAreTheCursorsOwn_data();
    void fieldNamesAreTheCursorsOwn();
    void sqliteToolReadsAndChangesFiles();
    void seekFindsTheFirstRowOfAKey();
    void rowDeletedByAnotherProgram();
    void addedRowShowsWhatIsStored();
    void appendRows_data();
    void appendRows();
    void onlyTablesAreRead_data();
    void onlyTablesAreRead();
    void readOnlyOpenNeverWrites();
    void keyOrder_data();
    void keyOrder();
    void wholeCheckStandsForTheSameBytes();
};

// Each letter of moves is one call: F first, L last, N next, P previous. expected is where() after
// the moves, or the error number as text when a move throws. With rows a, b, c, 'LNP' goes to c,
// past it to EOF, then back to c; 'FPN' goes to a, to BOF, and back to a. On an empty table every
// move throws, and so does a second step past BOF or EOF.
void TestRecordStore::moves_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("expected"); // where the cursor ends, or the error number

    const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("empty: both flags") << QStringList() << ""
                                       << "BOF EOF";
    QTest::newRow("empty: first throws") << QStringList() << "F"
                                         << "3021";
    QTest::newRow("empty: last throws") << QStringList() << "L"
                                        << "3021";
    QTest::newRow("empty: next throws") << QStringList() << "N"
                                        << "3021";
    QTest::newRow("opens on first row") << three << ""
                                        << "a";
    QTest::newRow("previous from first sets BOF") << three << "FP"
                                                  << "BOF";
    QTest::newRow("previous at BOF throws") << three << "FPP"
                                            << "3021";
    QTest::newRow("next from last sets EOF") << three << "LN"
                                             << "EOF";
    QTest::newRow("next at EOF throws") << three << "LNN"
                                        << "3021";
    QTest::newRow("back from EOF to last") << three << "LNP"
                                           << "c";
    QTest::newRow("on from BOF to first") << three << "FPN"
                                          << "a";
    QTest::newRow("last then previous") << three << "LP"
                                        << "b";
    QTest::newRow("one row: previous from it") << QStringList{QStringLiteral("x")} << "P"
                                               << "BOF";
    QTest::newRow("one row: next from it") << QStringList{QStringLiteral("x")} << "N"
                                           << "EOF";
}

void TestRecordStore::moves() {
    QFETCH(QStringList, rows);
    QFETCH(QString, moves);
    QFETCH(QString, expected);
    TestDir dir;
    Database db;
    db.open(declarationsWith(dir, rows));
    auto rs = db.openTable(tdf::DeclarationsTable);
    // The count is checked first, so a short table shows up here rather than as a wrong position.
    QCOMPARE(rs->recordCount(), int(rows.size()));
    try {
        for (const QChar move : moves) {
            // Any letter other than F, L and N is taken as previous.
            if (move == QLatin1Char('F'))
                rs->moveFirst();
            else if (move == QLatin1Char('L'))
                rs->moveLast();
            else if (move == QLatin1Char('N'))
                rs->moveNext();
            else
                rs->movePrevious();
        }
    } catch (const ScvError& error) {
        // A thrown move ends the case: its expected value is the error number, and the cursor is
        // not inspected afterwards.
        QCOMPARE(QString::number(error.number()), expected);
        return;
    }
    QCOMPARE(where(*rs), expected);
    // At BOF or EOF the cursor has no current record, and reading a field says so.
    if (rs->bof() || rs->eof())
        QCOMPARE(errorOf([&] { rs->field(tdf::VariableField); }), ErrorNumber::NoCurrentRecord);
}

// The rows are inserted out of key order, so an index walk must sort them: Alpha, beta, gamma.
// 'alphabet' sorts between Alpha and beta but equals neither; an empty expected value means no
// match. The non-ASCII rows require seek to match letters of any script whatever their case, while
// Arger and Ärger stay different letters.
void TestRecordStore::seek_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // the row found, or "" for no match

    const QStringList rows{QStringLiteral("beta"), QStringLiteral("Alpha"),
                           QStringLiteral("gamma")};
    QTest::newRow("same case") << rows << "beta"
                               << "beta";
    QTest::newRow("other case") << rows << "ALPHA"
                                << "Alpha";
    QTest::newRow("mixed case, last key") << rows << "GaMmA"
                                          << "gamma";
    QTest::newRow("absent, between keys") << rows << "alphabet"
                                          << "";
    QTest::newRow("absent, after all keys") << rows << "zeta"
                                            << "";
    QTest::newRow("empty table") << QStringList() << "beta"
                                 << "";
    QTest::newRow("non-ASCII case") << QStringList{QStringLiteral("Ärger"), QStringLiteral("b")}
                                    << QStringLiteral("äRGER") << QStringLiteral("Ärger");
    const QStringList world{QStringLiteral("Ärger"), QStringLiteral("école"),
                            QStringLiteral("ΑΘΗΝΑ"), QStringLiteral("москва"),
                            QStringLiteral("Zoë")};
    QTest::newRow("lower finds upper umlaut")
        << world << QStringLiteral("ärger") << QStringLiteral("Ärger");
    QTest::newRow("upper finds lower accent")
        << world << QStringLiteral("ÉCOLE") << QStringLiteral("école");
    QTest::newRow("Greek") << world << QStringLiteral("αθηνα") << QStringLiteral("ΑΘΗΝΑ");
    QTest::newRow("Cyrillic") << world << QStringLiteral("МОСКВА") << QStringLiteral("москва");
    QTest::newRow("diaeresis last") << world << QStringLiteral("ZOË") << QStringLiteral("Zoë");
    QTest::newRow("other letter is no match") << world << QStringLiteral("Arger") << QString();
}

void TestRecordStore::seek() {
    QFETCH(QStringList, rows);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TestDir dir;
    Database db;
    db.open(declarationsWith(dir, rows));
    auto rs = db.openTable(tdf::DeclarationsTable);
    // Seek needs a current index; without one it throws NoCurrentIndex, as updateWithoutEditThrows
    // checks.
    rs->setIndex(tdf::PrimaryKey);
    if (!rows.isEmpty()) {
        // Key order, letter case ignored.
        QStringList order;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            order.append(rs->text(tdf::VariableField));
        // The expected order is the rows sorted by QString's case-insensitive compare, and the
        // index walk must give exactly that for these rows.
        QStringList sorted = rows;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(order, sorted);
        // Back to the first row, so 'before' is a known position: the first key, or 'BOF EOF' for
        // the empty table.
        rs->moveFirst();
    }
    const QString before = where(*rs);
    rs->seek(QStringLiteral("="), key);
    QCOMPARE(rs->noMatch(), expected.isEmpty());
    // A failed seek leaves the cursor where it was, so 'before' is compared; a hit makes the found
    // row current.
    QCOMPARE(where(*rs), expected.isEmpty() ? before : expected);
}

void TestRecordStore::addNewKeepsCurrentRow() {
    TestDir dir;
    Database db;
    db.open(declarationsWith(dir, {QStringLiteral("m"), QStringLiteral("x")}));
    auto rs = db.openTable(tdf::DeclarationsTable);
    rs->setIndex(tdf::PrimaryKey);
    rs->seek(QStringLiteral("="), QStringLiteral("x"));
    // The cursor stands on x. addNew followed by update must leave it there rather than on the
    // added row.
    rs->addNew();
    rs->setField(tdf::VariableField, QStringLiteral("a"));
    rs->update();
    QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("x"));
    QCOMPARE(rs->recordCount(), 3);
    rs->moveFirst();
    QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("a")); // placed in key order
    // A duplicate key fails and leaves the row count alone.
    rs->addNew();
    rs->setField(tdf::VariableField, QStringLiteral("M"));
    // M differs from the stored m only in case, so the store treats it as the same key and refuses
    // it.
    QCOMPARE(errorOf([&] { rs->update(); }), ErrorNumber::DuplicateKey);
    // cancelUpdate drops the pending new row. requery then reads the table again, and it still
    // holds exactly three rows.
    rs->cancelUpdate();
    rs->requery();
    QCOMPARE(rs->recordCount(), 3);
}

void TestRecordStore::editChangesCurrentRow() {
    TestDir dir;
    const QString path = declarationsWith(dir, {QStringLiteral("a"), QStringLiteral("b")});
    {
        // This Database lives only inside the block, so the value is read back below through a new
        // Database on the same file.
        Database db;
        db.open(path);
        auto rs = db.openTable(tdf::DeclarationsTable);
        rs->moveNext();
        rs->edit();
        // The field is named in lower case with its blank, and the stored value keeps its CR LF
        // pair unchanged.
        rs->setField(QStringLiteral("default value"), QStringLiteral("two\r\nlines"));
        rs->update();
        QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("b"));
        QCOMPARE(rs->text(tdf::DefaultValueField), QStringLiteral("two\r\nlines"));
    }
    Database db;
    db.open(path);
    auto rs = db.openTable(tdf::DeclarationsTable);
    rs->moveLast();
    QCOMPARE(rs->text(tdf::DefaultValueField), QStringLiteral("two\r\nlines"));
    rs->moveFirst();
    // The first row, never edited, reads the empty text for its default value.
    QCOMPARE(rs->text(tdf::DefaultValueField), QString());
}

// deleteAt is the index of the row deleted, afterNext is where moveNext leads from the deleted
// row, and remaining lists the rows after a requery. Deleting b at index 1 and moving on reaches
// c, and a requery leaves 'a c'. Deleting the last row leads to EOF.
void TestRecordStore::deleteThenMoveNext_data() {
    QTest::addColumn<int>("deleteAt");
    QTest::addColumn<QString>("afterNext");
    QTest::addColumn<QString>("remaining");
    QTest::newRow("first") << 0 << "b"
                           << "b c";
    QTest::newRow("middle") << 1 << "c"
                            << "a c";
    QTest::newRow("last") << 2 << "EOF"
                          << "a b";
}

void TestRecordStore::deleteThenMoveNext() {
    QFETCH(int, deleteAt);
    QFETCH(QString, afterNext);
    QFETCH(QString, remaining);
    TestDir dir;
    Database db;
    db.open(declarationsWith(dir, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // A query recordset rather than a table cursor, ordered by Variable so the row positions are
    // a, b, c.
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM [Declarations] ORDER BY [Variable];"));
    for (int i = 0; i < deleteAt; ++i)
        rs->moveNext();
    rs->deleteRow();
    // The deleted row stays current, but reading any field of it throws RecordIsDeleted.
    QCOMPARE(errorOf([&] { rs->field(0); }), ErrorNumber::RecordIsDeleted);
    rs->moveNext();
    QCOMPARE(where(*rs), afterNext);
    // After requery the loop starts without moveFirst and still finds every remaining row, so
    // requery leaves the cursor on the first row.
    rs->requery();
    QStringList names;
    for (; !rs->eof(); rs->moveNext())
        names.append(rs->text(tdf::VariableField));
    QCOMPARE(names.join(QLatin1Char(' ')), remaining);
}

void TestRecordStore::updateWithoutEditThrows() {
    TestDir dir;
    Database db;
    db.open(declarationsWith(dir, {QStringLiteral("a")}));
    auto rs = db.openTable(tdf::DeclarationsTable);
    // Without a prior edit or addNew, both update and setField are refused.
    QCOMPARE(errorOf([&] { rs->update(); }), ErrorNumber::UpdateWithoutEdit);
    QCOMPARE(errorOf([&] { rs->setField(tdf::VariableField, QStringLiteral("b")); }),
             ErrorNumber::UpdateWithoutEdit);
    rs->edit();
    rs->setField(tdf::VariableField, QStringLiteral("b"));
    rs->moveFirst(); // a move drops the pending edit
    QCOMPARE(errorOf([&] { rs->update(); }), ErrorNumber::UpdateWithoutEdit);
    // The dropped edit never reached the row, which still reads a.
    QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("a"));
    // A field name is no index name. The failed setIndex leaves no current index, so seek then
    // throws NoCurrentIndex.
    QCOMPARE(errorOf([&] { rs->setIndex(QStringLiteral("Variable")); }), ErrorNumber::NotAnIndex);
    QCOMPARE(errorOf([&] { rs->seek(QStringLiteral("="), QStringLiteral("a")); }),
             ErrorNumber::NoCurrentIndex);
}

void TestRecordStore::requerySeesOtherWriters() {
    TestDir dir;
    Database db;
    db.open(declarationsWith(dir, {QStringLiteral("a")}));
    auto query = db.openRecordset(QStringLiteral("SELECT * FROM [Declarations];"));
    auto table = db.openTable(tdf::DeclarationsTable);
    table->addNew();
    table->setField(tdf::VariableField, QStringLiteral("b"));
    table->update();
    // Unlike a table cursor (see tableCursorFollowsExecute), a query recordset does not see the
    // row the table cursor added in the same database until requery.
    QCOMPARE(query->recordCount(), 1); // a query keeps the rows it delivered
    query->requery();
    QCOMPARE(query->recordCount(), 2);
}

void TestRecordStore::tableCursorFollowsExecute() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("OnExec.mdb")));
    db.execute(QStringLiteral("INSERT INTO [On Execution] ([Variable]) VALUES ('stale')"));
    // The cursor opens while the stale row is there, counting 1.
    auto rs = db.openTable(tdf::OnExecutionTable);
    QCOMPARE(rs->recordCount(), 1);
    // The statement empties the table behind the cursor's back; storedQueryEmptiesTable shows it
    // leaves no rows. After one row is added and the cursor moves, it counts one row, the new one,
    // so a table cursor follows a delete made by execute.
    db.execute(tdf::EmptyOnExecutionSql);
    rs->addNew();
    rs->setField(tdf::VariableField, QStringLiteral("fresh"));
    rs->update();
    rs->moveFirst();
    QCOMPARE(rs->recordCount(), 1);
    QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("fresh"));
}

void TestRecordStore::unsetTextFieldsReadEmpty() {
    TestDir dir;
    Database db;
    db.open(declarationsWith(dir, {QStringLiteral("a")}));
    auto rs = db.openTable(tdf::DeclarationsTable);
    // Only Variable was set when the row was added, yet the kind of variable reads
    // tdf::KindMemoInsert.
    QCOMPARE(rs->field(tdf::KindOfVariableField).toString(), tdf::KindMemoInsert);
    // No field of the new row reads null, whatever its kind; the file directory, for one, reads as
    // the empty text.
    for (int i = 0; i < rs->fieldCount(); ++i)
        QVERIFY2(!rs->field(i).isNull(), qPrintable(rs->fieldName(i)));
    QCOMPARE(rs->field(tdf::FileDirectoryField), QVariant(QString()));
}

// position is the field's index in the table, or -1 when the name must not be found. 'Variables'
// is not 'Variable', so names must match whole, with only case ignored.
void TestRecordStore::fieldsIgnoreCase_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::newRow("lower with blank") << tdf::AutoSaveTable << "base directory" << 0;
    QTest::newRow("upper") << tdf::AutoSaveTable << "AUTOSAVE" << 1;
    QTest::newRow("lower") << tdf::FormOrderTable << "variable" << 1;
    QTest::newRow("missing") << tdf::FormOrderTable << "Variables" << -1;
}

void TestRecordStore::fieldsIgnoreCase() {
    QFETCH(QString, table);
    QFETCH(QString, name);
    QFETCH(int, position);
    TestDir dir;
    dir.copyFromApp(QStringLiteral("new.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("new.mdb")));
    // A Form Order row is added so the Form Order cursor has a current record to read fields from.
    // The AutoSave values read here come from new.mdb itself.
    db.execute(QStringLiteral("INSERT INTO [Form Order] ([ID], [Variable]) VALUES (0, 'v')"));
    auto rs = db.openTable(table);
    if (position < 0) {
        QCOMPARE(errorOf([&] { rs->field(name); }), ErrorNumber::ItemNotFound);
        return;
    }
    // A field read by name and by position must agree, and the stored name must equal the given
    // one once case is ignored.
    QCOMPARE(rs->field(name), rs->field(position));
    QCOMPARE(rs->fieldName(position).compare(name, Qt::CaseInsensitive), 0);
}

void TestRecordStore::tableNamesLeaveOutInternalTables() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    dir.copyFromApp(QStringLiteral("new.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("OnExec.mdb")));
    db.execute(QStringLiteral(
        "CREATE TABLE t(a INTEGER PRIMARY KEY AUTOINCREMENT)")); // makes sqlite_sequence
    // Only the program's tables are listed; SQLite's internal sqlite_sequence is left out.
    QCOMPARE(db.tableNames(), (QStringList{QStringLiteral("On Execution"), QStringLiteral("t")}));
    // Opening another file on the same Database replaces the first.
    db.open(dir.filePath(QStringLiteral("new.mdb")));
    QCOMPARE(db.tableNames(), (QStringList{tdf::AutoSaveTable, tdf::DeclarationsTable,
                                           tdf::FormOrderTable, tdf::TemplatesTable}));
}

void TestRecordStore::storedQueryEmptiesTable() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("OnExec.mdb")));
    db.execute(QStringLiteral("INSERT INTO [On Execution] ([Variable]) VALUES ('a'), ('b')"));
    // setQuerySql replaces the SQL stored under the query's name, and executeQuery runs whatever
    // is stored at that moment. A DELETE whose WHERE is always false leaves both rows; then the
    // stored emptying SQL removes them.
    db.setQuerySql(tdf::EmptyItQuery, QStringLiteral("DELETE FROM [On Execution] WHERE 0;"));
    db.executeQuery(tdf::EmptyItQuery);
    QCOMPARE(db.openTable(tdf::OnExecutionTable)->recordCount(), 2);
    db.setQuerySql(tdf::EmptyItQuery, tdf::EmptyOnExecutionSql);
    db.executeQuery(tdf::EmptyItQuery);
    QCOMPARE(db.openTable(tdf::OnExecutionTable)->recordCount(), 0);
}

void TestRecordStore::missingStoredQueryThrows() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    dir.copyFromApp(QStringLiteral("new.mdb"));
    Database db;
    db.open(dir.filePath(QStringLiteral("OnExec.mdb")));
    // Neither running nor setting the SQL of an unknown query works: setQuerySql changes a stored
    // query and does not create one.
    QCOMPARE(errorOf([&] { db.executeQuery(QStringLiteral("FillIt")); }),
             ErrorNumber::ItemNotFound);
    QCOMPARE(errorOf([&] { db.setQuerySql(QStringLiteral("FillIt"), QStringLiteral("")); }),
             ErrorNumber::ItemNotFound);
    db.open(dir.filePath(QStringLiteral("new.mdb"))); // has no stored queries at all
    QCOMPARE(errorOf([&] { db.executeQuery(tdf::EmptyItQuery); }), ErrorNumber::ItemNotFound);
}

// makeFile says whether a file is present at the path. table is opened after the file and is empty
// for the rows whose file itself is bad.
void TestRecordStore::badInput_data() {
    QTest::addColumn<bool>("makeFile");
    // "new.mdb" = a copy of the blank file; "*.ans" = a damaged answer file of the fuzz
    // corpus whose rows read well (SQLite gives wrong rows from it without an error)
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing file") << false << QByteArray() << "" << ErrorNumber::CouldNotFindFile;
    QTest::newRow("text file") << true
                               << QByteArray("just some words, not a database\n" +
                                             QByteArray(600, 'x'))
                               << "" << ErrorNumber::UnrecognizedFormat;
    QTest::newRow("empty file") << true << QByteArray() << "" << ErrorNumber::UnrecognizedFormat;
    QTest::newRow("missing table")
        << true << QByteArray("new.mdb") << "Nothing" << ErrorNumber::CannotFindTable;
    QTest::newRow("damaged tree") << true << QByteArray("damaged-tree.ans") << "On Execution"
                                  << ErrorNumber::UnrecognizedFormat;
    QTest::newRow("index without rows of its table")
        << true << QByteArray("index-missing-rows.ans") << "On Execution"
        << ErrorNumber::UnrecognizedFormat;
}

void TestRecordStore::badInput() {
    QFETCH(bool, makeFile);
    QFETCH(QByteArray, content);
    QFETCH(QString, table);
    QFETCH(int, expected);
    TestDir dir;
    const QString path = dir.filePath(QStringLiteral("file.mdb"));
    // content names which file to place: a copy of new.mdb, a corpus file from the source tree, or
    // the bytes themselves. For the missing file nothing is written.
    if (content == "new.mdb")
        QVERIFY(QFile::copy(TestDir::appDir() + QStringLiteral("new.mdb"), path));
    else if (content.endsWith(".ans"))
        QVERIFY(QFile::copy(QStringLiteral(SCV_SOURCE_DIR "/fuzz/corpus/fuzz_answers/") +
                                QString::fromLatin1(content),
                            path));
    else if (makeFile)
        dir.write(QStringLiteral("file.mdb"), content);
    // The bytes before opening, to show below that a failed open left them alone.
    const QByteArray before = dir.read(QStringLiteral("file.mdb"));
    Database db;
    // open and openTable share one errorOf, so the error may come from either call. The damaged
    // corpus files name a real table, so their fault can also surface when the table is opened.
    const int number = errorOf([&] {
        db.open(path);
        db.openTable(table);
    });
    QCOMPARE(number, expected);
    // Never created, never changed.
    QCOMPARE(QFile::exists(path), makeFile);
    QCOMPARE(dir.read(QStringLiteral("file.mdb")), before);
}

void TestRecordStore::externalDatabaseIsReadOnly() {
    TestDir dir;
    const QString path = declarationsWith(dir, {QStringLiteral("a")});
    Database db;
    // With ';' the SQLite file is opened as an external look-up database: rows read, and every
    // write through a cursor or execute is refused with NotUpdatable.
    db.openExternal(path, QStringLiteral(";"));
    auto rs = db.openTable(tdf::DeclarationsTable);
    QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("a"));
    QCOMPARE(errorOf([&] { rs->addNew(); }), ErrorNumber::NotUpdatable);
    QCOMPARE(errorOf([&] { rs->edit(); }), ErrorNumber::NotUpdatable);
    QCOMPARE(errorOf([&] { rs->deleteRow(); }), ErrorNumber::NotUpdatable);
    QCOMPARE(errorOf([&] { db.execute(QStringLiteral("DELETE FROM [Declarations]")); }),
             ErrorNumber::NotUpdatable);
    // This connect string is refused with CouldNotFindIsam.
    QCOMPARE(errorOf([&] { db.openExternal(path, QStringLiteral("Paradox 4.x;")); }),
             ErrorNumber::CouldNotFindIsam);
}

void TestRecordStore::closedDatabaseInvalidatesCursors() {
    TestDir dir;
    Database db;
    db.open(declarationsWith(dir, {QStringLiteral("a")}));
    auto rs = db.openTable(tdf::DeclarationsTable);
    // Closing invalidates the cursors already opened: they throw ObjectInvalid, as does opening a
    // table on the closed Database.
    db.close();
    QVERIFY(!db.isOpen());
    QCOMPARE(errorOf([&] { rs->moveFirst(); }), ErrorNumber::ObjectInvalid);
    QCOMPARE(errorOf([&] { db.openTable(tdf::DeclarationsTable); }), ErrorNumber::ObjectInvalid);
    // Closed, the file is complete on its own: a copy opens with the row in it.
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("new.mdb")),
                        dir.filePath(QStringLiteral("copy.mdb"))));
    // No journal file is left beside it, so the copy has every committed row.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("new.mdb-journal"))));
    // The same Database object opens again after close.
    db.open(dir.filePath(QStringLiteral("copy.mdb")));
    QCOMPARE(db.openTable(tdf::DeclarationsTable)->recordCount(), 1);
}

namespace {

// Whether this process holds the file open, where the system lists its open files.
bool heldOpen(const QString& path) {
    // Each entry of /proc/self/fd is a link to what one descriptor refers to, so comparing link
    // targets with the file's canonical path tells whether any descriptor holds it. QDir::System
    // is included so links whose targets are not ordinary files are listed too.
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo& descriptor :
         descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (descriptor.symLinkTarget() == target)
            return true;
    }
    return false;
}

} // namespace

void TestRecordStore::closeLetsGoOfTheFile() {
    // Without /proc/self/fd the test cannot see open files, so it is skipped.
    if (!QFileInfo::exists(QStringLiteral("/proc/self/fd")))
        QSKIP("the system does not list a process's open files");
    TestDir dir;
    const QString path = declarationsWith(dir, {QStringLiteral("a")});
    Database db;
    db.open(path);
    // Look-ups of the catalogue, whose statements the connection keeps.
    QCOMPARE(db.fieldNames(QStringLiteral("declarations")).size(), 10);
    QCOMPARE(db.textsInKeyOrder(tdf::DeclarationsTable, tdf::VariableField),
             QStringList{QStringLiteral("a")});
    QCOMPARE(errorOf([&] { db.executeQuery(QStringLiteral("missing")); }),
             ErrorNumber::ItemNotFound);
    // A cursor outlives the close, and with it what the cursors share of the connection.
    const auto rs = db.openTable(tdf::DeclarationsTable);
    QVERIFY(heldOpen(path));
    db.close();
    // After close the file is no longer held, although rs is still alive; rs then throws
    // ObjectInvalid.
    QVERIFY(!heldOpen(path));
    QCOMPARE(errorOf([&] { rs->moveFirst(); }), ErrorNumber::ObjectInvalid);
}

namespace {

// Declared ahead because onExecutionWith uses it. The default for ok is given here once; the
// definition below repeats the parameter without it.
QString sqliteTool(const QString& path, const QString& sql, bool* ok = nullptr);

// The blank run-state database, or a file of the old schema (a primary key that SQLite
// folds in ASCII only and no folded key column), with the given variables.
QString onExecutionWith(const TestDir& dir, const QStringList& variables, bool oldSchema) {
    const QString path = dir.filePath(QStringLiteral("OnExec.mdb"));
    if (oldSchema)
        sqliteTool(path, QStringLiteral("CREATE TABLE [On Execution] ([Variable] TEXT NOT NULL "
                                        "PRIMARY KEY COLLATE NOCASE, [Value] TEXT NOT NULL "
                                        "DEFAULT '');"));
    else
        dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    Database db;
    db.open(path);
    auto rs = db.openTable(tdf::OnExecutionTable);
    for (const QString& variable : variables) {
        rs->addNew();
        rs->setField(tdf::VariableField, variable);
        rs->setField(tdf::ValueField, QStringLiteral("value of ") + variable);
        rs->update();
    }
    return path;
}

// Runs the stock sqlite3 program on a file; its output, or a failure.
QString sqliteTool(const QString& path, const QString& sql, bool* ok) {
    // Runs 'sqlite3 -batch <path> <sql>' and waits up to 30 seconds. The call succeeds only when
    // the program finished, exited normally with code 0 and wrote nothing to standard error, so an
    // error printed there fails the call even with exit code 0. A sqlite3 program that cannot be
    // started never finishes here and fails too. Output is trimmed, so a one-line result compares
    // without its newline.
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
    const bool finished = tool.waitForFinished(30000);
    const bool success = finished && tool.exitStatus() == QProcess::NormalExit &&
                         tool.exitCode() == 0 && tool.readAllStandardError().isEmpty();
    if (ok)
        *ok = success;
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

} // namespace

// Each pair is tried on both keyed tables, and same says whether the store must treat the two
// spellings as one key. Case-only differences make one key in every script. A different letter (A
// against Ä) does not, and ß is not matched to SS.
void TestRecordStore::keysDifferingInCaseAreOne_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    for (const QString& table : {tdf::DeclarationsTable, tdf::OnExecutionTable}) {
        const QByteArray t = table.toUtf8();
        QTest::newRow(t + ": umlaut") << table << "Ärger"
                                      << "ärger" << true;
        QTest::newRow(t + ": accent") << table << "école"
                                      << "ÉCOLE" << true;
        QTest::newRow(t + ": Greek") << table << "ΑΘΗΝΑ"
                                     << "αθηνα" << true;
        QTest::newRow(t + ": Cyrillic") << table << "москва"
                                        << "Москва" << true;
        QTest::newRow(t + ": ASCII") << table << "Client"
                                     << "CLIENT" << true;
        QTest::newRow(t + ": other letter") << table << "Ärger"
                                            << "Arger" << false;
        QTest::newRow(t + ": sharp s is no ss") << table << "Straße"
                                                << "STRASSE" << false;
    }
}

void TestRecordStore::keysDifferingInCaseAreOne() {
    QFETCH(QString, table);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    TestDir dir;
    // The file holds first alone: in Declarations through declarationsWith, in On Execution
    // through the blank run-state file.
    const QString path = table == tdf::DeclarationsTable ? declarationsWith(dir, {first})
                                                         : onExecutionWith(dir, {first}, false);
    Database db;
    db.open(path);
    auto rs = db.openTable(table);
    rs->addNew();
    rs->setField(tdf::VariableField, second);
    // errorOf yields 0 when nothing throws, so the second spelling must be refused exactly when
    // the two keys count as one.
    QCOMPARE(errorOf([&] { rs->update(); }), same ? ErrorNumber::DuplicateKey : 0);
    // Only a refused row is still pending and needs cancelling.
    if (same)
        rs->cancelUpdate();
    QCOMPARE(rs->recordCount(), same ? 1 : 2);
    // Renaming another row onto the key is refused the same way.
    if (!same) {
        rs->setIndex(tdf::PrimaryKey);
        rs->seek(QStringLiteral("="), second);
        rs->edit();
        // The second row is renamed to first in lower case, for example Arger to ärger, which
        // collides with Ärger and is refused.
        rs->setField(tdf::VariableField, first.toLower());
        QCOMPARE(errorOf([&] { rs->update(); }), ErrorNumber::DuplicateKey);
        rs->cancelUpdate();
    }
    // Seek finds the one row whatever the case.
    rs->setIndex(tdf::PrimaryKey);
    QString upper = first; // letter by letter: "ß" has no capital of its own
    for (QChar& c : upper)
        c = c.toUpper();
    // Seek must find the one row under its own spelling, in letter-by-letter upper case and in
    // lower case. For Straße the upper key is STRAßE, which must find it, while STRASSE was shown
    // above to be another key.
    for (const QString& key : {first, upper, first.toLower()}) {
        rs->seek(QStringLiteral("="), key);
        QVERIFY2(!rs->noMatch(), qPrintable(key));
        QCOMPARE(rs->text(tdf::VariableField), first);
    }
    // A change of case only keeps the row findable under every case.
    const QString recased = first.toLower() != first ? first.toLower() : first.toUpper();
    rs->seek(QStringLiteral("="), first);
    rs->edit();
    rs->setField(tdf::VariableField, recased);
    rs->update();
    QCOMPARE(rs->text(tdf::VariableField), recased);
    rs->moveFirst();
    rs->seek(QStringLiteral("="), first);
    QVERIFY(!rs->noMatch());
    QCOMPARE(rs->text(tdf::VariableField), recased);
}

void TestRecordStore::oldFilesFoldEveryLetter() {
    // Answer files and forms made before the folded key column: read them, and write them by
    // the same rule.
    TestDir dir;
    const QString path = onExecutionWith(dir, {QStringLiteral("Ärger"), QStringLiteral("b")}, true);
    Database db;
    db.open(path);
    auto rs = db.openTable(tdf::OnExecutionTable);
    // The old table has only Variable and Value.
    QCOMPARE(rs->fieldCount(), 2);
    rs->setIndex(tdf::PrimaryKey);
    // The seek matches Ä against ä, and adding ärger is refused as a duplicate of Ärger, so the
    // count stays 2.
    rs->seek(QStringLiteral("="), QStringLiteral("ÄRGER"));
    QVERIFY(!rs->noMatch());
    QCOMPARE(rs->text(tdf::ValueField), QStringLiteral("value of Ärger"));
    rs->addNew();
    rs->setField(tdf::VariableField, QStringLiteral("ärger"));
    QCOMPARE(errorOf([&] { rs->update(); }), ErrorNumber::DuplicateKey);
    rs->cancelUpdate();
    QCOMPARE(rs->recordCount(), 2);
}

// The three kinds of file a cursor's field names can come from. The _Key column is expected to
// show only when the file is opened as an external look-up database.
void TestRecordStore::fieldNamesAreTheCursorsOwn_data() {
    QTest::addColumn<bool>("oldSchema");
    QTest::addColumn<bool>("external");
    QTest::newRow("own file") << false << false;
    QTest::newRow("file without the folded key") << true << false;
    QTest::newRow("look-up database") << false << true;
}

void TestRecordStore::fieldNamesAreTheCursorsOwn() {
    // Read without the rows, the names are those a cursor on the table shows.
    QFETCH(bool, oldSchema);
    QFETCH(bool, external);
    TestDir dir;
    const QString path = onExecutionWith(dir, {QStringLiteral("a")}, oldSchema);
    Database db;
    if (external)
        db.openExternal(path, QStringLiteral(";"));
    else
        db.open(path);
    const auto rs = db.openTable(QStringLiteral("on execution"));
    QStringList shown;
    for (int i = 0; i < rs->fieldCount(); ++i)
        shown.append(rs->fieldName(i));
    // fieldNames, read without opening rows, must list exactly the cursor's names in the same
    // order. The own-file cursor leaves out _Key, and the external one shows it.
    QCOMPARE(db.fieldNames(QStringLiteral("on execution")), shown);
    QCOMPARE(shown.contains(QStringLiteral("_Key")), external);
    QCOMPARE(errorOf([&] { db.fieldNames(QStringLiteral("missing")); }),
             ErrorNumber::CannotFindTable);
    // The same for queries, a query that names one table and one that does not.
    for (const QString& sql : {QStringLiteral("SELECT * FROM [On Execution] ORDER BY [Value];"),
                               QStringLiteral("SELECT [Value], 1 AS [One] FROM [On Execution]")}) {
        // Each query is opened, and queryFieldNames must agree with the recordset's names, both
        // for SELECT * with ORDER BY and for a computed column named by AS.
        const auto query = db.openRecordset(sql);
        QStringList names;
        for (int i = 0; i < query->fieldCount(); ++i)
            names.append(query->fieldName(i));
        QCOMPARE(db.queryFieldNames(sql), names);
    }
    // An unknown column in a query gives ItemNotFound and an unknown table CannotFindTable, the
    // same numbers the table look-ups use.
    QCOMPARE(errorOf([&] {
                 db.queryFieldNames(QStringLiteral("SELECT * FROM [On Execution] ORDER BY [X]"));
             }),
             ErrorNumber::ItemNotFound);
    QCOMPARE(errorOf([&] { db.queryFieldNames(QStringLiteral("SELECT * FROM [missing]")); }),
             ErrorNumber::CannotFindTable);
}

void TestRecordStore::sqliteToolReadsAndChangesFiles() {
    TestDir dir;
    const QString path =
        onExecutionWith(dir, {QStringLiteral("Ärger"), QStringLiteral("Client")}, false);
    // The stock tool's integrity check must print just 'ok' for a file the store wrote, and a
    // plain SELECT by exact Variable must find its value.
    bool ok = false;
    // The stock tool reads the file, checks it and changes it without anything of ours.
    QCOMPARE(sqliteTool(path, QStringLiteral("PRAGMA integrity_check;"), &ok),
             QStringLiteral("ok"));
    QVERIFY(ok);
    QCOMPARE(sqliteTool(path,
                        QStringLiteral("SELECT [Value] FROM [On Execution] WHERE "
                                       "[Variable] = 'Ärger';"),
                        &ok),
             QStringLiteral("value of Ärger"));
    // The tool updates a row, adds Öl without giving a folded key, and renames Client to Kunde,
    // all by plain SQL.
    sqliteTool(path,
               QStringLiteral("UPDATE [On Execution] SET [Value] = 'by the tool' WHERE "
                              "[Variable] = 'Client'; "
                              "INSERT INTO [On Execution] ([Variable], [Value]) "
                              "VALUES ('Öl', 'added by the tool'); "
                              "UPDATE [On Execution] SET [Variable] = 'Kunde' WHERE "
                              "[Variable] = 'Client';"),
               &ok);
    QVERIFY(ok);
    // The folded key is a UNIQUE column: the tool meets the same rule when it gives one.
    sqliteTool(path,
               QStringLiteral("INSERT INTO [On Execution] ([Variable], [_Key]) "
                              "VALUES ('ÄRGER', 'ärger');"),
               &ok);
    // The tool's insert of ÄRGER with the folded key ärger collides with Ärger and fails.
    QVERIFY(!ok);

    Database db;
    db.open(path);
    auto rs = db.openTable(tdf::OnExecutionTable);
    // Three rows: Ärger, Öl and Kunde.
    QCOMPARE(rs->recordCount(), 3);
    rs->setIndex(tdf::PrimaryKey);
    // Seeks find the tool's rows: Öl although it has no folded key, and Kunde under its new name.
    rs->seek(QStringLiteral("="), QStringLiteral("öL"));
    QVERIFY(!rs->noMatch());
    QCOMPARE(rs->text(tdf::ValueField), QStringLiteral("added by the tool"));
    rs->seek(QStringLiteral("="), QStringLiteral("KUNDE"));
    QVERIFY(!rs->noMatch());
    QCOMPARE(rs->text(tdf::ValueField), QStringLiteral("by the tool"));
    rs->seek(QStringLiteral("="), QStringLiteral("client"));
    QVERIFY(rs->noMatch()); // the renamed row's old key went with its old name
    // A row the tool added without its folded key still counts for uniqueness.
    rs->addNew();
    rs->setField(tdf::VariableField, QStringLiteral("ÖL"));
    // Adding ÖL or kunde is refused, so the rows the tool wrote or renamed hold their keys for the
    // store too.
    QCOMPARE(errorOf([&] { rs->update(); }), ErrorNumber::DuplicateKey);
    rs->cancelUpdate();
    rs->addNew();
    rs->setField(tdf::VariableField, QStringLiteral("kunde"));
    QCOMPARE(errorOf([&] { rs->update(); }), ErrorNumber::DuplicateKey);
    rs->cancelUpdate();
    db.close();
    // After the store's reads and cancelled adds, the file still passes the tool's check.
    QCOMPARE(sqliteTool(path, QStringLiteral("PRAGMA integrity_check;"), &ok),
             QStringLiteral("ok"));
}

// Another tool can leave two rows of one key: one with its folded key and one without. A seek
// finds the first of them in the table, whichever half of the look-up matched it.
void TestRecordStore::seekFindsTheFirstRowOfAKey() {
    TestDir dir;
    const QString path = onExecutionWith(dir, {QStringLiteral("Öl")}, false);
    bool ok = false;
    // The table ends up holding, in this order: Öl (with its folded key), öL and tee (both without
    // one), and TEE (with the folded key tee).
    sqliteTool(path,
               QStringLiteral("INSERT INTO [On Execution] ([Variable], [Value]) "
                              "VALUES ('öL', 'second, no folded key'); "
                              "INSERT INTO [On Execution] ([Variable], [Value]) "
                              "VALUES ('tee', 'first, no folded key'); "
                              "INSERT INTO [On Execution] ([Variable], [Value], [_Key]) "
                              "VALUES ('TEE', 'second, folded key', 'tee');"),
               &ok);
    QVERIFY(ok);
    Database db;
    db.open(path);
    auto rs = db.openTable(tdf::OnExecutionTable);
    rs->setIndex(tdf::PrimaryKey);
    rs->seek(QStringLiteral("="), QStringLiteral("ÖL"));
    QVERIFY(!rs->noMatch());
    // Öl comes first in the table, so its value is found and not that of the later öL.
    QCOMPARE(rs->text(tdf::ValueField), QStringLiteral("value of Öl"));
    rs->seek(QStringLiteral("="), QStringLiteral("Tee"));
    QVERIFY(!rs->noMatch());
    // tee, which has no folded key, comes before TEE, which has one, and is the row found.
    QCOMPARE(rs->text(tdf::ValueField), QStringLiteral("first, no folded key"));
    rs->seek(QStringLiteral("="), QStringLiteral("tea"));
    // A key differing by one letter finds nothing.
    QVERIFY(rs->noMatch());
}

// A cursor follows the writes of its own database only: a row it added that another program
// then deletes stays on show as it was stored, its default values included, until a write to
// it finds it gone or a requery drops it.
void TestRecordStore::rowDeletedByAnotherProgram() {
    TestDir dir;
    // An empty run-state file. Both rows are added through the cursor without a Value.
    const QString path = onExecutionWith(dir, {}, false);
    Database db;
    db.open(path);
    auto rs = db.openTable(tdf::OnExecutionTable);
    for (const QString& variable : {QStringLiteral("first"), QStringLiteral("second")}) {
        rs->addNew();
        rs->setField(tdf::VariableField, variable);
        rs->update();
    }
    bool ok = false;
    // The tool deletes 'first' from the file, and the cursor is not told.
    sqliteTool(path, QStringLiteral("DELETE FROM [On Execution] WHERE [Variable] = 'first';"), &ok);
    QVERIFY(ok);
    rs->moveFirst();
    // The cursor still shows two rows, the deleted one as it was stored, its Value being the empty
    // default.
    QCOMPARE(rs->recordCount(), 2);
    QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("first"));
    QCOMPARE(rs->field(tdf::ValueField), QVariant(QStringLiteral("")));
    rs->edit();
    rs->setField(tdf::ValueField, QStringLiteral("changed"));
    // A write to the row finds it gone: update and deleteRow both throw RecordIsDeleted, while
    // edit itself is accepted.
    QCOMPARE(errorOf([&] { rs->update(); }), ErrorNumber::RecordIsDeleted);
    QCOMPARE(errorOf([&] { rs->deleteRow(); }), ErrorNumber::RecordIsDeleted);
    rs->moveNext();
    QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("second"));
    // requery drops the deleted row, and the cursor stands on the first remaining one, second.
    rs->requery();
    QCOMPARE(rs->recordCount(), 1);
    QCOMPARE(rs->text(tdf::VariableField), QStringLiteral("second"));
}

// Four schemas, each with four cases. 'new keys' stores a, b, c, m, Ärger, since key order puts Ä
// after the ASCII letters. 'one held by an earlier row' adds B against the stored b, and 'twice
// among them' holds ärger and ÄRGER together; both failing cases leave only b and m. 'none'
// appends nothing.
void TestRecordStore::appendRows_data() {
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("stored"); // in key order
    const QStringList before{QStringLiteral("b"), QStringLiteral("m")};
    for (const char* schema : {"own file", "without the folded key", "folded key not unique",
                               "a row without its folded key"}) {
        QTest::addRow("new keys, %s", schema)
            << schema
            << QStringList{QStringLiteral("c"), QStringLiteral("Ärger"), QStringLiteral("a")} << 0
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("m"), QStringLiteral("Ärger")};
        QTest::addRow("one held by an earlier row, %s", schema)
            << schema << QStringList{QStringLiteral("c"), QStringLiteral("B")}
            << ErrorNumber::DuplicateKey << before;
        QTest::addRow("twice among them, %s", schema)
            << schema
            << QStringList{QStringLiteral("c"), QStringLiteral("ärger"), QStringLiteral("ÄRGER")}
            << ErrorNumber::DuplicateKey << before;
        QTest::addRow("none, %s", schema) << schema << QStringList() << 0 << before;
    }
}

// Many rows in one write, as a form's load adds its variables: each key checked as an added
// row's is, all stored or none, and the cursor in key order with its current row kept. The
// schemas are those files may have: each finds a key held twice its own way.
void TestRecordStore::appendRows() {
    QFETCH(QString, schema);
    QFETCH(QStringList, added);
    QFETCH(int, error);
    QFETCH(QStringList, stored);
    TestDir dir;
    const QStringList before{QStringLiteral("b"), QStringLiteral("m")};
    // 'folded key not unique' builds its own table, holding b and m, with a _Key column that has
    // no uniqueness. 'a row without its folded key' blanks the folded key of both stored rows. The
    // other two schemas come straight from onExecutionWith.
    const bool oldSchema = schema == QLatin1String("without the folded key");
    QString path;
    if (schema == QLatin1String("folded key not unique")) {
        path = dir.filePath(QStringLiteral("OnExec.mdb"));
        sqliteTool(path, QStringLiteral("CREATE TABLE [On Execution] ([Variable] TEXT NOT NULL "
                                        "PRIMARY KEY, [Value] TEXT NOT NULL DEFAULT '', [_Key] "
                                        "TEXT); INSERT INTO [On Execution] VALUES ('b', '', 'b'), "
                                        "('m', '', 'm');"));
    } else {
        path = onExecutionWith(dir, before, oldSchema);
        if (schema == QLatin1String("a row without its folded key"))
            sqliteTool(path, QStringLiteral("UPDATE [On Execution] SET [_Key] = NULL"));
    }
    Database db;
    db.open(path);
    auto rs = db.openTable(tdf::OnExecutionTable);
    rs->setIndex(tdf::PrimaryKey);
    // The cursor stands on m, the last key, and must still stand there after the append.
    rs->moveLast();
    // Enough rows that a form's load of them takes the same way.
    for (int i = 0; i < 40 && !added.isEmpty(); ++i) {
        // When there are added rows, forty more named x00 to x39 join them; arg pads to two digits
        // so they sort in number order. In cases without an error, each is inserted before the
        // last expected name, Ärger, which keeps the list in key order: after m, before Ärger.
        const QString filler = QStringLiteral("x%1").arg(i, 2, 10, QLatin1Char('0'));
        added.append(filler);
        if (!error)
            stored.insert(stored.size() - 1, filler); // before "Ärger"
    }
    // One row per name: the name, then 'new ' plus the name, in the column order given to
    // appendRows.
    QList<QList<QVariant>> rows;
    for (const QString& name : std::as_const(added))
        rows.append({name, QStringLiteral("new ") + name});
    {
        WriteBatch batch(db); // inside the caller's transaction
        // The column names are given in other cases than stored. A failing append must leave
        // nothing behind: commit runs anyway, and the keys read below must still be b and m.
        QCOMPARE(errorOf([&] {
                     rs->appendRows({QStringLiteral("variable"), QStringLiteral("VALUE")}, rows);
                 }),
                 error);
        batch.commit();
    }
    // The current row is still m, and both the count and a fresh key-order read equal the expected
    // keys.
    QCOMPARE(where(*rs), QStringLiteral("m"));
    QCOMPARE(rs->recordCount(), stored.size());
    const auto fresh = db.openTable(tdf::OnExecutionTable);
    fresh->setIndex(tdf::PrimaryKey);
    QStringList keys;
    for (; !fresh->eof(); fresh->moveNext())
        keys.append(fresh->text(tdf::VariableField));
    QCOMPARE(keys, stored);
    if (error)
        return;
    for (const QString& name : std::as_const(added)) {
        // Every added row is found by its upper-case name and carries its own value.
        rs->seek(QStringLiteral("="), name.toUpper());
        QVERIFY2(!rs->noMatch(), qPrintable(name));
        QCOMPARE(rs->text(tdf::ValueField), QStringLiteral("new ") + name);
    }
    if (!oldSchema) { // every added row keeps its folded key, as an added row does
        const auto unfolded =
            db.openRecordset(QStringLiteral("SELECT * FROM [On Execution] WHERE [_Key] IS NULL"));
        // The only rows without a folded key are the two the schema set up that way.
        QCOMPARE(unfolded->recordCount(),
                 schema == QLatin1String("a row without its folded key") ? 2 : 0);
    }
    // An unknown column name is refused with ItemNotFound, and a row with more values than columns
    // with InvalidArgument; neither adds a row.
    QCOMPARE(errorOf([&] { rs->appendRows({QStringLiteral("nowhere")}, {{1}}); }),
             ErrorNumber::ItemNotFound);
    QCOMPARE(errorOf([&] {
                 rs->appendRows({tdf::VariableField}, {{QStringLiteral("x"), 1}});
             }),
             ErrorNumber::InvalidArgument);
    QCOMPARE(rs->recordCount(), stored.size());
}

// The row a cursor adds shows what the file holds, as a cursor opened afterwards reads it:
// values of every kind, a column's default, and the cursor's own columns when the table gained
// one since it was opened.
void TestRecordStore::addedRowShowsWhatIsStored() {
    TestDir dir;
    const QString path = onExecutionWith(dir, {}, false);
    Database db;
    db.open(path);
    // A table with columns of several kinds, with a default on D and none on N.
    db.execute(QStringLiteral("CREATE TABLE [Kinds] ([I] INTEGER, [R] REAL, [T] TEXT, [B] BLOB, "
                              "[D] TEXT DEFAULT 'default', [N] TEXT, [Number] NUMERIC)"));
    auto rs = db.openTable(QStringLiteral("Kinds"));
    rs->addNew();
    rs->setField(QStringLiteral("I"), 7);
    rs->setField(QStringLiteral("R"), 2.5);
    rs->setField(QStringLiteral("T"), QStringLiteral("Ärger \u00e9"));
    rs->setField(QStringLiteral("B"), QByteArray("\0\1\2", 3));
    // The text 42 goes into a NUMERIC column, where SQLite stores it as an integer. The added row
    // must read it back as the qlonglong 42, as a fresh cursor does.
    rs->setField(QStringLiteral("Number"), QStringLiteral("42"));
    rs->update();
    rs->moveFirst();
    const auto fresh = db.openTable(QStringLiteral("Kinds"));
    // For every field, the cursor that added the row and one opened afterwards must show the same
    // count, values and value types.
    QCOMPARE(rs->fieldCount(), fresh->fieldCount());
    for (int i = 0; i < fresh->fieldCount(); ++i) {
        QCOMPARE(rs->field(i), fresh->field(i));
        QCOMPARE(rs->field(i).typeId(), fresh->field(i).typeId());
    }
    QCOMPARE(rs->field(QStringLiteral("Number")), QVariant(qlonglong(42)));
    // D was never set and shows its default; N, with neither a value nor a default, reads null.
    QCOMPARE(rs->text(QStringLiteral("D")), QStringLiteral("default"));
    QVERIFY(rs->field(QStringLiteral("N")).isNull());

    // A column added behind the cursor's back (no row changes: the cursor does not reload).
    auto values = db.openTable(tdf::OnExecutionTable);
    // The column is added after the cursor opened. The cursor keeps its two fields, and its new
    // row reads Value as the empty default.
    db.execute(QStringLiteral("ALTER TABLE [On Execution] ADD COLUMN [Extra] TEXT DEFAULT 'x'"));
    values->addNew();
    values->setField(tdf::VariableField, QStringLiteral("a"));
    values->update();
    values->moveLast();
    QCOMPARE(values->fieldCount(), 2);
    QCOMPARE(values->text(tdf::VariableField), QStringLiteral("a"));
    QCOMPARE(values->text(tdf::ValueField), QStringLiteral(""));
}

// Two views named like the run-state table: one plain, and one recursive without end.
void TestRecordStore::onlyTablesAreRead_data() {
    QTest::addColumn<QString>("definition");
    QTest::newRow("view") << "CREATE VIEW [On Execution] AS SELECT 'a' AS [Variable], "
                             "'b' AS [Value]";
    QTest::newRow("recursive view without end")
        << "CREATE VIEW [On Execution] AS WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL "
           "SELECT k + 1 FROM n) SELECT k AS [Variable], '' AS [Value] FROM n";
}

void TestRecordStore::onlyTablesAreRead() {
    QFETCH(QString, definition);
    TestDir dir;
    const QString path = dir.filePath(QStringLiteral("answers.ans"));
    bool ok = false;
    // The file holds only the view, created by the tool.
    sqliteTool(path, definition + QLatin1Char(';'), &ok);
    QVERIFY(ok);
    for (const Database::Access access :
         {Database::Access::ReadWrite, Database::Access::ReadOnly}) {
        Database db;
        db.open(path, access);
        // In either access mode, a view is refused where a table is expected: by openTable, by a
        // query on it and by fieldNames. For the endless view the refusal must come before any
        // rows are read, or reading would not end.
        QCOMPARE(errorOf([&] { db.openTable(tdf::OnExecutionTable); }),
                 ErrorNumber::OperationNotSupported);
        QCOMPARE(errorOf([&] { db.openRecordset(QStringLiteral("SELECT * FROM [On Execution]")); }),
                 ErrorNumber::OperationNotSupported);
        QCOMPARE(errorOf([&] { db.fieldNames(tdf::OnExecutionTable); }),
                 ErrorNumber::OperationNotSupported);
    }
    // An external look-up database may offer a view to search.
    if (!definition.contains(QLatin1String("RECURSIVE"))) {
        // Opened as an external look-up database, the plain view's one row, whose Variable is a,
        // is found by a prefix search.
        Database external;
        external.openExternal(path, QStringLiteral(";"));
        QCOMPARE(external
                     .searchPrefix(QStringLiteral("On Execution"), tdf::VariableField,
                                   QStringLiteral("a"))
                     ->recordCount(),
                 1);
    }
}

void TestRecordStore::readOnlyOpenNeverWrites() {
    TestDir dir;
    const QString path = declarationsWith(dir, {QStringLiteral("Ärger"), QStringLiteral("b")});
    bool ok = false;
    // The tool switches the file to WAL mode before the read-only open.
    sqliteTool(path, QStringLiteral("PRAGMA journal_mode=WAL;"), &ok);
    QVERIFY(ok);
    const QByteArray before = dir.read(QStringLiteral("new.mdb"));
    {
        Database db;
        // Reads, a seek among them, work, while every write is refused with NotUpdatable.
        db.open(path, Database::Access::ReadOnly);
        QVERIFY(db.isReadOnly());
        auto rs = db.openTable(tdf::DeclarationsTable);
        rs->setIndex(tdf::PrimaryKey);
        rs->seek(QStringLiteral("="), QStringLiteral("ärger"));
        QVERIFY(!rs->noMatch());
        QCOMPARE(errorOf([&] { rs->addNew(); }), ErrorNumber::NotUpdatable);
        QCOMPARE(errorOf([&] { db.execute(QStringLiteral("DELETE FROM [Declarations]")); }),
                 ErrorNumber::NotUpdatable);
    }
    // After closing, the file's bytes are unchanged and no WAL side files were created.
    QCOMPARE(dir.read(QStringLiteral("new.mdb")), before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
    // A file whose header says WAL only in its read version is a WAL file to the engine too.
    QByteArray legacyWrite = before;
    // One header byte of the saved copy is set to 1. The read-only open must still read rows,
    // change nothing and leave no side files.
    legacyWrite[18] = 1;
    dir.write(QStringLiteral("new.mdb"), legacyWrite);
    {
        Database db;
        db.open(path, Database::Access::ReadOnly);
        QVERIFY(!db.openTable(tdf::DeclarationsTable)->eof());
    }
    QCOMPARE(dir.read(QStringLiteral("new.mdb")), legacyWrite);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
    // The original bytes are put back before the read-write open.
    dir.write(QStringLiteral("new.mdb"), before);
    // The read-write open of the programs' own files is still there.
    Database db;
    db.open(path);
    QVERIFY(!db.isReadOnly());
}

// Folded keys order by character codes: a, b, zeta, ärger, öl. So A precedes b, and the names with
// Ä and Ö come after zeta. The tool's Mitte sorts between b and zeta, at index 2.
void TestRecordStore::keyOrder_data() {
    QTest::addColumn<bool>("oldSchema");
    QTest::addColumn<bool>("toolRow");
    QTest::addColumn<QStringList>("expected");
    const QStringList stored{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("zeta"),
                             QStringLiteral("Ärger"), QStringLiteral("Öl")};
    QStringList withTool = stored;
    withTool.insert(2, QStringLiteral("Mitte"));
    QTest::newRow("every row with its folded key") << false << false << stored;
    QTest::newRow("a row the tool added without it") << false << true << withTool;
    QTest::newRow("file without the folded key") << true << false << stored;
    QTest::newRow("file without it, a row of the tool") << true << true << withTool;
}

void TestRecordStore::keyOrder() {
    // Key order is by the folded key's characters' codes, whether the rows hold their folded
    // key or not, opened in key order or chosen after the open.
    QFETCH(bool, oldSchema);
    QFETCH(bool, toolRow);
    QFETCH(QStringList, expected);
    TestDir dir;
    const QString path =
        onExecutionWith(dir,
                        {QStringLiteral("b"), QStringLiteral("Ärger"), QStringLiteral("A"),
                         QStringLiteral("zeta"), QStringLiteral("Öl")},
                        oldSchema);
    // The tool adds Mitte without a folded key, in either schema.
    if (toolRow) {
        bool ok = false;
        sqliteTool(
            path, QStringLiteral("INSERT INTO [On Execution] ([Variable]) VALUES ('Mitte');"), &ok);
        QVERIFY(ok);
    }
    Database db;
    db.open(path);
    const auto names = [](Recordset& rs) {
        QStringList result;
        for (; !rs.eof(); rs.moveNext())
            result.append(rs.text(tdf::VariableField));
        return result;
    };
    // openTableInKeyOrder opens on the first key, and setIndex after a plain open must give the
    // same order. The names lambda reads a cursor through to EOF.
    const auto keyed = db.openTableInKeyOrder(tdf::OnExecutionTable);
    QCOMPARE(where(*keyed), expected.first());
    QCOMPARE(names(*keyed), expected);
    const auto chosen = db.openTable(tdf::OnExecutionTable);
    chosen->setIndex(tdf::PrimaryKey);
    QCOMPARE(names(*chosen), expected);
    // Both seek and take new rows in their place.
    keyed->seek(QStringLiteral("="), QStringLiteral("ÖL"));
    QVERIFY(!keyed->noMatch());
    // After its walk, keyed stands at EOF, yet the seek still found Öl. Adding c keeps Öl current,
    // and c takes its place right after b.
    keyed->addNew();
    keyed->setField(tdf::VariableField, QStringLiteral("c"));
    keyed->update();
    QCOMPARE(keyed->text(tdf::VariableField), QStringLiteral("Öl"));
    keyed->moveFirst();
    QCOMPARE(names(*keyed).indexOf(QStringLiteral("c")), expected.indexOf(QStringLiteral("b")) + 1);
    // A table without a key has no key order.
    dir.copyFromApp(QStringLiteral("new.mdb"));
    db.open(dir.filePath(QStringLiteral("new.mdb")));
    // Templates has no key, so it cannot be opened in key order.
    QCOMPARE(errorOf([&] { db.openTableInKeyOrder(tdf::TemplatesTable); }),
             ErrorNumber::NotAnIndex);
}

void TestRecordStore::wholeCheckStandsForTheSameBytes() {
    // A file whose rows read well but whose index lacks some of them (SQLite gives wrong rows
    // from it without an error): only the whole check finds it.
    TestDir dir;
    const QString damaged = dir.filePath(QStringLiteral("damaged.ans"));
    QVERIFY(QFile::copy(
        QStringLiteral(SCV_SOURCE_DIR "/fuzz/corpus/fuzz_answers/index-missing-rows.ans"),
        damaged));
    // The copy is made owner-writable for the ReadWrite opens below.
    QFile::setPermissions(damaged, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray damagedBytes = dir.read(QStringLiteral("damaged.ans"));
    dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    const QString good = dir.filePath(QStringLiteral("OnExec.mdb"));
    const QByteArray goodBytes = dir.read(QStringLiteral("OnExec.mdb"));
    Database db;

    // A record of other bytes is no check of these: the file is checked, and refused.
    CheckedBytes other{goodBytes};
    // A record of other bytes, or an empty one, does not stand for a check of this file: the check
    // runs and the damaged file is refused.
    QCOMPARE(errorOf([&] { db.open(damaged, Database::Access::ReadWrite, &other); }),
             ErrorNumber::UnrecognizedFormat);
    CheckedBytes none;
    QCOMPARE(errorOf([&] { db.open(damaged, Database::Access::ReadWrite, &none); }),
             ErrorNumber::UnrecognizedFormat);
    // A failed check records nothing.
    QVERIFY(none.bytes.isEmpty());
    // A record of these very bytes stands for the check (here: one that would fail).
    CheckedBytes same{damagedBytes};
    // A record holding exactly these bytes lets the open skip the check, so even this damaged file
    // opens without error.
    QCOMPARE(errorOf([&] { db.open(damaged, Database::Access::ReadWrite, &same); }), 0);
    db.close();

    // A passed check records the bytes it passed, and only those.
    CheckedBytes record;
    db.open(good, Database::Access::ReadWrite, &record);
    db.close();
    // A passed check fills the record with the bytes it checked.
    QCOMPARE(record.bytes, goodBytes);
    QVERIFY(QFile::remove(damaged));
    QVERIFY(QFile::copy(good, damaged));
    QFile::setPermissions(damaged, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The damaged path now holds the good bytes. The record matches them, the open succeeds, and
    // the record is left as it was.
    QCOMPARE(errorOf([&] { db.open(damaged, Database::Access::ReadWrite, &record); }), 0);
    db.close();
    QCOMPARE(record.bytes, goodBytes);
    // A file in WAL mode is never taken as known: part of it may be in its log.
    bool ok = false;
    sqliteTool(good, QStringLiteral("PRAGMA journal_mode=WAL;"), &ok);
    QVERIFY(ok);
    CheckedBytes wal{dir.read(QStringLiteral("OnExec.mdb"))};
    // Even a record of its current bytes comes back emptied after opening the WAL-mode file.
    db.open(good, Database::Access::ReadOnly, &wal);
    db.close();
    QVERIFY(wal.bytes.isEmpty());
}

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_RecordStore.moc"
