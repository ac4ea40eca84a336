/*
 * Tests the core stepping logic of the form filler: how it loads a form file, keeps its run state
 * and moves through steps, driven through a FillHarness that records message boxes and view state
 * instead of showing them. Each test builds a form with makeForm or memoForm, loads it, then calls
 * the core's click and change handlers in the order a user would, and checks the view fields and
 * stored answers. Several tests change the form or its file system with the sqlite3 and mount
 * programs, so those tools must be on the path.
 */
#include "FillTestSupport.h"
#include "fill/core/ProgramEnd.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace scv;
using namespace scv::fill;

// Qt test class whose private slots QTest runs one by one, each with a fresh FillHarness, so no
// state carries between tests; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestCoreSteps : public QObject {
    Q_OBJECT

private slots:
    void loadFailure_data();
    void loadFailure();
    void formIsOnlyRead_data();
    void formIsOnlyRead();
    void formOnReadOnlyMountLoads();
    void loadState();
    void runStateKeepsDeclarationOrder();
    void buttons_data();
    void buttons();
    void jump();
    void jumpEntryText_data();
    void jumpEntryText();
    void undeclaredStep_data();
    void undeclaredStep();
    void listFrame_data();
    void listFrame();
    void dateFrame_data();
    void dateFrame();
    void dateFrameKeepsAnswersChanged();
    void memoClearAndGetData_data();
    void memoClearAndGetData();
};

void TestCoreSteps::loadFailure_data() {
    // An empty file name makes the test build f.tdf from the trimmed memo form; any other name is
    // looked up in the harness directory as it stands.
    QTest::addColumn<QString>("file"); // "" = the form below
    QTest::addColumn<int>("variables");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("boxes");
    // Empty means the built form is loaded unchanged.
    QTest::addColumn<QString>("alteration"); // SQL run on the form, by the sqlite3 program

    // Expected box texts are prefixes; any %1 is replaced with the harness directory path before
    // comparing.
    QTest::newRow("missing file") << "missing.tdf" << 1 << 1
                                  << QStringList{"%1missing.tdf could not be found."} << "";
    QTest::newRow("not a database")
        << "junk.tdf" << 1 << 1 << QStringList{"Error starting up: "} << "";
    QTest::newRow("no steps") << "" << 1 << 0
                              << QStringList{"[FormOrder rst] has no entries!",
                                             "Error starting up: "}
                              << "";
    QTest::newRow("no variables") << "" << 0 << 1
                                  << QStringList{"[Declarations rst] has no entries!",
                                                 "Error starting up: "}
                                  << "";
    QTest::newRow("both empty") << "" << 0 << 0
                                << QStringList{"[FormOrder rst] has no entries!",
                                               "[Declarations rst] has no entries!",
                                               "Error starting up: "}
                                << "";
    // One message at load, never a failure on every step.
    QTest::newRow("no Default Choices field")
        << "" << 3 << 3
        << QStringList{"Error starting up: The template definition file '%1f.tdf' lacks the "
                       "field [Declarations].[Default Choices]."}
        << "ALTER TABLE [Declarations] DROP COLUMN [Default Choices];";
    QTest::newRow("no Templates table")
        << "" << 1 << 1
        << QStringList{"Error starting up: The template definition file '%1f.tdf' lacks the "
                       "table [Templates]."}
        << "DROP TABLE [Templates];";
    // The recursive view never ends, so this row passes only if the loader rejects the object type
    // without reading all its rows.
    QTest::newRow("Form Order a view without end")
        << "" << 1 << 1
        << QStringList{"Error starting up: The template definition file '%1f.tdf' holds "
                       "[Form Order] as something other than a table"}
        << "DROP TABLE [Form Order]; CREATE VIEW [Form Order] AS WITH RECURSIVE n(k) AS "
           "(SELECT 0 UNION ALL SELECT k + 1 FROM n) SELECT k AS [ID], 'V0' AS [Variable], "
           "'x' AS [Message] FROM n;";
    QTest::newRow("Declarations a view without end")
        << "" << 1 << 1
        << QStringList{"Error starting up: The template definition file '%1f.tdf' holds "
                       "[Declarations] as something other than a table"}
        << "DROP TABLE [Declarations]; CREATE VIEW [Declarations] AS WITH RECURSIVE n(k) AS "
           "(SELECT 0 UNION ALL SELECT k + 1 FROM n) SELECT 'V' || k AS [Variable], "
           "'Memo Insert' AS [Kind Of Variable], '' AS [Default Value], '' AS "
           "[Default Choices], '' AS [Database Filename], '' AS [Database Type], '' AS "
           "[Database Table], '' AS [Database Field], '' AS [Database Updates], '' AS "
           "[File Directory] FROM n;";
}

