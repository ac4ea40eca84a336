// The Declarations tab and the variable editor with its data sources: Ok writes the whole
// row, its refusals, Add/Cancel, Remove, default choices, the database link and file insertion.
#include "DesignerTestSupport.h"
#include "shared/seam/FileDialogFilter.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>
#include <QTest>
#include <sqlite3.h>

using namespace scv;
using namespace scv::designer;

namespace {

QStringList declarations(EditorFixture& editor) {
    return Rows(editor.dir.filePath("temp.mdb"), tdf::DeclarationsTable);
}

// Opens a form of Foo (kind Memo Insert) and Zed, with a step naming Foo.
void openFooForm(EditorFixture& editor, const QString& fooKind = tdf::KindMemoInsert) {
    // The fixture is started before the form exists so that its directory can hold the generated
    // form file.
    editor.start();
    const QString form = editor.dir.filePath(QStringLiteral("vars.tdf"));
    MakeForm(form, {Variable{"Foo", fooKind}, Variable{"Zed"}}, {Step{"Foo", "foo?"}},
             "letter.rtf");
    // Queued before OpenCode, so that OpenCode's file dialog receives this path.
    editor.seam.chooseFileName(form);
    editor.designer->OpenCode();
    // Drops the boxes and dialogs recorded while opening, so each test's assertions see only what
    // its own clicks produced.
    editor.seam.clearRecords();
}

void selectVariable(Declarations& tab, const QString& name) {
    // indexOf gives -1 for a name not in the list, and that index is passed on to the click
    // handler unchanged.
    tab.lbxVariables_Click(int(tab.lbxVariables.indexOf(name)));
}

// A SQLite look-up database with the table Clients (Name, City).
void makeLookup(const QString& path) {
    // The table gets one row, so the pick lists built from this file offer one table, Clients,
    // with two fields.
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE Clients (Name TEXT, City TEXT);"
                 "INSERT INTO Clients VALUES ('Ann', 'Oslo');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A dBASE IV table file with the fields LASTNAME and CITY.
} // namespace

// Each slot starts from a fresh EditorFixture, so no dialog queue, message box or stored row
// carries over between tests; every _data slot feeds rows to the slot of the same name through
// QFETCH.
class TestDeclarations : public QObject {
    Q_OBJECT

private slots:
    void okRefusals_data();
    void okRefusals();
    void renameKeepsSteps();
    void addThenCancel();
    void addWritesTheWholeRow();
    void remove_data();
    void remove();
    void defaultChoices();
    void jetLinkWithCurrentDirectory();
    void dbaseLink_data();
    void dbaseLink();
    void lookupDatabaseFile_data();
    void lookupDatabaseFile();
    void clearKeepsTheType();
    void invalidDatabaseFilename();
    void databaseUpdateNeedsALink();
    void fileInsertion_data();
    void fileInsertion();
};

// Table of Ok outcomes for adding a variable or editing Foo, each with the single exclamation box
// expected, or none when accepted.
void TestDeclarations::okRefusals_data() {
    QTest::addColumn<bool>("add");
    QTest::addColumn<QString>("storedKind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");    // "" keeps what the dialog selected
    QTest::addColumn<QString>("message"); // "" accepted
    QTest::newRow("empty name") << true << ""
                                << ""
                                << "List"
                                << "Must have a variable name";
    // Add puts a "<New Variable>" placeholder in the list before the dialog opens, so typing that
    // name collides with the placeholder itself.
    QTest::newRow("placeholder name counts itself")
        << true << ""
        << "<New Variable>"
        << "List"
        << "Heh! This variable name is already being used.";
    // Names compare without case, so "foo" on add collides with the stored Foo.
    QTest::newRow("add: differs only in case") << true << ""
                                               << "foo"
                                               << "List"
                                               << "Heh! This variable name is already being used.";
    // Even Foo's own name in other case is refused, unlike the exact same name in the "same name"
    // row below.
    QTest::newRow("edit: rename Foo to FOO") << false << "Memo Insert"
                                             << "FOO"
                                             << ""
                                             << "Heh! This variable name is already being used.";
    QTest::newRow("edit: onto another variable")
        << false << "Memo Insert"
        << "zed"
        << ""
        << "Heh! This variable name is already being used.";
    QTest::newRow("edit: same name") << false << "Memo Insert"
                                     << "Foo"
                                     << ""
                                     << "";
    // A stored kind outside the four offered leaves the dialog with no kind selected, so Ok
    // refuses it.
    QTest::newRow("edit: kind none of the four") << false << "Weird"
                                                 << "Foo"
                                                 << ""
                                                 << "Invalid kind of variable.";
    QTest::newRow("add: new name") << true << ""
                                   << "Bar"
                                   << "Date"
                                   << "";
}

void TestDeclarations::okRefusals() {
    QFETCH(bool, add);
    QFETCH(QString, storedKind);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    EditorFixture editor;
    // An empty storedKind opens Foo with the default Memo Insert kind; otherwise the row's kind is
    // written as Foo's kind.
    openFooForm(editor, storedKind.isEmpty() ? tdf::KindMemoInsert : storedKind);
    Declarations& tab = editor.designer->DeclarationsTab;
    const QStringList before = declarations(editor);
    bool closedAtOnce = false;
    // Runs when Add or Edit opens the variable dialog; it types the row's name and presses Ok.
    editor.view.variableForms << [&](VariableForm& form) {
        // With an unknown stored kind the dialog's kind field starts empty.
        if (storedKind == QStringLiteral("Weird"))
            QCOMPARE(form.KindOfVariable, QString());
        form.tbxVariable = name;
        if (!kind.isEmpty())
            form.KindOfVariable = kind;
        form.cmdDone_Click();
        // Recorded before Cancel, because Cancel would close the form in the refused case too.
        closedAtOnce = form.Closed;
        if (!form.Closed)
            form.cmdCancel_Click();
    };
    if (add) {
        tab.cmdAdd_Click();
    } else {
        selectVariable(tab, QStringLiteral("Foo"));
        tab.cmdEdit_Click();
    }
    QVERIFY(editor.view.unexpected.isEmpty());
    // Changed is set on both paths, including a refusal followed by Cancel.
    QVERIFY(editor.designer->Changed);
    if (message.isEmpty()) {
        QVERIFY(closedAtOnce);
        QVERIFY(editor.seam.boxes.isEmpty());
        // On success the tab's current name and its selected list entry both follow the name
        // typed.
        QCOMPARE(tab.CurString, name);
        QCOMPARE(tab.lbxVariables.at(tab.ListIndex), name);
        return;
    }
    QVERIFY(!closedAtOnce);
    QCOMPARE(editor.seam.boxTexts(), QStringList{message});
    QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Exclamation);
    QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Scrivana Editor"));
    // A refusal leaves the stored Declarations rows exactly as before the click.
    QCOMPARE(declarations(editor), before); // nothing written, no placeholder left
}

