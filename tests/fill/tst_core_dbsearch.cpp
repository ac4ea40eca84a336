// The look-up of memo steps through the core: the outcomes of a search on both kinds of
// look-up database, the updates it makes, and its failures, through the scripted seam and a
// recording view.
#include "FillTestSupport.h"
#include "LookupFixture.h"
#include "fill/core/NullFillView.h"
#include "shared/core/ScvError.h"
#include "shared/store/LookupKinds.h"
#include "shared/store/RecordStore.h"

#include <QDir>
#include <QTest>

using namespace scv;
using namespace scv::fill;

namespace {

// A form with the memo step Name (linked to the look-up) and the memo step Town.
FormContent lookupForm(const QString& engine, const QList<Pair>& updates) {
    // Builds the two-step form the look-up tests share; only Name carries a database link, so the
    // search is live on the first step and gone once the run moves to Town.
    FormContent content;
    FormVariable name{QStringLiteral("Name"), tdf::KindMemoInsert, QString(), QString()};
    // "dbase" links to the people directory with the dBASE type and upper-case table and field
    // names; any other engine string links to the lookup.db file with an empty type and mixed-case
    // names. Both resolve under the program directory through the /current// prefix.
    if (engine == QLatin1String("dbase"))
        name.fields = databaseLink(QStringLiteral("/current//people/"), LookupKinds::DbaseType,
                                   QStringLiteral("people"), QStringLiteral("NAME"), updates);
    else
        name.fields = databaseLink(QStringLiteral("/current//lookup.db"), QString(),
                                   QStringLiteral("People"), QStringLiteral("Name"), updates);
    // Name is added first, so variables[0] is the linked variable that loadError and
    // serverNotFound overwrite with their own links.
    content.variables << name
                      << FormVariable{QStringLiteral("Town"), tdf::KindMemoInsert, QString(),
                                      QString()};
    // Step order matters: the run starts on Name, where the search is offered, and cmdNext_Click
    // leads to Town, which has no search.
    content.steps << FormStep{QStringLiteral("Name"), QStringLiteral("Who?")}
                  << FormStep{QStringLiteral("Town"), QStringLiteral("Where?")};
    return content;
}

// Turns "field>variable" texts into update pairs, keeping their order. Each text is split at its
// first '>': "CITY>Town" gives CITY and Town, "a>b>c" gives a and "b>c", and a text without '>'
// gives the whole text and an empty variable.
QList<Pair> pairsOf(const QStringList& texts) {
    QList<Pair> pairs;
    for (const QString& text : texts)
        pairs << Pair{text.section(QLatin1Char('>'), 0, 0), text.section(QLatin1Char('>'), 1)};
    return pairs;
}

// Renders each recorded message box as "title [icon] text" so that whole sequences of boxes
// compare as string lists. Only Information and Stop get their own names; any other icon shows as
// "other".
QStringList boxesOf(const ScriptedInteraction& ui) {
    QStringList boxes;
    for (const ScriptedInteraction::Box& box : ui.boxes) {
        const char* icon = box.icon == MessageIcon::Information ? "info"
                           : box.icon == MessageIcon::Stop      ? "stop"
                                                                : "other";
        boxes << box.title + QStringLiteral(" [") + QLatin1String(icon) + QStringLiteral("] ") +
                     box.text;
    }
    return boxes;
}

// Every file below dir with its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(QDir(dir).filePath(name));
        file.open(QIODevice::ReadOnly);
        files.insert(name, file.readAll());
    }
    return files;
}

} // namespace

// Each slot builds its own harness, so no state carries over from one test to the next.
class TestCoreDatabaseSearch : public QObject {
    Q_OBJECT

private slots:
    void startup();
    void search_data();
    void search();
    void missingDatabase_data();
    void missingDatabase();
    void loadError_data();
    void loadError();
    void missingUpdateVariable();
    void serverNotFound();
    void headlessChoiceIsCancel();

private:
};

// A harness on the form, with both look-ups written into its program directory.
std::unique_ptr<FillHarness> harness(const FormContent& content) {
    // Both look-up databases hold the same people, whichever engine the form names. They are
    // written before load() so that the search set up at start-up finds them.
    auto fill = std::make_unique<FillHarness>();
    WriteSqliteLookup(fill->dir.filePath(QStringLiteral("lookup.db")), LookupPeople());
    // The dBASE writer is given this directory as its target, so it has to exist first.
    QDir(fill->dir.path()).mkdir(QStringLiteral("people"));
    WriteDbaseLookup(fill->dir.filePath(QStringLiteral("people")), LookupPeople());
    fill->load(content);
    return fill;
}

