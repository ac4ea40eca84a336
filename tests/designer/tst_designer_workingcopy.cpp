// The editor's document: the working copy temp.mdb, New, Open, Save, Save As, the title, the
// question to save changes, closing and the single-instance rule.
#include "DesignerTestSupport.h"
#include "FileSizeLimit.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace scv;
using namespace scv::designer;

namespace {

// Puts a variable straight into the working copy, as the variable editor's Ok does.
void addVariable(Designer& designer, const QString& name, const QString& value = QString()) {
    // Appends one declaration row to the working copy's recordset and commits it with update().
    // Update() then refreshes the editor's lists from the working copy, and SetChanged() marks the
    // document dirty. Tests rely on that dirty flag: queryChange needs it for the save question to
    // appear.
    Recordset& declarations = designer.WorkingCopy().DeclarationsRst();
    declarations.addNew();
    declarations.setField(tdf::VariableField, name);
    declarations.setField(tdf::KindOfVariableField, tdf::KindMemoInsert);
    declarations.setField(tdf::DefaultValueField, value);
    declarations.update();
    designer.Update();
    designer.SetChanged();
}

// The largest file a save on a "full disk" may write.
constexpr qint64 FileSizeLimitBytes = 64 * 1024;

// The title expected while the document has no file name. Start-up, a cancelled Open and a
// start-up without the blank all expect it.
QString newTitle() {
    return QStringLiteral("Scrivana Editor - new database");
}

} // namespace

// Each slot builds its own EditorFixture, so no document, file or seam record carries from one
// test to the next. The seam answers dialogs and boxes only after they have been scripted. It also
// records every dialog and box it was asked for, and the tests read those records back.
class TestWorkingCopy : public QObject {
    Q_OBJECT

private slots:
    void startsUntitledAndSaveAsksForAName();
    void nothingChangedAsksNothing();
    void queryChange_data();
    void queryChange();
    void openLoadsTheForm();
    void openCancelledKeepsEverything();
    void failedOpenKeepsTheDocument_data();
    void failedOpenKeepsTheDocument();
    void saveAsAndSave();
    void failedSaveKeepsTargetAndChanges_data();
    void failedSaveKeepsTargetAndChanges();
    void saveOverFormHeldOpen();
    void ownFilesRefused_data();
    void ownFilesRefused();
    void secondInstanceRefused();
    void missingBlankDatabaseAtStartUp();
    void shutDownDeletesWorkingCopy();
};

// Checks a fresh start: untitled, unchanged, loaded, with temp.mdb created in the fixture's
// folder. It then checks that Save on an untitled document turns into a Save As dialog.
void TestWorkingCopy::startsUntitledAndSaveAsksForAName() {
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    QCOMPARE(d.Title, newTitle());
    QVERIFY(d.Untitled);
    QVERIFY(!d.Changed);
    QVERIFY(d.isLoaded());
    QVERIFY(QFile::exists(editor.dir.filePath("temp.mdb")));
    QCOMPARE(d.TemplateTab.tbxFileSource, QString());
    // The answer is scripted before SaveCode runs, because the seam can only answer a dialog it
    // already holds a reply for. A cancelled Save As makes SaveCode return false and shows no box.
    editor.seam.cancelFileDialog();
    QVERIFY(!d.SaveCode());
    QCOMPARE(editor.seam.fileDialogs.size(), 1);
    QVERIFY(editor.seam.fileDialogs.at(0).save);
    QCOMPARE(editor.seam.fileDialogs.at(0).request.title, QStringLiteral("Save As"));
    QCOMPARE(editor.seam.fileDialogs.at(0).request.filter, tdf::TdfFilter);
    QCOMPARE(editor.seam.fileDialogs.at(0).request.filterIndex, 2);
    QVERIFY(editor.seam.boxes.isEmpty());
}

// With nothing changed, New, a cancelled Open and queryClose ask no question. The seam records no
// box and nothing unexpected.
void TestWorkingCopy::nothingChangedAsksNothing() {
    EditorFixture editor;
    editor.start();
    editor.designer->NewCode();
    editor.seam.cancelFileDialog();
    editor.designer->OpenCode();
    QVERIFY(editor.designer->queryClose());
    QVERIFY(editor.seam.boxes.isEmpty());
    QVERIFY(editor.seam.unexpected.isEmpty());
}