void TestDeclarations::renameKeepsSteps() {
    EditorFixture editor;
    openFooForm(editor);
    Declarations& tab = editor.designer->DeclarationsTab;
    editor.view.variableForms << [](VariableForm& form) {
        QCOMPARE(form.tbxVariable, QStringLiteral("Foo"));
        form.tbxVariable = QStringLiteral("Renamed");
        form.cmdDone_Click();
    };
    selectVariable(tab, QStringLiteral("Foo"));
    // Double-clicking the list opens the same variable dialog as Edit.
    tab.lbxVariables_DblClick();
    QCOMPARE(tab.lbxVariables, (QStringList{"Renamed", "Zed"}));
    QCOMPARE(tab.CurString, QStringLiteral("Renamed"));
    // The step still names Foo after the rename: renaming does not rewrite FormOrder rows.
    QCOMPARE(Rows(editor.dir.filePath("temp.mdb"), tdf::FormOrderTable), QStringList{"0|Foo|foo?"});
}

void TestDeclarations::addThenCancel() {
    EditorFixture editor;
    openFooForm(editor);
    Declarations& tab = editor.designer->DeclarationsTab;
    const QStringList before = declarations(editor);
    // Cleared here so the check at the end shows that cancelling an Add still marks the form
    // changed.
    editor.designer->Changed = false;
    editor.view.variableForms << [](VariableForm& form) {
        // The placeholder sits in the list but the name field opens empty, with Memo Insert
        // preselected.
        QCOMPARE(form.tbxVariable, QString()); // the placeholder never shows
        QCOMPARE(form.KindOfVariable, QStringLiteral("Memo Insert"));
        form.tbxVariable = QStringLiteral("Typed");
        form.cmdCancel_Click();
    };
    tab.cmdAdd_Click();
    // Cancel leaves the stored rows and the list as they were, with the placeholder removed.
    QCOMPARE(declarations(editor), before);
    QCOMPARE(tab.lbxVariables, (QStringList{"Foo", "Zed"}));
    QVERIFY(editor.designer->Changed);
}