std::unique_ptr<FillHarness> harness(const QString& engine, const QList<Pair>& updates) {
    return harness(lookupForm(engine, updates));
}

void TestCoreDatabaseSearch::startup() {
    auto fill = harness(QStringLiteral("dbase"),
                        pairsOf({QStringLiteral("CITY>Town"), QStringLiteral("NAME>Name")}));
    const DatabaseSearch& search = fill->core->Memo.Search;
    QVERIFY(fill->core->Memo.HasDatabaseSearch());
    // The /current// prefix is replaced by the harness directory's path, and the rest of the link
    // is kept with its trailing slash.
    QCOMPARE(search.DBFilename(), fill->dir.path() + QStringLiteral("people/"));
    // The dBASE kind is reported as "DBASE IV".
    QCOMPARE(search.DBType(), QStringLiteral("DBASE IV"));
    QCOMPARE(search.DBTable(), QStringLiteral("people"));
    QCOMPARE(search.DBField(), QStringLiteral("NAME"));
    // The pairs keep the form's order, not an order sorted by field or variable.
    QCOMPARE(search.DBUpdates().Pairs,
             (QList<Pair>{{QStringLiteral("CITY"), QStringLiteral("Town")},
                          {QStringLiteral("NAME"), QStringLiteral("Name")}}));
    // Leaving the linked step drops the search, because Town carries no link.
    fill->core->cmdNext_Click();
    QVERIFY(!fill->core->Memo.HasDatabaseSearch());
}

// One row per case for each engine, so both stores must give identical outcomes, order of matches
// included.
void TestCoreDatabaseSearch::search_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("updates"); // field>variable
    QTest::addColumn<int>("choice");          // of the choice dialog, in found order; -1 cancel
    QTest::addColumn<QStringList>("matches"); // offered to choose from; empty: no dialog
    QTest::addColumn<QStringList>("fills");   // shown beside them; empty: not compared
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("town");
    QTest::addColumn<bool>("answersChanged");

    // withPhone puts PHONE between NAME and CITY to show that the fills follow the pairs' order
    // and not the table's columns.
    const QStringList both{"CITY>Town", "NAME>Name"};
    const QStringList townOnly{"CITY>Town"};
    const QStringList withPhone{"NAME>Name", "PHONE>Phone", "CITY>Town"};
    // Found in one order on every engine: by the value's character codes, then by the other
    // fields.
    const QStringList everyone{
        "  Lead", "Jones", "Jones", "O'Neil", "SMITHERS", "Smith", QStringLiteral("Ärger")};
    const QStringList none;
    // Row tags carry the engine as a prefix, so each case name is unique across the two loops.
    for (const char* engine : {"sqlite", "dbase"}) {
        // addRow returns a reference, and the lambda hands back its address so that each row can
        // be streamed through *row(...).
        const auto row = [engine](const char* name) {
            return &QTest::addRow("%s: %s", engine, name);
        };
        *row("two of three, the chosen one applied")
            << engine << "smi" << both << 0 << QStringList{"SMITHERS", "Smith"}
            << QStringList{"Town: Leeds", "Town: London"} << none << "SMITHERS"
            << "Leeds" << true;
        *row("two, cancelled: nothing applied")
            << engine << "smi" << both << -1 << QStringList{"SMITHERS", "Smith"} << none << none
            << "smi"
            << "" << false;
        *row("one match: the message, then the updates")
            << engine << "smithe" << both << -1 << none << none
            << QStringList{"Scrivana Wizard [info] smithe matched with SMITHERS"} << "SMITHERS"
            << "Leeds" << true;
        *row("same value twice: the first record chosen")
            << engine << "jo" << both << 0 << QStringList{"Jones", "Jones"}
            << QStringList{"Town: Hull", "Town: York"} << none << "Jones"
            << "Hull" << true;
        *row("same value twice: the second record chosen")
            << engine << "jo" << both << 1 << QStringList{"Jones", "Jones"}
            << QStringList{"Town: Hull", "Town: York"} << none << "Jones"
            << "York" << true;
        *row("every filled-in field beside the value, in the pairs' order")
            << engine << "jo" << withPhone << 1 << QStringList{"Jones", "Jones"}
            << QStringList{"Phone: 444; Town: Hull", "Phone: 333; Town: York"} << none << "Jones"
            << "York" << true;
        *row("quote searched as itself")
            << engine << "o'" << both << -1 << none << none
            << QStringList{"Scrivana Wizard [info] o' matched with O'Neil"} << "O'Neil"
            << "Cork" << true;
        *row("leading blanks kept")
            << engine << "  l" << both << -1 << none << none
            << QStringList{"Scrivana Wizard [info]   l matched with   Lead"} << "  Lead"
            << "Dover" << true;
        *row("other case outside ASCII")
            << engine << QString::fromUtf8("ä") << both << -1 << none << none
            << QStringList{QString::fromUtf8("Scrivana Wizard [info] ä matched with Ärger")}
            << QString::fromUtf8("Ärger") << QString::fromUtf8("Köln") << true;
        *row("no match") << engine << "smiths" << both << -1 << none << none
                         << QStringList{"Database Search [info] No match found!"} << "smiths"
                         << "" << false;
        *row("empty text: every record")
            << engine << "" << both << 0 << everyone << none << none << "  Lead"
            << "Dover" << true;
        *row("another variable only: no change flagged, memo kept")
            << engine << "smi" << townOnly << 1 << QStringList{"SMITHERS", "Smith"}
            << QStringList{"Town: Leeds", "Town: London"} << none << "smi"
            << "London" << false;
    }
}