void TestCoreSteps::loadFailure() {
    QFETCH(QString, file);
    QFETCH(int, variables);
    QFETCH(int, steps);
    QFETCH(QStringList, boxes);
    QFETCH(QString, alteration);

    // junk.tdf is written in every row, but only the "not a database" row names it.
    FillHarness h;
    h.dir.write(QStringLiteral("junk.tdf"), "this is no database");
    // The memo form is built with enough rows for the larger count and then trimmed, so a count of
    // 0 leaves that table empty; for example 0 variables and 1 step keeps one step and drops every
    // declaration.
    FormContent content = memoForm(std::max(variables, steps));
    content.variables = content.variables.mid(0, variables);
    content.steps = content.steps.mid(0, steps);
    h.core->State.TDFFilename =
        file.isEmpty() ? makeForm(h.dir, QStringLiteral("f.tdf"), content) : h.dir.filePath(file);
    // The sqlite3 program must exit with 0, or the row fails before the load is tried.
    if (!alteration.isEmpty())
        QCOMPARE(
            QProcess::execute(QStringLiteral("sqlite3"), {h.core->State.TDFFilename, alteration}),
            0);
    // Each failing load must end in ProgramEnd rather than return normally.
    QVERIFY_THROWS_EXCEPTION(ProgramEnd, h.core->LoadTDF());
    const QStringList shown = h.ui.boxTexts();
    // Box count is checked first, so an extra or missing message fails even when every shown
    // prefix matches.
    QCOMPARE(shown.size(), boxes.size());
    for (int k = 0; k < boxes.size(); ++k)
        QVERIFY2(shown.at(k).startsWith(boxes.at(k).arg(h.dir.path())), qPrintable(shown.at(k)));
    // Only the last box, the start-up error, is required to carry the "Error!" title.
    QCOMPARE(h.ui.boxes.last().title, QStringLiteral("Error!"));
}

void TestCoreSteps::formIsOnlyRead_data() {
    QTest::addColumn<QString>("journal");
    QTest::newRow("rollback journal") << "DELETE";
    QTest::newRow("WAL") << "WAL";
}