void TestDeclarations::addWritesTheWholeRow() {
    EditorFixture editor;
    openFooForm(editor);
    // The insertion directory holds a file, because a directory without files is refused (see
    // fileInsertion).
    QDir(editor.dir.path()).mkdir(QStringLiteral("inserts"));
    editor.dir.write(QStringLiteral("inserts/a.txt"), "a");
    editor.view.variableForms << [&](VariableForm& form) {
        QCOMPARE(form.cbxKindofVariable,
                 (QStringList{"Date", "List", "Memo Insert", "Memo Overwrite"}));
        form.tbxVariable = QStringLiteral("Choice");
        form.KindOfVariable = QStringLiteral("List");
        form.tbxDefaultValue = QStringLiteral("one");
        // Ticking file insertion and unticking "use current" is what lets the chosen directory,
        // rather than "/current/", be stored.
        form.chbFileInsert_Click(CheckState::Checked);
        form.chbUseCurrent_Click(CheckState::Unchecked);
        form.XDir_Change(editor.dir.filePath(QStringLiteral("inserts")));
        form.cmdDone_Click();
    };
    editor.designer->DeclarationsTab.cmdAdd_Click();
    const QStringList rows = declarations(editor);
    // Choice sorts before Foo, so it is the first row; its ten fields end with the insertion
    // directory, with the seven between the default value and that directory empty.
    QCOMPARE(rows.at(0), QStringLiteral("Choice|List|one|||||||") +
                             editor.dir.filePath(QStringLiteral("inserts")));
}

void TestDeclarations::remove_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("curAfter");
    QTest::addColumn<bool>("enabledAfter");
    // Removing the first name leaves nothing selected: the current name is "", whose indexOf is
    // -1, and the buttons are disabled.
    QTest::newRow("first in key order") << "Foo"
                                        << "" << false;
    // Removing Zed moves the selection back to Foo and keeps the buttons enabled.
    QTest::newRow("second") << "Zed"
                            << "Foo" << true;
}

void TestDeclarations::remove() {
    QFETCH(QString, selected);
    QFETCH(QString, curAfter);
    QFETCH(bool, enabledAfter);
    EditorFixture editor;
    openFooForm(editor);
    Declarations& tab = editor.designer->DeclarationsTab;
    selectVariable(tab, selected);
    // The Yes answer is queued before the click because Remove asks for confirmation first.
    editor.seam.answer(MessageResult::Yes);
    tab.cmdRemove_Click();
    QCOMPARE(editor.seam.boxes.at(0).text, QStringLiteral("are you sure you want to delete this?"));
    QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Question);
    QCOMPARE(tab.CurString, curAfter);
    QCOMPARE(tab.ListIndex, int(tab.lbxVariables.indexOf(curAfter)));
    QCOMPARE(tab.ButtonsEnabled, enabledAfter);
    QVERIFY(!tab.lbxVariables.contains(selected));
    // Steps naming the variable stay.
    QCOMPARE(Rows(editor.dir.filePath("temp.mdb"), tdf::FormOrderTable).size(), 1);
}