void TestCoreDatabaseSearch::search() {
    QFETCH(QString, engine);
    QFETCH(QString, text);
    QFETCH(QStringList, updates);
    QFETCH(int, choice);
    QFETCH(QStringList, matches);
    QFETCH(QStringList, fills);
    QFETCH(QStringList, boxes);
    QFETCH(QString, name);
    QFETCH(QString, town);
    QFETCH(bool, answersChanged);

    // Phone is added so that the PHONE>Phone pair has a variable to fill; rows without that pair
    // leave it untouched.
    FormContent content = lookupForm(engine, pairsOf(updates));
    content.variables << FormVariable{QStringLiteral("Phone"), tdf::KindMemoInsert, QString(),
                                      QString()};
    auto fill = harness(content);
    FillController& core = *fill->core;
    // Sets the memo as if typed, with the caret at the end of the text in the view.
    core.Memo.tbxData_Change(text);
    fill->view.setMemoText(text, int(text.size()));
    // Cleared after typing, so only what the look-up itself does can set the flag.
    core.State.AnswersChanged = false;
    // A choice is queued only when a dialog is expected; std::nullopt stands for the user
    // cancelling it.
    if (!matches.isEmpty())
        fill->view.matchChoices << (choice < 0 ? std::nullopt : std::optional<int>(choice));
    // For dBASE the people directory is snapshotted; for SQLite, filePath of an empty name is the
    // program directory itself, where lookup.db lies.
    const QMap<QString, QByteArray> before = snapshot(fill->dir.filePath(
        engine == QLatin1String("dbase") ? QStringLiteral("people") : QString()));

    // The search takes the memo's current text as its prefix.
    core.Memo.Search.cmdApprox_Click();

    QCOMPARE(boxesOf(fill->ui), boxes);
    // At most one list may have been offered, and it must be exactly the expected matches in found
    // order.
    QCOMPARE(fill->view.matchLists,
             matches.isEmpty() ? QList<QStringList>{} : QList<QStringList>{matches});
    if (!fills.isEmpty())
        QCOMPARE(fill->view.matchFills, QList<QStringList>{fills});
    QCOMPARE(fill->value(QStringLiteral("Name")), name);
    QCOMPARE(fill->value(QStringLiteral("Town")), town);
    QCOMPARE(core.State.AnswersChanged, answersChanged);
    // The memo shows its variable's value, and the run state is back on the step's row.
    QCOMPARE(fill->view.memoText, name);
    QCOMPARE(core.Memo.tbxData(), name);
    // The caret after the text, so that typing goes on after what the look-up filled in.
    QCOMPARE(fill->view.selection.start, int(name.size()));
    QCOMPARE(fill->view.selection.length, 0);
    QCOMPARE(core.State.currentVariable(), QStringLiteral("Name"));
    // Nothing written beside or into the look-up database.
    const QMap<QString, QByteArray> after = snapshot(fill->dir.filePath(
        engine == QLatin1String("dbase") ? QStringLiteral("people") : QString()));
    // The SQLite comparison is limited to lookup.db, since the program directory also holds the
    // harness's own files.
    if (engine == QLatin1String("dbase"))
        QCOMPARE(after, before);
    else
        QCOMPARE(after.value(QStringLiteral("lookup.db")),
                 before.value(QStringLiteral("lookup.db")));
    // A journal or WAL file left behind would mean the search opened the database for writing.
    QVERIFY(!QFile::exists(fill->dir.filePath(QStringLiteral("lookup.db-journal"))));
    QVERIFY(!QFile::exists(fill->dir.filePath(QStringLiteral("lookup.db-wal"))));
    QVERIFY(fill->ui.unexpected.isEmpty());
}