// Loads, steps, types and saves, then requires the form file's bytes to match what they were
// before and no -wal or -shm file beside it, in both journal modes.
void TestCoreSteps::formIsOnlyRead() {
    QFETCH(QString, journal);
    FillHarness h;
    const QString form = makeForm(h.dir, QStringLiteral("f.tdf"), memoForm(3));
    QCOMPARE(QProcess::execute(QStringLiteral("sqlite3"),
                               {form, QStringLiteral("PRAGMA journal_mode=%1;").arg(journal)}),
             0);
    const QByteArray before = h.dir.read(QStringLiteral("f.tdf"));
    h.core->State.TDFFilename = form;
    h.core->LoadTDF();
    QVERIFY(h.ui.boxTexts().isEmpty());
    // The typed answer must still reach V1 even though the form's database is open read-only.
    QVERIFY(h.core->State.Form.database().isReadOnly());
    h.core->cmdNext_Click();
    h.core->Memo.tbxData_Change(QStringLiteral("typed"));
    QCOMPARE(h.value(QStringLiteral("V1")), QStringLiteral("typed"));
    h.core->NewCode();
    h.core->CloseDatabases();
    QCOMPARE(h.dir.read(QStringLiteral("f.tdf")), before);
    QVERIFY(!QFile::exists(form + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(form + QStringLiteral("-shm")));
}

// Results are collected into locals and the file system is unmounted before any check, because a
// failing QVERIFY returns at once and would leave the mount in place.
void TestCoreSteps::formOnReadOnlyMountLoads() {
    // Tests run as root, whom file permissions do not stop: only a read-only file system
    // refuses every write.
    FillHarness h;
    const QString form = makeForm(h.dir, QStringLiteral("f.tdf"), memoForm(2));
    QCOMPARE(QProcess::execute(QStringLiteral("sqlite3"), {form, "PRAGMA journal_mode=WAL;"}), 0);
    const QString mount = h.dir.filePath(QStringLiteral("ro"));
    QVERIFY(QDir().mkpath(mount));
    if (QProcess::execute(QStringLiteral("mount"),
                          {"-t", "tmpfs", "-o", "size=4m", "tmpfs", mount}) != 0)
        QSKIP("no permission to mount a file system here");
    const QString path = mount + QStringLiteral("/f.tdf");
    const bool copied = QFile::copy(form, path);
    const int remounted =
        QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", "tmpfs", mount});
    // The load runs only when the copy and the read-only remount both worked; otherwise the checks
    // below fail on copied or remounted.
    if (copied && remounted == 0) {
        h.core->State.TDFFilename = path;
        try {
            h.core->LoadTDF();
        } catch (const ProgramEnd&) {
        }
    }
    const QStringList shown = h.ui.boxTexts();
    const bool loaded = h.core->State.loaded();
    h.core->CloseDatabases();
    QProcess::execute(QStringLiteral("umount"), {mount});
    QVERIFY(copied);
    QCOMPARE(remounted, 0);
    QCOMPARE(shown, QStringList());
    QVERIFY(loaded);
}

// Checks the state right after a successful load: defaults, base directory, auto-save caption,
// progress bar, first step and a clean AnswersChanged flag.
void TestCoreSteps::loadState() {
    FillHarness h;
    FormContent content;
    content.variables = {{"Client", tdf::KindMemoInsert, "Smith", ""},
                         {"Due", tdf::KindDate, "not used", ""}};
    content.steps = {{"Client", "Who?"}, {"Due", "When?"}};
    content.baseDirectory = tdf::CurrentMarker;
    content.autoSave = {"Client", "Due"};
    h.load(content);

    QVERIFY(h.ui.boxTexts().isEmpty());
    QCOMPARE(h.value("Client"), QStringLiteral("Smith"));
    // A date variable whose default is no date starts as the harness's today date in long form.
    QCOMPARE(h.value("Due"), QStringLiteral("March 7, 1997"));
    QCOMPARE(h.core->State.BaseDirectory, QDir::currentPath());
    QVERIFY(h.view.autoSaveVisible);
    // Auto-save names are joined with the platform directory separator and given an .ans ending.
    QCOMPARE(h.view.autoSaveCaption, QStringLiteral("Client%1Due.ans").arg(QDir::separator()));
    QCOMPARE(h.view.barValues, (QList<int>{0, 18, 36, 54, 72, 90, 100}));
    QCOMPARE(h.view.barColours,
             (QList<BarColour>{FillController::LoadingColour, FillController::LoadedColour}));
    // After load the form order recordset sits on its first row, ID 0, and the memo frame (tab 1)
    // shows its value.
    QCOMPARE(h.core->State.FormOrderRst->text(tdf::IdField), QStringLiteral("0"));
    QCOMPARE(h.view.jumpSelection, 0);
    QCOMPARE(h.view.tab, 1);
    QCOMPARE(h.view.memoText, QStringLiteral("Smith"));
    QVERIFY(!h.core->State.AnswersChanged);

    // Loading another form leaves only its variables.
    h.ui.chooseFileName(makeForm(h.dir, QStringLiteral("other.tdf"), memoForm(1)));
    // LFCode loads the file name queued by chooseFileName; answers from the first form must not
    // survive.
    h.core->LFCode();
    QCOMPARE(h.value("Client"), QStringLiteral("<none>"));
    QCOMPARE(h.value("V0"), QString());
    QVERIFY(!h.view.autoSaveVisible);
    QCOMPARE(h.view.title, QStringLiteral("Scrivana Wizard [%1other.tdf]").arg(h.dir.path()));
}

// The run state, and every answer file copied from it, lists the variables as the form
// declares them, whatever their key order; the steps still find each by name.
void TestCoreSteps::runStateKeepsDeclarationOrder() {
    FillHarness h;
    FormContent content;
    content.variables = {{"Zed", tdf::KindMemoInsert, "last", ""},
                         {"alpha", tdf::KindMemoInsert, "first", ""},
                         {"Mid", tdf::KindMemoInsert, "middle", ""}};
    content.steps = {{"alpha", "A?"}, {"Mid", "M?"}, {"Zed", "Z?"}};
    h.load(content);
    QVERIFY(h.ui.boxTexts().isEmpty());
    const std::unique_ptr<Recordset> stored =
        h.core->State.RunStateDatabase.openTable(tdf::OnExecutionTable);
    QStringList rows;
    // Rows are read in the stored table's own order, which must match declaration order, not
    // sorted by name.
    for (; !stored->eof(); stored->moveNext())
        rows.append(stored->text(tdf::VariableField) + QLatin1Char('=') +
                    stored->text(tdf::ValueField));
    QCOMPARE(rows, (QStringList{"Zed=last", "alpha=first", "Mid=middle"}));
    // Lookups by name ignore case: "ALPHA" finds alpha and "zed" finds Zed.
    QCOMPARE(h.value("ALPHA"), QStringLiteral("first"));
    QCOMPARE(h.value("zed"), QStringLiteral("last"));
}

void TestCoreSteps::buttons_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("next");
    // Back is enabled except on the first step and Next except on the last; a single step enables
    // neither.
    QTest::newRow("single step") << 1 << 0 << false << false;
    QTest::newRow("first of two") << 2 << 0 << false << true;
    QTest::newRow("second of two") << 2 << 1 << true << false;
    QTest::newRow("middle of three") << 3 << 1 << true << true;
}