void TestDeclarations::defaultChoices() {
    EditorFixture editor;
    openFooForm(editor);
    Declarations& tab = editor.designer->DeclarationsTab;
    editor.view.variableForms << [&](VariableForm& form) {
        // Queued inside the variable callback because cmdDCAdd_Click opens the choice form from
        // within the variable dialog.
        editor.view.dfChoicesForms << [](DfChoicesForm& choice) {
            QCOMPARE(choice.Data, QString());
            choice.cmdDone_Click(QStringLiteral("say \"hi\""));
        };
        form.cmdDCAdd_Click();
        // An empty string is still added as a choice entry.
        editor.view.dfChoicesForms << [](DfChoicesForm& choice) { choice.cmdDone_Click(""); };
        form.cmdDCAdd_Click();
        QCOMPARE(form.lbxDefaultChoices, (QStringList{"say \"hi\"", ""}));
        // The index points at the entry just added; removing entry 1 moves it down to 0.
        QCOMPARE(form.DcIndex, 1);
        form.cmdDCRemove_Click();
        QCOMPARE(form.DcIndex, 0);
        form.cmdDone_Click();
    };
    selectVariable(tab, QStringLiteral("Foo"));
    tab.cmdEdit_Click();
    // The stored row keeps the double quote as the |||CODEQUOTE||| marker rather than a literal
    // quote.
    QVERIFY(declarations(editor).at(0).contains(
        QStringLiteral("say |||CODEQUOTE|||hi|||CODEQUOTE|||")));
    // On reopening the marker reads back as a quote, and the one remaining choice is selected with
    // its buttons enabled.
    editor.view.variableForms << [](VariableForm& form) {
        QCOMPARE(form.lbxDefaultChoices, QStringList{"say \"hi\""});
        QCOMPARE(form.DcIndex, 0);
        QVERIFY(form.DcButtonsEnabled);
        form.cmdDCRemove_Click();
        // Removing the last choice disables the choice buttons.
        QVERIFY(!form.DcButtonsEnabled);
        form.cmdDone_Click();
    };
    tab.cmdEdit_Click();
    // With no choices left, Foo's row is back to its name, its kind and eight empty fields.
    QCOMPARE(declarations(editor).at(0), QStringLiteral("Foo|Memo Insert||||||||"));
}