void TestCoreDatabaseSearch::missingDatabase_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("remove"); // what is taken away from the program directory
    QTest::newRow("sqlite: no file") << "sqlite"
                                     << "lookup.db";
    QTest::newRow("dbase: no directory") << "dbase"
                                         << "people";
    // Only the table file is removed and its directory is kept. This must still count as a missing
    // database.
    QTest::newRow("dbase: a directory without files") << "dbase"
                                                      << "people/People.dbf";
}

void TestCoreDatabaseSearch::missingDatabase() {
    QFETCH(QString, engine);
    QFETCH(QString, remove);
    auto fill = harness(engine, pairsOf({QStringLiteral("NAME>Name")}));
    const QString path = fill->dir.filePath(remove);
    // QVERIFY makes the test fail when the removal itself fails, so the case cannot pass on an
    // intact database.
    if (QFileInfo(path).isDir())
        QVERIFY(QDir(path).removeRecursively());
    else
        QVERIFY(QFile::remove(path));
    fill->core->Memo.tbxData_Change(QStringLiteral("smi"));
    fill->core->Memo.Search.cmdApprox_Click();
    // The message quotes the resolved path: the directory with its trailing slash for dBASE, the
    // file for SQLite.
    const QString expected = engine == QLatin1String("dbase")
                                 ? fill->dir.path() + QStringLiteral("people/")
                                 : fill->dir.path() + QStringLiteral("lookup.db");
    QCOMPARE(boxesOf(fill->ui), QStringList{QStringLiteral("Error! [stop] DBFilename - ") +
                                            expected + QStringLiteral(" - doesn't exist!")});
    QVERIFY(fill->view.matchLists.isEmpty());
    // The failed search leaves the typed text in the memo's variable.
    QCOMPARE(fill->value(QStringLiteral("Name")), QStringLiteral("smi"));
}

void TestCoreDatabaseSearch::loadError_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("updates");
    // When badField is empty, the error comes from the search itself, before any field is read.
    QTest::addColumn<QString>("badField"); // of an update pair; "" when the search fails
    QTest::addColumn<QString>("town");     // after the failure

    for (const char* engine : {"sqlite", "dbase"}) {
        const auto row = [engine](const char* name) {
            return &QTest::addRow("%s: %s", engine, name);
        };
        *row("no such table") << engine << "Persons"
                              << "Name" << QStringList{"CITY>Town", "NAME>Name"} << ""
                              << "";
        *row("no such field") << engine << "People"
                              << "Surname" << QStringList{"CITY>Town"} << ""
                              << "";
        // The pair before the bad field stays applied; the one after it is not.
        *row("update from a missing field")
            << engine << "People"
            << "Name" << QStringList{"CITY>Town", "STREET>Name", "NAME>Name"} << "STREET"
            << "Leeds";
    }
}