void TestCoreSteps::buttons() {
    QFETCH(int, steps);
    QFETCH(int, nexts);
    QFETCH(bool, back);
    QFETCH(bool, next);
    FillHarness h;
    h.load(memoForm(steps));
    for (int k = 0; k < nexts; ++k)
        h.core->cmdNext_Click();
    QCOMPARE(h.view.backEnabled, back);
    QCOMPARE(h.view.nextEnabled, next);
    QCOMPARE(h.view.jumpSelection, nexts);
    QCOMPARE(h.view.memoPrompt, QStringLiteral("Enter V%1").arg(nexts));
    // Every row expects StepDirection to be -1, including rows with no Next clicks.
    QCOMPARE(h.core->State.StepDirection, -1);
}

void TestCoreSteps::jump() {
    FillHarness h;
    h.load(memoForm(5));
    // Jumping to list entry 3 shows V3, a middle step of five, so both buttons are enabled.
    h.core->cbxJumplist_Click(3);
    QCOMPARE(h.view.memoPrompt, QStringLiteral("Enter V3"));
    QVERIFY(h.view.backEnabled && h.view.nextEnabled);
    h.core->cmdNext_Click();
    QCOMPARE(h.view.memoPrompt, QStringLiteral("Enter V4"));
    QCOMPARE(h.view.jumpSelection, 4);
    QVERIFY(h.view.backEnabled && !h.view.nextEnabled);
    h.core->cmdBack_Click();
    QCOMPARE(h.view.jumpSelection, 3);
    // Typing goes into the variable of the step on show only.
    h.core->Memo.tbxData_Change(QStringLiteral("three"));
    QCOMPARE(h.value("V3"), QStringLiteral("three"));
    QCOMPARE(h.value("V4"), QString());
    QVERIFY(h.core->State.AnswersChanged);
    // The test requires that at least one tool window close has been recorded by this point.
    QVERIFY(h.view.toolWindowCloses > 0);
}

void TestCoreSteps::jumpEntryText_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("entry");
    // A line break in a message becomes a space and the entry is cut short; every message entry
    // starts with "msg: " and ends with "...", even one as short as "Hello".
    QTest::newRow("message with line break") << "<message>"
                                             << "Please check\r\nthe address below before going on"
                                             << "msg: Please check the address...";
    QTest::newRow("short message") << "<message>"
                                   << "Hello"
                                   << "msg: Hello...";
    QTest::newRow("variable") << "Client"
                              << "Who?"
                              << "Client";
}

void TestCoreSteps::jumpEntryText() {
    QFETCH(QString, variable);
    QFETCH(QString, message);
    QFETCH(QString, entry);
    FillHarness h;
    FormContent content = memoForm(1);
    content.variables << FormVariable{"Client", tdf::KindMemoInsert, "", ""};
    content.steps = {{variable, message}, {"V0", "x"}};
    h.load(content);
    QCOMPARE(h.view.jumpEntries, (QStringList{entry, "V0"}));
    // Only a message step is shown on tab 0 with its full text as the caption.
    if (variable == tdf::MessageMarker) {
        QCOMPARE(h.view.tab, 0);
        QCOMPARE(h.view.messageCaption, message);
    }
}