void TestDeclarations::jetLinkWithCurrentDirectory() {
    EditorFixture editor;
    openFooForm(editor);
    // One database sits in the test directory and another in a subdirectory; the subdirectory file
    // is picked first so the use-current check can refuse it.
    makeLookup(editor.dir.filePath(QStringLiteral("lookup.mdb")));
    QDir(editor.dir.path()).mkdir(QStringLiteral("elsewhere"));
    makeLookup(editor.dir.filePath(QStringLiteral("elsewhere/other.mdb")));
    editor.view.variableForms << [&](VariableForm& form) {
        QCOMPARE(form.lblInfo, QStringLiteral("Database link not setup"));
        QCOMPARE(form.cbxDatabaseType, QStringLiteral("Jet"));
        // With this on, the file picked must lie in the program directory, and the stored name
        // then starts with "/current//".
        form.chbDBUseCurrent = true;
        editor.view.genLists << [](GenList& types) {
            QCOMPARE(types.cbxList, (QStringList{"DBASE IV", "Jet", "POSTGRESQL"}));
            // The type list opens on entry 0; entry 1 is the type whose stored type field stays
            // empty.
            QCOMPARE(types.ListIndex, 0);
            types.cbxList_Click(1);
            types.cmdOk_Click();
        };
        // The first name is refused with a message and the file dialog opens again for the second.
        editor.seam.chooseFileName(editor.dir.filePath(QStringLiteral("elsewhere/other.mdb")));
        editor.seam.chooseFileName(editor.dir.filePath(QStringLiteral("lookup.mdb")));
        editor.view.genLists << [](GenList& tables) {
            QCOMPARE(tables.cbxList, QStringList{"Clients"});
            QCOMPARE(tables.OffsetTwips, 25);
            tables.cmdOk_Click();
        };
        editor.view.genLists << [](GenList& fields) {
            // The table was created with Name before City, but the field list comes back as City,
            // Name.
            QCOMPARE(fields.cbxList, (QStringList{"City", "Name"}));
            fields.cbxList_Click(-1);
            fields.cmdOk_Click(); // "select an entry first!" and stays open
            QVERIFY(!fields.Closed);
            // Entry 1 is Name, and a double-click accepts it like Ok.
            fields.cbxList_Click(1);
            fields.cbxList_DblClick();
        };
        form.cmdSetupDB_Click();
        // The label joins type, file name, table and field with dots.
        QCOMPARE(form.lblInfo, QStringLiteral("Jet./current//lookup.mdb.Clients.Name"));
        editor.view.dbUpdatesForms << [](DBUpdatesForm& update) {
            QCOMPARE(update.cbxTableVariable, (QStringList{"City", "Name"}));
            QCOMPARE(update.TableIndex, 0);
            // The variable being edited is offered under the name typed.
            QCOMPARE(update.cbxMyVariable, (QStringList{"Typed", "Zed"}));
            // Entry 1 of the variable list is Zed; TableIndex 0 is City, hence "City >> Zed".
            update.MyIndex = 1;
            update.cmdDone_Click();
        };
        // Typed before the update dialog opens, so the list offers the new name in place of Foo.
        form.tbxVariable = QStringLiteral("Typed");
        form.cmdDBUAdd_Click();
        QCOMPARE(form.lbxDBUpdates, QStringList{"City >> Zed"});
        form.cmdDone_Click();
    };
    Declarations& tab = editor.designer->DeclarationsTab;
    selectVariable(tab, QStringLiteral("Foo"));
    tab.cmdEdit_Click();
    QVERIFY2(editor.view.unexpected.isEmpty(), qPrintable(editor.view.unexpected.join(u'\n')));
    QCOMPARE(editor.view.genListCaptions,
             (QStringList{"Enter database type: ", "Get Table", "Get Field"}));
    // Exactly two boxes: the refusal of the subdirectory file and the Ok pressed with no field
    // selected.
    QCOMPARE(editor.seam.boxTexts(),
             (QStringList{"With the \"use current directory\" setting on, the database you select "
                          "must be in the same directory as scvdesign.exe",
                          "select an entry first!"}));
    // The row carries the rename, the "/current//" file name, an empty type field, Clients, Name,
    // and the update as "City<referenced to>Zed".
    QCOMPARE(
        declarations(editor).at(0),
        QStringLiteral("Typed|Memo Insert|||/current//lookup.mdb||Clients|Name|City<referenced "
                       "to>Zed|"));
    // Shown again as Jet.
    editor.view.variableForms << [](VariableForm& form) {
        // An empty stored type field is shown again as the list's entry 1.
        QCOMPARE(form.cbxDatabaseType, QStringLiteral("Jet"));
        QCOMPARE(form.lbxDBUpdates, QStringList{"City >> Zed"});
        form.cmdCancel_Click();
    };
    tab.cmdEdit_Click();
}

void TestDeclarations::dbaseLink_data() {
    QTest::addColumn<QString>("file"); // the table file chosen in data/
    QTest::addColumn<QString>("table");
    QTest::newRow("a table") << "CLIENTS.DBF"
                             << "CLIENTS";
    // A folder whose only table is hidden is searched by the fill-in program, which reads
    // hidden tables; the editor offers its fields alike instead of calling the folder invalid.
    QTest::newRow("a hidden table") << ".clients.dbf"
                                    << ".clients";
}

