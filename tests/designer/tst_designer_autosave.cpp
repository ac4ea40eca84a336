// The AutoSave Settings tab: filling it on load, the base directory, the entries and their
// dialog, and what Save writes into the Auto Save row.
#include "DesignerTestSupport.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>
#include <QTest>

using namespace scv;
using namespace scv::designer;

namespace {

// The form has three variables, with Date of type Date, no steps and letter.rtf as its template;
// baseDirectory and autoSave are the values stored in its Auto Save row.
void openForm(EditorFixture& editor, const QString& baseDirectory, const QString& autoSave) {
    editor.start();
    const QString form = editor.dir.filePath(QStringLiteral("auto.tdf"));
    MakeForm(form, {Variable{"Client"}, Variable{"Matter"}, Variable{"Date", "Date"}}, {},
             "letter.rtf", baseDirectory, autoSave);
    editor.seam.chooseFileName(form);
    editor.designer->OpenCode();
}

QString savedAutoSaveRow(EditorFixture& editor) {
    // value(0) gives an empty string when the table has no row. As saveTheTab shows, the row is
    // the base directory, a '|', and then the entries joined by CRLF, for example "/current/|"
    // when there are no entries.
    return Rows(editor.designer->CurrentFileName, tdf::AutoSaveTable).value(0);
}

} // namespace

class TestAutoSave : public QObject {
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
    void savesTheTab();
    void emptyBaseDirectoryResetAfterSave();
    void moves_data();
    void moves();
    void addNothingChosen();
    void addChosen();
    void undeclaredEntryRemovedByDone();
    void removeLast();
};

void TestAutoSave::fill_data() {
    // Each marker column is mapped to a real path by place() in fill().
    QTest::addColumn<QString>("stored"); // "<full>": a directory with a file
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("listsVisible");
    QTest::addColumn<QString>("xdir"); // "<programdir>", "<full>"
    QTest::addColumn<QStringList>("boxes");
    // "/current/" checks Use Current and hides the directory lists, and XDir then shows the
    // program directory with no box.
    QTest::newRow("current") << "/current/" << int(CheckState::Checked) << false << "<programdir>"
                             << QStringList();
    QTest::newRow("directory with files")
        << "<full>" << int(CheckState::Unchecked) << true << "<full>" << QStringList();
    // A directory that does not exist and an empty value both fall back to the program directory
    // and show one "Base directory reset." box, while a directory holding a file is kept as it is.
    QTest::newRow("missing directory") << "/no/such/dir" << int(CheckState::Unchecked) << true
                                       << "<programdir>" << QStringList{"Base directory reset."};
    QTest::newRow("empty value") << "" << int(CheckState::Unchecked) << true << "<programdir>"
                                 << QStringList{"Base directory reset."};
}

void TestAutoSave::fill() {
    QFETCH(QString, stored);
    QFETCH(int, state);
    QFETCH(bool, listsVisible);
    QFETCH(QString, xdir);
    QFETCH(QStringList, boxes);
    EditorFixture editor;
    // The directory gets a file because an empty directory is reset on load, as
    // emptyBaseDirectoryResetAfterSave shows.
    QDir(editor.dir.path()).mkdir(QStringLiteral("full"));
    editor.dir.write(QStringLiteral("full/a.ans"), "a");
    // Only the two markers are replaced; any other value passes through as the literal stored
    // text.
    const auto place = [&](const QString& value) {
        if (value == QStringLiteral("<full>"))
            return editor.dir.filePath(QStringLiteral("full"));
        if (value == QStringLiteral("<programdir>"))
            return ProgramDirectory(editor.dir.path());
        return value;
    };
    // The entries are stored one per line, separated by CRLF.
    openForm(editor, place(stored), QStringLiteral("Client\r\nMatter"));
    AutoSaveSettings& tab = editor.designer->AutoSaveTab;
    QCOMPARE(int(tab.chbUseCurrent), state);
    QCOMPARE(tab.DirListsVisible, listsVisible);
    QCOMPARE(tab.XDir, place(xdir));
    QCOMPARE(editor.seam.boxTexts(), boxes);
    if (!boxes.isEmpty())
        QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Error!"));
    QCOMPARE(tab.lbxAutoSave, (QStringList{"Client", "Matter"}));
    QCOMPARE(tab.ListIndex, 0);
    QVERIFY(tab.ButtonsEnabled);
    // Filling the tab on load leaves the form unchanged, even when a reset showed a box.
    QVERIFY(!editor.designer->Changed);
}