void TestCoreSteps::undeclaredStep_data() {
    QTest::addColumn<QString>("kind"); // "" = not declared
    QTest::addColumn<QStringList>("boxes");
    // A step naming an undeclared variable raises this box only when it is reached; a declared
    // variable of an unknown kind raises none.
    QTest::newRow("not declared")
        << ""
        << QStringList{"Tried to search for [formorder rst]::variable but couldn't find in "
                       "[declarations rst] or [onexecution rst]."};
    QTest::newRow("unknown kind") << "Spreadsheet" << QStringList();
}

void TestCoreSteps::undeclaredStep() {
    QFETCH(QString, kind);
    QFETCH(QStringList, boxes);
    FillHarness h;
    FormContent content = memoForm(1);
    content.steps << FormStep{"Ghost", "Boo"};
    if (!kind.isEmpty())
        content.variables << FormVariable{"Ghost", kind, "", ""};
    h.load(content);
    // Input is enabled while the first step, V0, is on show; "kept" goes into V0 before moving on.
    QVERIFY(h.view.frameInputEnabled);
    h.core->Memo.tbxData_Change(QStringLiteral("kept"));
    h.core->cmdNext_Click();
    QCOMPARE(h.ui.boxTexts(), boxes);
    // The memo frame stays on show, takes no input and writes into no row.
    QCOMPARE(h.view.tab, 1);
    QVERIFY(!h.view.frameInputEnabled);
    h.core->Memo.tbxData_Change(QStringLiteral("typed"));
    // Typing while input is disabled must not change V0, which still holds the value typed before
    // moving.
    QCOMPARE(h.value("V0"), QStringLiteral("kept"));
    h.core->cmdBack_Click();
    // Going back to V0 re-enables input and shows its stored text.
    QVERIFY(h.view.frameInputEnabled);
    QCOMPARE(h.view.memoText, QStringLiteral("kept"));
}

void TestCoreSteps::listFrame_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("selected");
    // Choices are shown sorted without regard to case (Adams, baker, Smith), so Smith is at index
    // 2; matching the stored value to a choice is case-sensitive, so "smith" selects nothing.
    QTest::newRow("value among the choices") << "Smith" << 2;
    QTest::newRow("value matches with case only") << "smith" << -1;
    QTest::newRow("value not among the choices") << "Jones" << -1;
}

void TestCoreSteps::listFrame() {
    QFETCH(QString, value);
    QFETCH(int, selected);
    FillHarness h;
    FormContent content;
    content.variables = {
        {"Name", tdf::KindList, value, RevertDfChoices(TextList{{"Smith", "Adams", "baker"}})}};
    content.steps = {{"Name", "Pick"}};
    h.load(content);
    QCOMPARE(h.view.listChoices, (QStringList{"Adams", "baker", "Smith"}));
    QCOMPARE(h.view.listSelected, selected);
    QCOMPARE(h.view.tab, 2);
    QCOMPARE(h.value("Name"), value);
    // Showing the list must not count as a change; only the click below does.
    QVERIFY(!h.core->State.AnswersChanged);
    h.core->List.lbxChoices_Click(0);
    QCOMPARE(h.value("Name"), QStringLiteral("Adams"));
    QVERIFY(h.core->State.AnswersChanged);
}

void TestCoreSteps::dateFrame_data() {
    // Month indices count from 0, so 1 is February, 3 is April and 11 is December.
    QTest::addColumn<int>("month"); // entry index; -1 = leave
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("stored");
    const QString kept = QStringLiteral("January 5, 1997");
    // Day 31 of February 1997, a 28-day month, rolls over by 3 days to March 3; day 31 of 30-day
    // April rolls over to May 1.
    QTest::newRow("carry into March") << 1 << "31"
                                      << "1997"
                                      << "March 3, 1997";
    QTest::newRow("day 31 of April") << 3 << "31"
                                     << "1997"
                                     << "May 1, 1997";
    QTest::newRow("plain date") << 11 << "24"
                                << "2001"
                                << "December 24, 2001";
    // Each -1 row holds input the date frame rejects (a two-digit year, day 0 or 32, an empty or
    // non-numeric day, year 9999), so the stored value stays January 5, 1997.
    QTest::newRow("two-digit year") << -1 << "5"
                                    << "97" << kept;
    QTest::newRow("day 0") << -1 << "0"
                           << "1997" << kept;
    QTest::newRow("day 32") << -1 << "32"
                            << "1997" << kept;
    QTest::newRow("empty day") << -1 << ""
                               << "1997" << kept;
    QTest::newRow("letters") << -1 << "x"
                             << "1997" << kept;
    QTest::newRow("year 9999") << -1 << "5"
                               << "9999" << kept;
}