void TestDeclarations::dbaseLink() {
    QFETCH(QString, file);
    QFETCH(QString, table);
    EditorFixture editor;
    openFooForm(editor);
    QDir(editor.dir.path()).mkdir(QStringLiteral("data"));
    const QString chosen = editor.dir.filePath(QStringLiteral("data/") + file);
    MakeClientsTable(chosen);
    editor.view.variableForms << [&](VariableForm& form) {
        editor.view.genLists << ChooseEntry(); // "DBASE IV"
        editor.seam.chooseFileName(chosen);
        // Picks entry 1, LASTNAME, from the field list, which is expected to read CITY, LASTNAME.
        editor.view.genLists << ChooseEntry(1, {"CITY", "LASTNAME"});
        form.cmdSetupDB_Click();
        form.cmdDone_Click();
    };
    Declarations& tab = editor.designer->DeclarationsTab;
    selectVariable(tab, QStringLiteral("Foo"));
    tab.cmdEdit_Click();
    QVERIFY2(editor.view.unexpected.isEmpty(), qPrintable(editor.view.unexpected.join(u'\n')));
    // This type opens no "Get Table" list: the table name comes from the file name without its
    // extension (CLIENTS.DBF gives CLIENTS), and the stored file name is the folder "data/".
    QCOMPARE(editor.view.genListCaptions, (QStringList{"Enter database type: ", "Get Field"}));
    QCOMPARE(editor.seam.fileDialogs.at(0).request.filter,
             QStringLiteral("All Files (*.*)|*.*|DBase IV Files (*.DBF)|*.dbf"));
    QCOMPARE(editor.seam.fileDialogs.at(0).request.title, QStringLiteral("Open database"));
    QCOMPARE(declarations(editor).at(0),
             QStringLiteral("Foo|Memo Insert|||") + editor.dir.filePath(QStringLiteral("data/")) +
                 QStringLiteral("|DBASE IV|") + table + QStringLiteral("|LASTNAME||"));
}

// Each first choice runs twice, with "use current directory" off and on; a non-empty role names
// why the editor refuses that file as a look-up database.
void TestDeclarations::lookupDatabaseFile_data() {
    QTest::addColumn<QString>("first"); // chosen first, below the program directory
    QTest::addColumn<bool>("useCurrent");
    QTest::addColumn<QString>("role"); // "" taken
    const QString working = QStringLiteral("the editor's working copy");
    const QString blank = QStringLiteral("the blank every new form starts from");
    const QString values = QStringLiteral("the fill-in program's database of the values entered");
    for (const bool useCurrent : {false, true}) {
        const auto row = [useCurrent](const char* first, const QString& role) {
            QTest::addRow("%s%s", first, useCurrent ? ", use current directory" : "")
                << first << useCurrent << role;
        };
        row("lookup.db", QString());
        row("temp.mdb", working);
        row("new.mdb", blank);
        row("OnExec.mdb", values);
        // The ".." path reaches the same OnExec.mdb, so the path is resolved before it is checked.
        row("elsewhere/../OnExec.mdb", values);
    }
}

void TestDeclarations::lookupDatabaseFile() {
    QFETCH(QString, first);
    QFETCH(bool, useCurrent);
    QFETCH(QString, role);
    EditorFixture editor;
    // Puts OnExec.mdb into the test directory so that choosing it names an existing file.
    editor.dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    openFooForm(editor);
    QDir(editor.dir.path()).mkdir(QStringLiteral("elsewhere"));
    makeLookup(editor.dir.filePath(QStringLiteral("lookup.db")));
    const QString firstPath = editor.dir.filePath(first);
    editor.view.variableForms << [&](VariableForm& form) {
        form.chbDBUseCurrent = useCurrent;
        editor.view.genLists << ChooseEntry(1); // "Jet"
        editor.seam.chooseFileName(firstPath);
        // A refused first choice needs a second file name, because the dialog opens again.
        if (!role.isEmpty()) // refused: the dialog again
            editor.seam.chooseFileName(editor.dir.filePath(QStringLiteral("lookup.db")));
        // Default entries pick Clients and then City, the first field in sorted order.
        editor.view.genLists << ChooseEntry() << ChooseEntry();
        form.cmdSetupDB_Click();
        form.cmdDone_Click();
    };
    selectVariable(editor.designer->DeclarationsTab, QStringLiteral("Foo"));
    editor.designer->DeclarationsTab.cmdEdit_Click();
    QVERIFY2(editor.view.unexpected.isEmpty(), qPrintable(editor.view.unexpected.join(u'\n')));
    // Every queued file name was used: one for an accepted first file, two after a refusal.
    QCOMPARE(editor.seam.pendingFiles(), 0);
    QCOMPARE(editor.seam.boxTexts(),
             role.isEmpty()
                 ? QStringList()
                 : QStringList{firstPath + QStringLiteral(" cannot be a look-up database: it is ") +
                               role + QLatin1Char('.')});
    if (!role.isEmpty()) {
        QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Scrivana Editor"));
        QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Exclamation);
    }
    // The look-up database is the SQLite file, whatever was chosen first.
    const QString stored = useCurrent ? QStringLiteral("/current//lookup.db")
                                      : editor.dir.filePath(QStringLiteral("lookup.db"));
    QCOMPARE(declarations(editor).at(0),
             QStringLiteral("Foo|Memo Insert|||%1||Clients|City||").arg(stored));
    // The dialog offers the database files of the store, SQLite's own names among them, on
    // the entry it opens with.
    const FileDialogRequest request = editor.seam.fileDialogs.at(0).request;
    QCOMPARE(request.title, QStringLiteral("Open database"));
    QCOMPARE(request.filterIndex, 2);
    // Splits the pipe-separated filter string into Qt name filters; the second holds the database
    // patterns.
    const QStringList filters = QtNameFilters(request.filter);
    QCOMPARE(filters.size(), 2);
    // Keeps what lies between the first "(" and the closing ")", e.g. "Name (*.a *.b)" gives "*.a
    // *.b".
    const QString patterns = filters.at(1).section(u'(', 1).chopped(1);
    for (const char* name :
         {"lookup.mdb", "LOOKUP.DB", "lookup.sqlite", "lookup.sqlite3", "lookup.db3"})
        QVERIFY2(QDir::match(patterns.split(u' '), QLatin1String(name)), name);
    QVERIFY(!QDir::match(patterns.split(u' '), QStringLiteral("letter.rtf")));
}