void TestAutoSave::savesTheTab() {
    EditorFixture editor;
    openForm(editor, QStringLiteral("/current/"), QString());
    Designer& d = *editor.designer;
    QVERIFY(d.SaveCode());
    QCOMPARE(savedAutoSaveRow(editor), QStringLiteral("/current/|"));
    QDir(editor.dir.path()).mkdir(QStringLiteral("letters"));
    editor.dir.write(QStringLiteral("letters/x.ans"), "x");
    // Unchecking Use Current makes the directory lists visible, and only then is the base
    // directory chosen through XDir_Change.
    d.AutoSaveTab.chbUseCurrent_Click(CheckState::Unchecked);
    QVERIFY(d.AutoSaveTab.DirListsVisible);
    d.AutoSaveTab.XDir_Change(editor.dir.filePath(QStringLiteral("letters")));
    // Each cmdASAdd_Click takes the next script from asdForms in order, so the first Add picks
    // Client and the second picks Matter.
    editor.view.asdForms << [](AsDForm& form) {
        form.cbxASD_Click(int(form.cbxASD.indexOf("Client")));
        form.cmdDone_Click();
    };
    editor.view.asdForms << [](AsDForm& form) {
        form.cbxASD_Click(int(form.cbxASD.indexOf("Matter")));
        form.cmdDone_Click();
    };
    d.AutoSaveTab.cmdASAdd_Click();
    d.AutoSaveTab.cmdASAdd_Click();
    QVERIFY(d.Changed);
    QVERIFY(d.SaveCode());
    QCOMPARE(savedAutoSaveRow(editor),
             editor.dir.filePath(QStringLiteral("letters")) + QStringLiteral("|Client\r\nMatter"));
    QVERIFY(!d.Changed);
    // letters holds a file, so the directory is kept and no reset box appears.
    QVERIFY(editor.seam.boxes.isEmpty());
}

void TestAutoSave::emptyBaseDirectoryResetAfterSave() {
    EditorFixture editor;
    openForm(editor, QStringLiteral("/current/"), QString());
    Designer& d = *editor.designer;
    QDir(editor.dir.path()).mkdir(QStringLiteral("empty"));
    d.AutoSaveTab.chbUseCurrent_Click(CheckState::Unchecked);
    d.AutoSaveTab.XDir_Change(editor.dir.filePath(QStringLiteral("empty")));
    QVERIFY(d.SaveCode());
    QCOMPARE(savedAutoSaveRow(editor), editor.dir.filePath(QStringLiteral("empty")) + u'|');
    // The reload right after the save resets it; a second save writes the program directory.
    QCOMPARE(editor.seam.boxTexts(), QStringList{"Base directory reset."});
    QCOMPARE(d.AutoSaveTab.XDir, ProgramDirectory(editor.dir.path()));
    QCOMPARE(d.AutoSaveTab.chbUseCurrent, CheckState::Unchecked);
    QVERIFY(d.SaveCode());
    // The second save writes the directory the reload reset to, not the empty one.
    QCOMPARE(savedAutoSaveRow(editor), ProgramDirectory(editor.dir.path()) + u'|');
}

void TestAutoSave::moves_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<bool>("changed");
    // Each row gives the selected index, the direction, the order expected afterwards, the index
    // selected afterwards and whether the form counts as changed. Moving past either end leaves
    // the order, the index and Changed all untouched.
    QTest::newRow("Matter up") << 1 << true << QStringList{"Matter", "Client", "Date"} << 0 << true;
    QTest::newRow("Client down") << 0 << false << QStringList{"Matter", "Client", "Date"} << 1
                                 << true;
    QTest::newRow("up on the first")
        << 0 << true << QStringList{"Client", "Matter", "Date"} << 0 << false;
    QTest::newRow("down on the last")
        << 2 << false << QStringList{"Client", "Matter", "Date"} << 2 << false;
}