// Each row runs one path through the save question on close. For example, "titled, Yes, save fails
// stops" works like this: the document was saved to forms/letter.tdf, and that folder is removed
// before closing. Yes then tries a Save that fails, so an error box follows the question.
// queryClose returns false and Changed stays true.
void TestWorkingCopy::queryChange_data() {
    QTest::addColumn<bool>("titled");
    QTest::addColumn<int>("answer");       // MessageResult
    QTest::addColumn<QString>("saveAs");   // "" cancels the Save As dialog; "-" shows none
    QTest::addColumn<bool>("breakTarget"); // the titled file's folder is gone before saving
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("changedAfter");

    QTest::newRow("new, No") << false << int(MessageResult::No) << "-" << false << true << true;
    QTest::newRow("new, Cancel") << false << int(MessageResult::Cancel) << "-" << false << false
                                 << true;
    QTest::newRow("new, Yes, Save As cancelled stops")
        << false << int(MessageResult::Yes) << "" << false << false << true;
    QTest::newRow("new, Yes, saved")
        << false << int(MessageResult::Yes) << "saved.tdf" << false << true << false;
    QTest::newRow("titled, Yes, saved")
        << true << int(MessageResult::Yes) << "-" << false << true << false;
    QTest::newRow("titled, Yes, save fails stops")
        << true << int(MessageResult::Yes) << "-" << true << false << true;
    QTest::newRow("titled, No") << true << int(MessageResult::No) << "-" << false << true << true;
}

void TestWorkingCopy::queryChange() {
    QFETCH(bool, titled);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, breakTarget);
    QFETCH(bool, closes);
    QFETCH(bool, changedAfter);

    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    QString titledPath;
    // A titled document needs a file in a subfolder of its own, so that breakTarget can remove the
    // whole folder under it.
    if (titled) {
        QDir(editor.dir.path()).mkdir(QStringLiteral("forms"));
        titledPath = editor.dir.filePath(QStringLiteral("forms/letter.tdf"));
        editor.seam.chooseFileName(titledPath);
        QVERIFY(d.SaveAsCode());
    }
    // This makes the document dirty after any Save As above, so that queryClose must ask.
    addVariable(d, QStringLiteral("Client"));
    if (breakTarget)
        QVERIFY(QDir(editor.dir.filePath(QStringLiteral("forms"))).removeRecursively());
    // Forgets the dialogs and boxes of the setup, so that boxes.at(0) below is the save question
    // itself.
    editor.seam.clearRecords();
    editor.seam.answer(MessageResult(answer));
    // "" scripts a cancelled Save As, "-" scripts no file dialog at all, and any other value is
    // chosen as a file name in the fixture folder.
    if (saveAs == QStringLiteral(""))
        editor.seam.cancelFileDialog();
    else if (saveAs != QStringLiteral("-"))
        editor.seam.chooseFileName(editor.dir.filePath(saveAs));

    QCOMPARE(d.queryClose(), closes);
    QCOMPARE(d.Changed, changedAfter);
    QVERIFY(editor.seam.unexpected.isEmpty());
    // The question is always the first box. It names the file only when the document is titled.
    const ScriptedInteraction::Box question = editor.seam.boxes.at(0);
    QCOMPARE(question.text, titled ? QStringLiteral("Do you want to save your changes to ") +
                                         titledPath + QStringLiteral("?")
                                   : QStringLiteral("Do you want to save your changes?"));
    QCOMPARE(question.title, QStringLiteral("Scrivana Wizard"));
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.buttons, MessageButtons::YesNoCancel);
    // Only the failing-save row reaches this branch; its second box is the save error.
    if (breakTarget) {
        QCOMPARE(editor.seam.boxes.size(), 2);
        QVERIFY(editor.seam.boxes.at(1).text.startsWith(QStringLiteral("Error saving file: ")));
        // The working copy keeps the change.
        QCOMPARE(d.DeclarationsTab.lbxVariables, QStringList{"Client"});
    }
    // Only real file names are longer than one character: "saved.tdf" passes, while "" and "-" are
    // skipped. The chosen file then holds the one declaration, and the editor has taken it as its
    // current file.
    if (saveAs.size() > 1) {
        QCOMPARE(Rows(editor.dir.filePath(saveAs), tdf::DeclarationsTable).size(), 1);
        QCOMPARE(d.CurrentFileName, editor.dir.filePath(saveAs));
    }
}