void TestCoreDatabaseSearch::loadError() {
    QFETCH(QString, engine);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QStringList, updates);
    QFETCH(QString, badField);
    QFETCH(QString, town);
    FormContent content = lookupForm(engine, pairsOf(updates));
    // Replaces Name's link with this row's table and field, keeping the engine's path and type
    // from lookupForm.
    content.variables[0].fields =
        databaseLink(engine == QLatin1String("dbase") ? QStringLiteral("/current//people/")
                                                      : QStringLiteral("/current//lookup.db"),
                     engine == QLatin1String("dbase") ? LookupKinds::DbaseType : QString(), table,
                     field, pairsOf(updates));
    auto fill = harness(content);
    DatabaseSearch& search = fill->core->Memo.Search;
    fill->core->Memo.tbxData_Change(QStringLiteral("smithe"));
    // Reset so that the later check shows a failed load never sets the flag, even after Town was
    // written.
    fill->core->State.AnswersChanged = false;

    // The store's own failure, as the message must quote it.
    const auto failure = [&]() -> std::pair<int, QString> {
        try {
            Database db;
            db.openExternal(search.DBFilename(), search.DBType() + QLatin1Char(';'));
            auto rs = db.searchPrefix(table, field, QStringLiteral("smithe"));
            rs->text(badField);
        } catch (const ScvError& error) {
            return {error.number(), error.description()};
        }
        return {0, QString()};
    }();
    // A zero number would mean the store did not fail, and the row would test nothing.
    QVERIFY(failure.first != 0);
    search.cmdApprox_Click();

    QStringList expected;
    if (!badField.isEmpty())
        expected << QStringLiteral("Scrivana Wizard [info] smithe matched with SMITHERS");
    // The description comes first and the error number last.
    expected << QStringLiteral("Error! [stop] Error loading database: %1: %2")
                    .arg(failure.second)
                    .arg(failure.first);
    QCOMPARE(boxesOf(fill->ui), expected);
    QCOMPARE(fill->value(QStringLiteral("Town")), town);
    QCOMPARE(fill->value(QStringLiteral("Name")), QStringLiteral("smithe"));
    QCOMPARE(fill->core->State.currentVariable(), QStringLiteral("Name"));
    QCOMPARE(fill->core->State.AnswersChanged, false);
    QVERIFY(fill->view.matchLists.isEmpty());
}

// Nobody is no variable of the form. CITY>Town is applied before that pair fails and NAME>Name
// after it is not, so Town is Leeds and Name stays "smithe".
void TestCoreDatabaseSearch::missingUpdateVariable() {
    // The pair before the missing variable is applied, the one after it is not.
    auto fill = harness(QStringLiteral("sqlite"),
                        pairsOf({QStringLiteral("CITY>Town"), QStringLiteral("PHONE>Nobody"),
                                 QStringLiteral("NAME>Name")}));
    fill->core->Memo.tbxData_Change(QStringLiteral("smithe"));
    fill->core->Memo.Search.cmdApprox_Click();
    // The success message still comes first, because the match was found before the updates ran.
    QCOMPARE(boxesOf(fill->ui),
             (QStringList{QStringLiteral("Scrivana Wizard [info] smithe matched with SMITHERS"),
                          QStringLiteral("Error! [stop] Couldn't find DBUpdates::MyVariables")}));
    QCOMPARE(fill->value(QStringLiteral("Town")), QStringLiteral("Leeds"));
    QCOMPARE(fill->value(QStringLiteral("Name")), QStringLiteral("smithe"));
    QCOMPARE(fill->core->State.currentVariable(), QStringLiteral("Name"));
}

void TestCoreDatabaseSearch::serverNotFound() {
    // A connection string is no path: no listing of it, the server's own failure instead.
    FormContent content = lookupForm(QStringLiteral("sqlite"), {});
    // The host names a socket directory that does not exist, so the connection fails, and
    // connect_timeout=2 bounds the wait.
    const QString connection = QStringLiteral("host=/nonexistent-socket-directory dbname=people "
                                              "connect_timeout=2");
    content.variables[0].fields = databaseLink(
        connection, LookupKinds::ServerType, QStringLiteral("people"), QStringLiteral("name"), {});
    auto fill = harness(content);
    fill->core->Memo.tbxData_Change(QStringLiteral("smi"));
    fill->core->Memo.Search.cmdApprox_Click();
    const QStringList boxes = boxesOf(fill->ui);
    // Only the start and the trailing number are checked; the description between them is not
    // compared.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith(QStringLiteral("Error! [stop] Error loading database: ")),
             qPrintable(boxes[0]));
    QVERIFY2(
        boxes[0].endsWith(QStringLiteral(": ") + QString::number(ErrorNumber::CannotOpenDatabase)),
        qPrintable(boxes[0]));
    QCOMPARE(fill->value(QStringLiteral("Name")), QStringLiteral("smi"));
}

// A view without a window answers any choice with std::nullopt, the value the search rows use for
// a cancelled dialog.
void TestCoreDatabaseSearch::headlessChoiceIsCancel() {
    NullFillView view;
    QCOMPARE(view.chooseMatch(LookupMatches({QStringLiteral("a"), QStringLiteral("b")})),
             std::nullopt);
}

// Runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestCoreDatabaseSearch)
#include "tst_core_dbsearch.moc"