void TestAutoSave::moves() {
    QFETCH(int, selected);
    QFETCH(bool, up);
    QFETCH(QStringList, expected);
    QFETCH(int, selectedAfter);
    QFETCH(bool, changed);
    EditorFixture editor;
    openForm(editor, QStringLiteral("/current/"), QStringLiteral("Client\r\nMatter\r\nDate"));
    AutoSaveSettings& tab = editor.designer->AutoSaveTab;
    tab.lbxAutoSave_Click(selected);
    if (up)
        tab.imgASUp_Click();
    else
        tab.imgASDown_Click();
    QCOMPARE(tab.lbxAutoSave, expected);
    // The shown list and AutoSaveList.Items must both follow the move.
    QCOMPARE(tab.AutoSaveList.Items, expected);
    QCOMPARE(tab.ListIndex, selectedAfter);
    QCOMPARE(editor.designer->Changed, changed);
    // RevertAutoSave turns the items back into the stored text, the names joined by CRLF.
    QCOMPARE(RevertAutoSave(tab.AutoSaveList), expected.join(QStringLiteral("\r\n")));
}

void TestAutoSave::addNothingChosen() {
    EditorFixture editor;
    openForm(editor, QStringLiteral("/current/"), QStringLiteral("Client"));
    AutoSaveSettings& tab = editor.designer->AutoSaveTab;
    editor.view.asdForms << [](AsDForm& form) {
        // The dialog offers every declared variable sorted by name, Client, Date, Matter, and not
        // in declared order, and it includes Client even though Client is already an entry.
        QCOMPARE(form.cbxASD, (QStringList{"Client", "Date", "Matter"}));
        QCOMPARE(form.ListIndex, -1);
        form.cmdDone_Click();
    };
    tab.cmdASAdd_Click();
    QCOMPARE(tab.lbxAutoSave, QStringList{"Client"});
    QCOMPARE(tab.ListIndex, 0);
    // Done with nothing chosen adds no entry, yet the form is still marked as changed.
    QVERIFY(editor.designer->Changed);
}

void TestAutoSave::addChosen() {
    EditorFixture editor;
    openForm(editor, QStringLiteral("/current/"), QString());
    AutoSaveSettings& tab = editor.designer->AutoSaveTab;
    // With no entries the move and remove buttons are disabled until Add puts one in.
    QVERIFY(!tab.ButtonsEnabled);
    editor.view.asdForms << [](AsDForm& form) {
        QCOMPARE(form.Data, QString());
        // Index 2 of the sorted choices Client, Date, Matter is Matter.
        form.cbxASD_Click(2);
        form.cmdDone_Click();
    };
    tab.cmdASAdd_Click();
    QCOMPARE(tab.lbxAutoSave, QStringList{"Matter"});
    QCOMPARE(tab.ListIndex, 0);
    QVERIFY(tab.ButtonsEnabled);
}

void TestAutoSave::undeclaredEntryRemovedByDone() {
    EditorFixture editor;
    // Gone is not a declared variable.
    openForm(editor, QStringLiteral("/current/"), QStringLiteral("Client\r\nGone"));
    AutoSaveSettings& tab = editor.designer->AutoSaveTab;
    tab.lbxAutoSave_Click(1);
    editor.view.asdForms << [](AsDForm& form) {
        QCOMPARE(form.Data, QStringLiteral("Gone"));
        QCOMPARE(form.ListIndex, -1);
        form.cmdDone_Click();
    };
    // The double-click edits the selected entry Gone, and the dialog finds no line for it, so
    // ListIndex is -1; Done with nothing chosen removes that entry, and Client stays selected.
    tab.lbxAutoSave_DblClick();
    QCOMPARE(tab.lbxAutoSave, QStringList{"Client"});
    QCOMPARE(tab.ListIndex, 0);
}

void TestAutoSave::removeLast() {
    EditorFixture editor;
    openForm(editor, QStringLiteral("/current/"), QStringLiteral("Client"));
    AutoSaveSettings& tab = editor.designer->AutoSaveTab;
    // Removing the only entry leaves no selection and disables the buttons, and saving still
    // writes the base directory followed by a bare '|'.
    tab.cmdASRemove_Click();
    QVERIFY(tab.lbxAutoSave.isEmpty());
    QCOMPARE(tab.ListIndex, -1);
    QVERIFY(!tab.ButtonsEnabled);
    QCOMPARE(RevertAutoSave(tab.AutoSaveList), QString());
    QVERIFY(editor.designer->SaveCode());
    QCOMPARE(savedAutoSaveRow(editor), QStringLiteral("/current/|"));
}

// A main with no widget application suffices, since each form here is driven through its handlers
// and not through widgets.
QTEST_GUILESS_MAIN(TestAutoSave)
#include "tst_designer_autosave.moc"