// Builds a form on disk with two variables, two steps, a template name and one auto-save entry,
// then opens it. The variables are listed as "address" before "Name". The message step is shown by
// its text, with "Hello\r\nthere" appearing as "Hello there". Opening also leaves temp.mdb holding
// the same declarations as the form.
void TestWorkingCopy::openLoadsTheForm() {
    EditorFixture editor;
    editor.start();
    const QString form = editor.dir.filePath(QStringLiteral("letter.tdf"));
    MakeForm(form, {Variable{"Name"}, Variable{"address", "List"}},
             {Step{"Name", "Who?"}, Step{"<message>", "Hello\r\nthere"}}, "letter.rtf", "/current/",
             "Name");
    editor.seam.chooseFileName(form);
    editor.designer->OpenCode();
    Designer& d = *editor.designer;
    QCOMPARE(editor.seam.boxTexts(), QStringList());
    QCOMPARE(editor.seam.fileDialogs.at(0).request.title, QStringLiteral("Open"));
    QVERIFY(!editor.seam.fileDialogs.at(0).save);
    QCOMPARE(d.Title, QStringLiteral("Scrivana Editor - ") + form);
    QCOMPARE(d.CurrentFileName, form);
    QVERIFY(!d.Untitled);
    QVERIFY(!d.Changed);
    QCOMPARE(d.DeclarationsTab.lbxVariables, (QStringList{"address", "Name"}));
    QCOMPARE(d.FormOrderTab.lbxFormOrder, (QStringList{"Name", "Hello there"}));
    QCOMPARE(d.TemplateTab.tbxFileSource, QStringLiteral("letter.rtf"));
    QCOMPARE(d.AutoSaveTab.lbxAutoSave, QStringList{"Name"});
    QCOMPARE(Rows(editor.dir.filePath("temp.mdb"), tdf::DeclarationsTable),
             Rows(form, tdf::DeclarationsTable));
}

// Declining to save and then cancelling Open leaves the title, the dirty flag and the added
// variable as they were.
void TestWorkingCopy::openCancelledKeepsEverything() {
    EditorFixture editor;
    editor.start();
    addVariable(*editor.designer, QStringLiteral("Kept"));
    editor.seam.answer(MessageResult::No);
    editor.seam.cancelFileDialog();
    editor.designer->OpenCode();
    QCOMPARE(editor.designer->Title, newTitle());
    QVERIFY(editor.designer->Changed);
    QCOMPARE(editor.designer->DeclarationsTab.lbxVariables, QStringList{"Kept"});
    QCOMPARE(editor.seam.boxes.size(), 1); // the question only
}

// A null QByteArray writes no file at all. The third row ignores its bytes because withoutTable
// takes the first branch.
void TestWorkingCopy::failedOpenKeepsTheDocument_data() {
    QTest::addColumn<QByteArray>("bytes"); // null: the file does not exist
    QTest::addColumn<bool>("withoutTable");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not a database") << QByteArray("no database here") << false;
    QTest::newRow("database without the tables") << QByteArray("") << true;
}