void TestDeclarations::clearKeepsTheType() {
    EditorFixture editor;
    openFooForm(editor);
    editor.view.variableForms << [&](VariableForm& form) {
        // Fills a type, file name and table directly, so that Clear has something to empty.
        form.cbxDatabaseType = QStringLiteral("DBASE IV");
        form.tbxDatabaseFilename = QStringLiteral("/data/");
        form.tbxDatabaseTable = QStringLiteral("CLIENTS");
        form.cmdClear_Click();
        QCOMPARE(form.lblInfo, QStringLiteral("Database link not setup"));
        form.cmdDone_Click();
    };
    Declarations& tab = editor.designer->DeclarationsTab;
    selectVariable(tab, QStringLiteral("Foo"));
    tab.cmdEdit_Click();
    // Clear empties file name, table and label, but the type stays in field six.
    QCOMPARE(declarations(editor).at(0), QStringLiteral("Foo|Memo Insert||||DBASE IV||||"));
}

void TestDeclarations::invalidDatabaseFilename() {
    EditorFixture editor;
    openFooForm(editor);
    editor.view.variableForms << [&](VariableForm& form) {
        // Names a file in the program directory that does not exist.
        form.tbxDatabaseFilename = QStringLiteral("/current//missing.mdb");
        // GetField returns empty and shows an error box before any list dialog opens.
        QCOMPARE(form.GetField(), QString());
        form.cmdCancel_Click();
    };
    Declarations& tab = editor.designer->DeclarationsTab;
    selectVariable(tab, QStringLiteral("Foo"));
    tab.cmdEdit_Click();
    QCOMPARE(editor.seam.boxTexts(), QStringList{"Invalid filename in GetField function"});
    QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Error!"));
    QVERIFY(editor.view.genListCaptions.isEmpty());
}

void TestDeclarations::databaseUpdateNeedsALink() {
    EditorFixture editor;
    openFooForm(editor);
    editor.view.variableForms << [](VariableForm& form) {
        // Adding an update with no database link shows an information box and adds nothing.
        form.cmdDBUAdd_Click();
        QVERIFY(form.lbxDBUpdates.isEmpty());
        form.cmdCancel_Click();
    };
    Declarations& tab = editor.designer->DeclarationsTab;
    selectVariable(tab, QStringLiteral("Foo"));
    tab.cmdEdit_Click();
    QCOMPARE(editor.seam.boxTexts(), QStringList{"Setup database first!"});
    QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Information);
}