void TestCoreSteps::dateFrame() {
    QFETCH(int, month);
    QFETCH(QString, day);
    QFETCH(QString, year);
    QFETCH(QString, stored);
    FillHarness h;
    FormContent content;
    content.variables = {{"Due", tdf::KindDate, "", ""}};
    content.steps = {{"Due", "When?"}};
    h.load(content);
    h.setValue("Due", "January 5, 1997");
    // ResetAnswers replaces the value set just before with today's date, which the harness fixes
    // at March 7, 1997.
    h.core->Answers.ResetAnswers(); // back to today's date
    QCOMPARE(h.value("Due"), QStringLiteral("March 7, 1997"));
    h.setValue("Due", "January 5, 1997");
    // Jumping to step 0 redisplays the date frame so it shows the value just set instead of the
    // reset one.
    h.core->cbxJumplist_Click(0);
    QCOMPARE(h.view.month, 0);
    QCOMPARE(h.view.dayText, QStringLiteral("5"));
    QCOMPARE(h.view.yearText, QStringLiteral("1997"));

    // Day and year are entered before the month, so in the carry rows the day 31 is applied when
    // the month is clicked.
    h.core->Date.tbxDay_Change(day);
    h.core->Date.tbxYear_Change(year);
    if (month >= 0)
        h.core->Date.lbxMonth_Click(month);
    QCOMPARE(h.value("Due"), stored);
}

void TestCoreSteps::dateFrameKeepsAnswersChanged() {
    FillHarness h;
    FormContent content;
    content.variables = {{"Due", tdf::KindDate, "", ""}, {"V", tdf::KindMemoInsert, "", ""}};
    content.steps = {{"V", "v"}, {"Due", "When?"}};
    h.load(content);
    h.setValue("Due", "no date at all");
    h.core->cmdNext_Click();
    // A value that is no date shows today's date, stored in the long date form.
    QCOMPARE(h.view.month, 2);
    QCOMPARE(h.value("Due"), QStringLiteral("March 7, 1997"));
    // Replacing the unreadable value with today's date does not set AnswersChanged; a key press in
    // the day box does.
    QVERIFY(!h.core->State.AnswersChanged);
    h.core->Date.tbxDay_KeyPress();
    QVERIFY(h.core->State.AnswersChanged);
}

void TestCoreSteps::memoClearAndGetData_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    // Memo text "Dear, hello" with " Sir" added: at caret 4 it goes after "Dear"; with "Dear"
    // selected (start 0, length 4) it goes after the selection; both give "Dear Sir, hello".
    // Overwrite mode replaces the whole text.
    QTest::newRow("insert at caret") << 0 << 4 << 0 << "Dear Sir, hello";
    QTest::newRow("insert after selection") << 0 << 0 << 4 << "Dear Sir, hello";
    QTest::newRow("overwrite") << 1 << 0 << 0 << " Sir";
}

void TestCoreSteps::memoClearAndGetData() {
    QFETCH(int, mode);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    FillHarness h;
    FormContent content;
    content.variables = {
        {"M", mode ? tdf::KindMemoOverwrite : tdf::KindMemoInsert, "Dear, hello", ""}};
    content.steps = {{"M", "Text"}};
    h.load(content);
    QCOMPARE(h.view.memoMode, mode);
    h.view.selection = MemoSelection{start, length};
    h.core->Memo.GetData(QStringLiteral(" Sir"));
    QCOMPARE(h.view.memoText, result);
    QCOMPARE(h.value("M"), result);
    QVERIFY(h.core->State.AnswersChanged);
    // After GetData the selection is collapsed to length 0.
    QCOMPARE(h.view.selection.length, 0);

    // The flag is cleared by hand so the check below proves that Clear itself sets it.
    h.core->State.AnswersChanged = false;
    h.core->Memo.cmdClear_Click();
    QCOMPARE(h.value("M"), QString());
    QCOMPARE(h.view.memoText, QString());
    QVERIFY(h.core->State.AnswersChanged);
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestCoreSteps)
#include "tst_core_steps.moc"