// First opens a good form and edits it, so that there is a titled, dirty document. A snapshot of
// temp.mdb's declarations is then taken, and every failure must leave all of this as it was.
void TestWorkingCopy::failedOpenKeepsTheDocument() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, withoutTable);
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    const QString form = editor.dir.filePath(QStringLiteral("current.tdf"));
    MakeForm(form, {Variable{"Client"}}, {Step{"Client", "Who?"}}, "letter.rtf");
    editor.seam.chooseFileName(form);
    d.OpenCode();
    addVariable(d, QStringLiteral("Added"));
    const QStringList rowsBefore = Rows(editor.dir.filePath("temp.mdb"), tdf::DeclarationsTable);

    const QString bad = editor.dir.filePath(QStringLiteral("bad.tdf"));
    // The copy is a real database file, but it does not have the tables a form needs.
    if (withoutTable) { // a real database lacking the four tables
        QFile::copy(TestDir::appDir() + QStringLiteral("OnExec.mdb"), bad);
        QFile::setPermissions(bad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else if (!bytes.isNull()) {
        editor.dir.write(QStringLiteral("bad.tdf"), bytes);
    }
    editor.seam.clearRecords();
    editor.seam.answer(MessageResult::No);
    editor.seam.chooseFileName(bad);
    d.OpenCode();

    // Two boxes are expected: the save question, answered No, and then the open error.
    QCOMPARE(editor.seam.boxes.size(), 2);
    QVERIFY2(editor.seam.boxes.at(1).text.startsWith(QStringLiteral("Error:  ")),
             qPrintable(editor.seam.boxes.at(1).text));
    QCOMPARE(editor.seam.boxes.at(1).title, QStringLiteral("Error!"));
    // The box names the file the user chose, never the editor's private copy of it.
    QVERIFY2(editor.seam.boxes.at(1).text.contains(bad), qPrintable(editor.seam.boxes.at(1).text));
    QCOMPARE(d.Title, QStringLiteral("Scrivana Editor - ") + form);
    QCOMPARE(d.CurrentFileName, form);
    QVERIFY(d.Changed);
    QVERIFY(d.isLoaded());
    QCOMPARE(d.DeclarationsTab.lbxVariables, (QStringList{"Added", "Client"}));
    QCOMPARE(Rows(editor.dir.filePath("temp.mdb"), tdf::DeclarationsTable), rowsBefore);
    // The working copy is still usable.
    addVariable(d, QStringLiteral("More"));
    QCOMPARE(d.DeclarationsTab.lbxVariables.size(), 3);
}

// The first SaveCode runs on an untitled document and goes through a dialog. The second SaveCode
// finds the document titled and writes straight to out.tdf. That is why only one file dialog is
// ever recorded and the row count grows from 1 to 2.
void TestWorkingCopy::saveAsAndSave() {
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    addVariable(d, QStringLiteral("Client"));
    const QString target = editor.dir.filePath(QStringLiteral("out.tdf"));
    editor.seam.chooseFileName(target);
    QVERIFY(d.SaveCode()); // untitled: Save As
    QCOMPARE(d.Title, QStringLiteral("Scrivana Editor - ") + target);
    QVERIFY(!d.Changed);
    QVERIFY(!d.Untitled);
    QCOMPARE(Rows(target, tdf::DeclarationsTable).size(), 1);
    // temp.mdb again holds a copy of the saved file.
    QCOMPARE(Rows(editor.dir.filePath("temp.mdb"), tdf::DeclarationsTable),
             Rows(target, tdf::DeclarationsTable));
    addVariable(d, QStringLiteral("Matter"));
    QVERIFY(d.SaveCode()); // titled: no dialog
    QCOMPARE(editor.seam.fileDialogs.size(), 1);
    QCOMPARE(Rows(target, tdf::DeclarationsTable).size(), 2);
    QVERIFY(!d.Changed);
    QVERIFY(editor.seam.boxes.isEmpty());
    // No file named temp.mdb.load may be left beside the working copy after the saves.
    QVERIFY(!QFile::exists(editor.dir.filePath("temp.mdb.load")));
}

// Each row names a path in the fixture folder that a save must refuse, together with the role the
// error must give it. The "./LETTERS/../" row and the symbolic-link row both lead to temp.mdb. The
// refusal is therefore expected for the file reached, not only for the name typed.
void TestWorkingCopy::ownFilesRefused_data() {
    QTest::addColumn<QString>("command"); // "save as", or "save" of the file opened
    QTest::addColumn<QString>("target");  // below the program directory
    QTest::addColumn<QString>("role");
    const QString working = QStringLiteral("the editor's working copy");
    const QString blank = QStringLiteral("the blank every new form starts from");
    const QString values = QStringLiteral("the fill-in program's database of the values entered");
    const auto row = [](const char* name, const char* command, const char* target,
                        const QString& role) { QTest::newRow(name) << command << target << role; };
    row("working copy", "save as", "temp.mdb", working);
    row("working copy through ./ and ..", "save as", "./LETTERS/../temp.mdb", working);
    row("working copy through a symbolic link", "save as", "LETTERS/link.tdf", working);
    row("journal of the working copy", "save as", "temp.mdb-journal",
        QStringLiteral("a journal of ") + working);
    row("blank", "save as", "new.mdb", blank);
    row("blank, opened and saved", "save", "new.mdb", blank);
    row("lock file", "save as", "scvdesign.lock", QStringLiteral("the editor's lock file"));
    row("run-state database", "save as", "OnExec.mdb", values);
}

// OnExec.mdb is copied in so the run-state row has a real file to protect. LETTERS/link.tdf is a
// symbolic link to temp.mdb.
void TestWorkingCopy::ownFilesRefused() {
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, role);
    EditorFixture editor;
    editor.dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    editor.start();
    Designer& d = *editor.designer;
    QVERIFY(QDir(editor.dir.path()).mkdir(QStringLiteral("LETTERS")));
    QVERIFY(QFile::link(editor.dir.filePath("temp.mdb"), editor.dir.filePath("LETTERS/link.tdf")));
    const QString path = editor.dir.filePath(target);
    // For the "save" row the protected file is opened first, so that a plain Save targets it.
    if (command == "save") {
        editor.seam.chooseFileName(path);
        d.OpenCode();
        QCOMPARE(d.CurrentFileName, path);
    }
    addVariable(d, QStringLiteral("Client"));
    const QString title = d.Title;
    const QStringList names{"temp.mdb", "new.mdb", "OnExec.mdb", "scvdesign.lock"};
    // A byte snapshot of each protected file, compared after the refusal to prove nothing was
    // written.
    QList<QByteArray> before;
    for (const QString& name : names)
        before << editor.dir.read(name);
    editor.seam.clearRecords();

    if (command == "save") {
        QVERIFY(!d.SaveCode());
    } else {
        editor.seam.chooseFileName(path);
        QVERIFY(!d.SaveAsCode());
    }
    // Refused, naming the file; nothing is written and the document stays as it was.
    QCOMPARE(editor.seam.boxTexts(),
             QStringList{QStringLiteral("Error saving file: The form cannot be saved over %1: it "
                                        "is %2: 70")
                             .arg(path, role)});
    QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Error!"));
    // No file may still be waiting to be written after the refusal.
    QCOMPARE(editor.seam.pendingFiles(), 0);
    for (qsizetype k = 0; k < names.size(); ++k)
        QVERIFY2(editor.dir.read(names.at(k)) == before.at(k), qPrintable(names.at(k)));
    QVERIFY(!QFile::exists(editor.dir.filePath("temp.mdb-journal")));
    QCOMPARE(d.Title, title);
    QVERIFY(d.Changed);
    QVERIFY(d.isLoaded());
    QCOMPARE(Rows(editor.dir.filePath("temp.mdb"), tdf::DeclarationsTable).size(), 1);
    // The form can still be saved where it belongs.
    const QString form = editor.dir.filePath(QStringLiteral("LETTERS/letter.tdf"));
    editor.seam.chooseFileName(form);
    QVERIFY(d.SaveAsCode());
    QCOMPARE(Rows(form, tdf::DeclarationsTable).size(), 1);
    // New still starts from the blank.
    d.NewCode();
    QVERIFY(d.DeclarationsTab.lbxVariables.isEmpty());
}