void TestDeclarations::fileInsertion_data() {
    // Each row gives a stored insertion directory and the check states, list visibility, box text
    // and final stored value expected on Edit and Ok.
    QTest::addColumn<QString>("stored"); // "<full>" a directory with a file, "<empty>" one without
    QTest::addColumn<bool>("untick");
    QTest::addColumn<int>("fileInsert");
    QTest::addColumn<int>("useCurrent");
    QTest::addColumn<bool>("listsVisible");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedAfter"); // "<full>", "<programdir>" or the text
    const int on = int(CheckState::Checked);
    const int off = int(CheckState::Unchecked);
    const int grey = int(CheckState::Greyed);
    // With nothing stored, file insertion is off and "use current" is greyed.
    QTest::newRow("none") << "" << false << off << grey << false << ""
                          << "";
    // "/current/" ticks both boxes and hides the directory lists.
    QTest::newRow("current") << "/current/" << false << on << on << false << ""
                             << "/current/";
    QTest::newRow("directory with files") << "<full>" << false << on << off << true << ""
                                          << "<full>";
    QTest::newRow("empty directory")
        << "<empty>" << false << on << off << true << "Invalid File Insertion Directory setting."
        << "<programdir>";
    QTest::newRow("missing directory") << "/no/such/dir" << false << on << off << true
                                       << "Invalid File Insertion Directory setting."
                                       << "<programdir>";
    // Unticking file insertion stores an empty directory even though a valid one was set.
    QTest::newRow("unticked stores nothing") << "<full>" << true << off << off << false << ""
                                             << "";
}

void TestDeclarations::fileInsertion() {
    QFETCH(QString, stored);
    QFETCH(bool, untick);
    QFETCH(int, fileInsert);
    QFETCH(int, useCurrent);
    QFETCH(bool, listsVisible);
    QFETCH(QString, message);
    QFETCH(QString, storedAfter);
    EditorFixture editor;
    editor.start();
    QDir(editor.dir.path()).mkpath(QStringLiteral("full"));
    QDir(editor.dir.path()).mkpath(QStringLiteral("empty"));
    editor.dir.write(QStringLiteral("full/a.txt"), "a");
    // Turns the table's tokens into real paths; any other value is used as written.
    const auto place = [&](const QString& value) {
        if (value == QStringLiteral("<full>"))
            return editor.dir.filePath(QStringLiteral("full"));
        if (value == QStringLiteral("<empty>"))
            return editor.dir.filePath(QStringLiteral("empty"));
        if (value == QStringLiteral("<programdir>"))
            return ProgramDirectory(editor.dir.path());
        return value;
    };
    const QString form = editor.dir.filePath(QStringLiteral("files.tdf"));
    MakeForm(form, {Variable{"Foo"}}, {}, "letter.rtf");
    {
        Database db;
        db.open(form);
        auto rows = db.openTable(tdf::DeclarationsTable);
        // The form has the one variable, Foo, so the first row is the one edited.
        rows->moveFirst();
        rows->edit();
        rows->setField(tdf::FileDirectoryField, place(stored));
        rows->update();
    }
    editor.seam.chooseFileName(form);
    editor.designer->OpenCode();
    editor.seam.clearRecords();
    editor.view.variableForms << [&](VariableForm& variable) {
        if (untick)
            variable.chbFileInsert_Click(CheckState::Unchecked);
        QCOMPARE(int(variable.chbFileInsert), fileInsert);
        QCOMPARE(int(variable.chbUseCurrent), useCurrent);
        QCOMPARE(variable.DirListsVisible, listsVisible);
        // The "use current" box is shown only while file insertion is ticked.
        QCOMPARE(variable.UseCurrentVisible, fileInsert == int(CheckState::Checked));
        variable.cmdDone_Click();
    };
    Declarations& tab = editor.designer->DeclarationsTab;
    selectVariable(tab, QStringLiteral("Foo"));
    tab.cmdEdit_Click();
    QCOMPARE(editor.seam.boxTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The directory is the last field, so an empty stored value leaves the row ending in "|".
    QVERIFY(declarations(editor).at(0).endsWith(u'|' + place(storedAfter)));
}

// Runs the slots under a QCoreApplication; every dialog is scripted, so no widgets are needed.
QTEST_GUILESS_MAIN(TestDeclarations)
#include "tst_designer_declarations.moc"