// A failed save comes either from Save As into a missing folder or from Save hitting a size limit.
void TestWorkingCopy::failedSaveKeepsTargetAndChanges_data() {
    QTest::addColumn<bool>("fullDisk"); // else: Save As into a folder that does not exist
    QTest::newRow("folder does not exist") << false;
    QTest::newRow("full disk") << true;
}

// The form is first saved to letter.tdf and its bytes are kept. Then 300 rows, each holding a
// 600-character value, push temp.mdb past 2 × 64 KiB = 131072 bytes, which is well beyond what the
// limit lets a save write.
void TestWorkingCopy::failedSaveKeepsTargetAndChanges() {
    QFETCH(bool, fullDisk);
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    const QString target = editor.dir.filePath(QStringLiteral("letter.tdf"));
    addVariable(d, QStringLiteral("Client"));
    editor.seam.chooseFileName(target);
    QVERIFY(d.SaveAsCode());
    const QByteArray before = editor.dir.read(QStringLiteral("letter.tdf"));
    // Enough new rows that the copy outgrows the limit below.
    for (int k = 0; k < 300; ++k)
        addVariable(d, QStringLiteral("V%1").arg(k), QString(600, u'v'));
    QVERIFY(QFileInfo(editor.dir.filePath("temp.mdb")).size() > 2 * FileSizeLimitBytes);
    editor.seam.clearRecords();

    if (fullDisk) {
        // The limit object exists only inside this branch, so the good save at the end runs
        // without it.
        const FileSizeLimit full(FileSizeLimitBytes);
        QVERIFY(!d.SaveCode());
    } else {
        // The missing folder must not replace the current file name or the title, which still
        // point at letter.tdf.
        editor.seam.chooseFileName(editor.dir.filePath(QStringLiteral("gone/letter.tdf")));
        QVERIFY(!d.SaveAsCode());
        QCOMPARE(d.CurrentFileName, target);
        QCOMPARE(d.Title, QStringLiteral("Scrivana Editor - ") + target);
    }
    // letter.tdf still has its earlier bytes: a failed save leaves the target as it was.
    QCOMPARE(editor.dir.read(QStringLiteral("letter.tdf")), before);
    QVERIFY(d.Changed);
    QVERIFY(d.isLoaded());
    QCOMPARE(editor.seam.boxes.size(), 1);
    const QString error = editor.seam.boxes.at(0).text;
    QVERIFY2(error.startsWith(QStringLiteral("Error saving file: Cannot write ")),
             qPrintable(error));
    QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Error!"));
    // The working copy, reopened, still takes edits.
    QVERIFY(Rows(editor.dir.filePath("temp.mdb"), tdf::DeclarationsTable).size() == 301);
    QCOMPARE(d.DeclarationsTab.lbxVariables.size(), 301);
    // Nothing is lost: a later save to a good place writes everything.
    QVERIFY(d.SaveCode());
    QCOMPARE(Rows(target, tdf::DeclarationsTable).size(), 301);
}

// Another Database opens letter.tdf and its declarations table before the editor saves into that
// file. The save must succeed with no box. The reader's table, opened earlier, still counts 0
// rows, while a fresh read of the file finds the new one.
void TestWorkingCopy::saveOverFormHeldOpen() {
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    const QString target = editor.dir.filePath(QStringLiteral("letter.tdf"));
    editor.seam.chooseFileName(target);
    QVERIFY(d.SaveAsCode());
    Database reader; // the fill-in program holding the form open
    reader.open(target);
    auto rows = reader.openTable(tdf::DeclarationsTable);
    addVariable(d, QStringLiteral("Client"));
    QVERIFY(d.SaveCode());
    QCOMPARE(Rows(target, tdf::DeclarationsTable).size(), 1);
    QCOMPARE(rows->recordCount(), 0); // the reader keeps the file it opened
    QVERIFY(editor.seam.boxes.isEmpty());
}

// A second Designer started on the same folder as a running editor must fail startUp. The refusal
// box is expected among first.seam's records. The first editor keeps its loaded working copy.
void TestWorkingCopy::secondInstanceRefused() {
    EditorFixture first;
    first.start();
    ScriptedView view;
    Designer second(view, first.dir.path());
    QVERIFY(!second.startUp());
    QCOMPARE(first.seam.boxes.size(), 1);
    QCOMPARE(first.seam.boxes.at(0).text, QStringLiteral("Scrivana Editor is already running!"));
    QCOMPARE(first.seam.boxes.at(0).title, QStringLiteral("Scrivana Editor"));
    QCOMPARE(first.seam.boxes.at(0).icon, MessageIcon::Information);
    // The first editor's working copy is untouched.
    QVERIFY(first.designer->isLoaded());
    QVERIFY(QFile::exists(first.dir.filePath("temp.mdb")));
}

// Without new.mdb, startUp still returns true. It reports an error box, leaves nothing loaded and
// keeps the untitled title.
void TestWorkingCopy::missingBlankDatabaseAtStartUp() {
    EditorFixture editor;
    QFile::remove(editor.dir.filePath("new.mdb"));
    QVERIFY(editor.designer->startUp());
    QCOMPARE(editor.seam.boxes.size(), 1);
    QVERIFY(editor.seam.boxes.at(0).text.startsWith(QStringLiteral("Error:  ")));
    QVERIFY(!editor.designer->isLoaded());
    QCOMPARE(editor.designer->Title, newTitle());
}

// shutDown removes the working copy from the folder.
void TestWorkingCopy::shutDownDeletesWorkingCopy() {
    EditorFixture editor;
    editor.start();
    QVERIFY(QFile::exists(editor.dir.filePath("temp.mdb")));
    editor.designer->shutDown();
    QVERIFY(!QFile::exists(editor.dir.filePath("temp.mdb")));
}

// No GUI application is needed here, because these tests drive Designer only through the scripted
// seam.
QTEST_GUILESS_MAIN(TestWorkingCopy)
#include "tst_designer_workingcopy.moc"
