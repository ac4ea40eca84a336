/*
 * Tests how the fill core saves, opens and auto-saves answer files and asks about unsaved changes.
 * Each test drives the core through a FillHarness: its ui answers message boxes and file dialogs
 * from queues filled in advance, and its view records the title and frames. A test loads a small
 * form, changes values through the memo frame and runs one command: SaveCode, SaveAsCode,
 * AutoSaveCode, OpenCode or NewCode. It then checks the boxes shown, the dialogs requested, the
 * bytes on disk, State.ANSFilename, State.AnswersChanged and the values left. Answers and file
 * names must be queued before the command runs, because the command takes them from the queues as
 * it goes.
 */
#include "FileSizeLimit.h"
#include "FillTestSupport.h"
#include "shared/core/ScvError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace scv;
using namespace scv::fill;

class TestCoreAnswers : public QObject {
    Q_OBJECT

private slots:
    void saveAsWithoutName();
    void saveAsOverwrite_data();
    void saveAsOverwrite();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void loadAnswerFile();
    void openMissingFile();
    void openNoRegularFile_data();
    void openNoRegularFile();
    void answerFileWithViewIsRefused();
    void autoSave_data();
    void autoSave();
    void openFileRefused_data();
    void openFileRefused();
    void failedSaveKeepsName_data();
    void failedSaveKeepsName();
    void queryChange_data();
    void queryChange();
};

void TestCoreAnswers::saveAsWithoutName() {
    FillHarness h;
    h.load(memoForm(2));
    // Moving to the second step makes the memo frame write into V1 rather than V0.
    h.core->cmdNext_Click();
    h.core->Memo.tbxData_Change(QStringLiteral("one"));
    const QString path = h.dir.filePath(QStringLiteral("a.ans"));
    // Queued before SaveCode, since the Save As dialog takes its answer from this queue.
    h.ui.chooseFileName(path);
    h.core->SaveCode(); // no answer file yet: Save As
    QCOMPARE(h.ui.fileDialogs.size(), 1);
    QCOMPARE(h.ui.fileDialogs.first().request.title, QStringLiteral("Save As"));
    QCOMPARE(h.ui.fileDialogs.first().request.filterIndex, 2);
    QCOMPARE(readAnswerFile(path).value("V1"), QStringLiteral("one"));
    // A successful save clears the changed flag and puts the answer file's path into the title.
    QVERIFY(!h.core->State.AnswersChanged);
    QCOMPARE(h.view.title,
             QStringLiteral("Scrivana Wizard [%1] - %2").arg(h.core->State.TDFFilename, path));
    // Typing on after the save still writes into the step's own variable; Save then writes
    // onto the same file without asking.
    h.core->Memo.tbxData_Change(QStringLiteral("two"));
    h.core->SaveCode();
    QCOMPARE(readAnswerFile(path).value("V1"), QStringLiteral("two"));
    // V0 was never typed into, so it is written empty.
    QCOMPARE(readAnswerFile(path).value("V0"), QString());
    // Still one dialog: the first save set ANSFilename, so the second one writes there without
    // asking. No overwrite question appears either, because the first save made a new file.
    QCOMPARE(h.ui.fileDialogs.size(), 1);
    QVERIFY(h.ui.boxes.isEmpty());
}

void TestCoreAnswers::saveAsOverwrite_data() {
    // When sameAsAnsFilename is true, the chosen file is already the answer file and the overwrite
    // question is skipped. answers lists the replies in order, and dialogs is how many file names
    // must be queued.
    QTest::addColumn<bool>("sameAsAnsFilename");
    QTest::addColumn<QList<int>>("answers"); // 1 Yes, 0 No
    QTest::addColumn<int>("dialogs");
    QTest::newRow("onto the answer file: no question") << true << QList<int>{} << 1;
    QTest::newRow("other file, Yes") << false << QList<int>{1} << 1;
    // No returns to the file dialog, so this row needs a second file name before Yes ends the
    // loop.
    QTest::newRow("other file, No, then Yes") << false << QList<int>{0, 1} << 2;
}

void TestCoreAnswers::saveAsOverwrite() {
    QFETCH(bool, sameAsAnsFilename);
    QFETCH(QList<int>, answers);
    QFETCH(int, dialogs);
    FillHarness h;
    h.load(memoForm(1));
    const QString path = makeAnswerFile(h.dir, "old.ans", {{"V0", "old"}});
    if (sameAsAnsFilename)
        h.core->State.ANSFilename = path;
    h.core->Memo.tbxData_Change(QStringLiteral("new"));
    // One file name is queued for each dialog the row expects. Any name left over would show that
    // a dialog did not open.
    for (int k = 0; k < dialogs; ++k)
        h.ui.chooseFileName(path);
    for (int answer : answers)
        h.ui.answer(answer ? MessageResult::Yes : MessageResult::No);
    h.core->SaveAsCode();
    QCOMPARE(h.ui.fileDialogs.size(), dialogs);
    QCOMPARE(h.ui.boxes.size(), answers.size());
    // Every box shown must be the overwrite question, with the program's title.
    for (const auto& box : h.ui.boxes) {
        QCOMPARE(box.text,
                 QStringLiteral("This file already exists.  Do you want to overwrite it?"));
        QCOMPARE(box.title, QStringLiteral("Scrivana Wizard"));
    }
    QCOMPARE(readAnswerFile(path).value("V0"), QStringLiteral("new"));
    QCOMPARE(h.core->State.ANSFilename, path);
}

void TestCoreAnswers::failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save As over another file") << true;
    QTest::newRow("Save onto the answer file") << false;
}

void TestCoreAnswers::failedSaveKeepsTheOldFile() {
    QFETCH(bool, saveAs);
    FillHarness h;
    h.load(memoForm(1));
    const QString path = makeAnswerFile(h.dir, "old.ans", {{"V0", "old"}});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    // Save As first asks to overwrite old.ans and gets Yes. Save already has the file as its
    // answer file and asks nothing.
    if (saveAs) {
        h.ui.chooseFileName(path);
        h.ui.answer(MessageResult::Yes);
    } else {
        h.core->State.ANSFilename = path;
    }
    h.core->Memo.tbxData_Change(QStringLiteral("new"));
    {
        // The copy may not grow past its first page, as on a nearly full disk.
        FileSizeLimit full(4096);
        if (saveAs)
            h.core->SaveAsCode();
        else
            h.core->SaveCode();
    }
    // The failure adds one box; Save As had already shown the overwrite question before it.
    QCOMPARE(h.ui.boxes.size(), saveAs ? 2 : 1);
    QCOMPARE(h.ui.boxes.last().text, "Error: Cannot write " + path + ": " + qt_error_string(EFBIG) +
                                         " " + QString::number(ErrorNumber::PathFileAccess));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old bytes are intact, so the failed write did not truncate or touch the existing file.
    QCOMPARE(file.readAll(), old);
    QCOMPARE(readAnswerFile(path).value("V0"), QStringLiteral("old"));
    // The flag stays set, since nothing was saved.
    QVERIFY(h.core->State.AnswersChanged);
    // Even hidden files are listed, so a leftover partial or scratch copy beside the file would
    // show up here.
    QCOMPARE(QDir(h.dir.path()).entryList({"*.ans*"}, QDir::Files | QDir::Hidden),
             QStringList{"old.ans"});
    // The values being entered are still there and can be saved once there is room.
    QCOMPARE(h.value("V0"), QStringLiteral("new"));
    // A failed Save As does not adopt the chosen name, so the name is set here to let SaveCode
    // write without a dialog in both rows.
    h.core->State.ANSFilename = path;
    h.core->SaveCode();
    QCOMPARE(readAnswerFile(path).value("V0"), QStringLiteral("new"));
}

void TestCoreAnswers::loadAnswerFile() {
    FillHarness h;
    FormContent content = memoForm(3);
    // V2 has a default but is absent from the answer file, so it must keep that default after
    // loading.
    content.variables[2].defaultValue = QStringLiteral("default");
    h.load(content);
    const QString path =
        makeAnswerFile(h.dir, "old.ans", {{"V1", "one"}, {"V0", "zero"}, {"Extra", "x"}});
    h.core->cmdNext_Click();
    h.core->Memo.tbxData_Change(QStringLiteral("typed"));
    h.ui.chooseFileName(path);
    // The typed change makes OpenCode ask to save first; No discards the change and goes on to
    // load.
    h.ui.answer(MessageResult::No); // do not save the typed change
    h.core->OpenCode();
    // Only V2 is reported as missing from the file; the unknown Extra entry passes without a
    // message.
    QCOMPARE(h.ui.boxTexts(), (QStringList{"Do you want to save your changes first?",
                                           "V2 didn't correspond with ans"}));
    QCOMPARE(h.value("V0"), QStringLiteral("zero"));
    QCOMPARE(h.value("V1"), QStringLiteral("one"));
    QCOMPARE(h.value("V2"), QStringLiteral("default"));
    // Extra is not added to the values.
    QCOMPARE(h.value("Extra"), QStringLiteral("<none>"));
    QVERIFY(!h.core->State.AnswersChanged);
    // Loading returns to the first step and shows V0's loaded value in the memo frame.
    QCOMPARE(h.view.jumpSelection, 0);
    QCOMPARE(h.view.memoText, QStringLiteral("zero"));
    QVERIFY(h.view.title.endsWith(QStringLiteral(" - ") + path));
}

void TestCoreAnswers::openMissingFile() {
    FillHarness h;
    h.load(memoForm(2));
    // Nothing has changed, so OpenCode asks no save question before its dialog.
    h.core->cmdNext_Click();
    const QString path = h.dir.filePath(QStringLiteral("typed.ans"));
    h.ui.chooseFileName(path);
    h.core->OpenCode();
    // A missing file gives only this message, yet the core still returns to the first step and
    // takes the path into the title.
    QCOMPARE(h.ui.boxTexts(), QStringList{"Can't find " + path + "."});
    QCOMPARE(h.view.jumpSelection, 0);
    QVERIFY(h.view.title.endsWith(QStringLiteral(" - ") + path));
}

void TestCoreAnswers::openNoRegularFile_data() {
    QTest::addColumn<QString>("entry"); // what is chosen: a pipe, a device, a folder
    QTest::newRow("pipe") << "pipe.ans";
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("folder") << "folder.ans";
}

void TestCoreAnswers::openNoRegularFile() {
    QFETCH(QString, entry);
    FillHarness h;
    h.load(memoForm(2));
    h.core->cmdNext_Click();
    // /dev/zero is used as it stands; the pipe and the folder are made inside the scratch
    // directory.
    const QString path = entry.startsWith(u'/') ? entry : h.dir.filePath(entry);
    if (entry == QLatin1String("pipe.ans"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (entry == QLatin1String("folder.ans"))
        QVERIFY(QDir(h.dir.path()).mkdir(entry));
    h.ui.chooseFileName(path);
    h.core->OpenCode();
    // All three kinds get the same message, with no attempt to read them as answers.
    QCOMPARE(h.ui.boxTexts(), QStringList{"Error loading ANS: The answer file " + path +
                                          " is not a regular file: 75"});
}

void TestCoreAnswers::answerFileWithViewIsRefused() {
    // A hand-made answer file whose On Execution is a view without end: refused at once
    // instead of read for ever.
    FillHarness h;
    h.load(memoForm(2));
    const QString path = h.dir.filePath(QStringLiteral("endless.ans"));
    // This needs the sqlite3 command-line tool. The view recurses without end, yielding rows for
    // V0, V1, V0 and so on.
    QCOMPARE(QProcess::execute(
                 QStringLiteral("sqlite3"),
                 {path, QStringLiteral("CREATE VIEW [On Execution] AS WITH RECURSIVE n(k) AS "
                                       "(SELECT 0 UNION ALL SELECT k + 1 FROM n) SELECT 'V' || "
                                       "(k % 2) AS [Variable], 'x' AS [Value] FROM n;")}),
             0);
    // LoadAnswerFile is called directly, so no file dialog or save question is involved.
    h.core->Answers.LoadAnswerFile(path);
    const QStringList shown = h.ui.boxTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(
                 QStringLiteral("Error loading ANS: [On Execution] is not a table: only tables "
                                "are read from '%1'.")
                     .arg(path)),
             qPrintable(shown.first()));
    // Nothing was read from the view, so V0 keeps its empty value.
    QCOMPARE(h.value("V0"), QString());
}

void TestCoreAnswers::autoSave_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("matter");
    // An empty box means the auto-save is expected to succeed.
    QTest::addColumn<QString>("box"); // "" = saved
    QTest::newRow("saved, folder made") << "Smith"
                                        << "Lease"
                                        << "";
    QTest::newRow("empty value") << "Smith"
                                 << ""
                                 << "Matter is empty!";
    // Each of these Client values could not stand as a single folder name. Every one gets the same
    // refusal while Matter stays valid.
    const QList<QPair<const char*, const char*>> unsafe = {
        {"separator", "a/b"},   {"backslash", "a\\b"},
        {"dot dot", ".."},      {"dot", "."},
        {"blanks", "   "},      {"CR LF", "Smith\r\nJones"},
        {"LF", "Smith\nJones"}, {"tab", "Tab\there"},
        {"DEL", "Smith\x7f"},   {"next line U+0085", "Smith\xc2\x85"}};
    for (const auto& [tag, value] : unsafe) {
        QTest::addRow("refused: %s", tag)
            << QString::fromUtf8(value) << "Lease"
            << "The value of Client cannot name a folder or file of the auto-save path: it may "
               "not hold \"/\", \"\\\" or a control character such as a line break, be \".\" or "
               "\"..\", or be only blanks.";
    }
}

void TestCoreAnswers::autoSave() {
    QFETCH(QString, client);
    QFETCH(QString, matter);
    QFETCH(QString, box);
    FillHarness h;
    QVERIFY(QDir(h.dir.path()).mkdir(QStringLiteral("LETTERS")));
    const QString base = h.dir.filePath(QStringLiteral("LETTERS"));
    FormContent content;
    // The form is loaded with the row's Client and Matter values, which the auto-save path is
    // built from.
    content.variables = {{"Client", tdf::KindMemoInsert, client, ""},
                         {"Matter", tdf::KindMemoInsert, matter, ""}};
    content.steps = {{"Client", "c"}, {"Matter", "m"}};
    content.baseDirectory = base;
    // The path is built from Client, then Matter, below base: for Smith and Lease it is
    // base/Smith/Lease.ans.
    content.autoSave = {"Client", "Matter"};
    h.load(content);
    // On the Matter step the memo frame writes into Matter, which the end of the test relies on.
    h.core->cmdNext_Click();
    // Only a successful auto-save opens a dialog, so a file name is queued only for that case.
    if (box.isEmpty())
        h.ui.chooseFileName(base + "/Smith/Lease.ans");
    h.core->AutoSaveCode();
    if (!box.isEmpty()) {
        QCOMPARE(h.ui.boxTexts(), QStringList{box});
        QCOMPARE(h.ui.boxes.first().title, QStringLiteral("Scrivana Wizard"));
        QVERIFY(h.ui.fileDialogs.isEmpty());
        // A refused value creates nothing below base and leaves no answer file set.
        QCOMPARE(QDir(base).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(h.core->State.ANSFilename, QString());
    } else {
        QVERIFY(h.ui.boxes.isEmpty());
        QCOMPARE(h.ui.fileDialogs.first().request.fileName, base + "/Smith/Lease.ans");
        // The dialog proposes the built path with no flags set.
        QCOMPARE(h.ui.fileDialogs.first().request.flags, 0);
        QVERIFY(QFileInfo(base + "/Smith").isDir());
        // Client becomes a folder, while Matter becomes the file name with .ans added and never a
        // folder.
        QVERIFY(!QFileInfo::exists(base + "/Smith/Lease"));
        QCOMPARE(readAnswerFile(base + "/Smith/Lease.ans").value("Matter"), matter);
        QCOMPARE(h.core->State.ANSFilename, base + "/Smith/Lease.ans");
    }
    // The frame on show keeps writing into its own variable.
    h.core->Memo.tbxData_Change(QStringLiteral("after"));
    QCOMPARE(h.value("Matter"), QStringLiteral("after"));
    QCOMPARE(h.value("Client"), client);
}

void TestCoreAnswers::queryChange_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("ansFile"); // "" none
    QTest::addColumn<int>("answer");      // MessageResult
    QTest::addColumn<bool>("saveDialogCancelled");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("question");
    const int yes = int(MessageResult::Yes);
    // With nothing changed no question is asked, so no answer is queued even though the row lists
    // Yes.
    QTest::newRow("nothing changed") << false << "" << yes << false << false << "";
    QTest::newRow("No") << true << "" << int(MessageResult::No) << false << false
                        << "Do you want to save your changes first?";
    QTest::newRow("Cancel") << true << "a.ans" << int(MessageResult::Cancel) << false << true
                            << "Do you want to save your changes first to %1a.ans?";
    QTest::newRow("Yes saves to the answer file")
        << true << "a.ans" << yes << false << false
        << "Do you want to save your changes first to %1a.ans?";
    // Yes without an answer file leads to Save As. Cancelling that dialog stops NewCode as Cancel
    // would.
    QTest::newRow("Yes, Save As cancelled: the command stops")
        << true << "" << yes << true << true << "Do you want to save your changes first?";
}

void TestCoreAnswers::queryChange() {
    QFETCH(bool, changed);
    QFETCH(QString, ansFile);
    QFETCH(int, answer);
    QFETCH(bool, saveDialogCancelled);
    QFETCH(bool, cancelled);
    QFETCH(QString, question);
    FillHarness h;
    h.load(memoForm(1));
    if (!ansFile.isEmpty())
        h.core->State.ANSFilename = makeAnswerFile(h.dir, ansFile, {{"V0", "old"}});
    if (changed)
        h.core->Memo.tbxData_Change(QStringLiteral("new"));
    // An answer is queued only when a question is expected. Together with the pending checks at
    // the end, this proves the question was asked exactly when expected.
    if (!question.isEmpty())
        h.ui.answer(MessageResult(answer));
    if (saveDialogCancelled)
        h.ui.cancelFileDialog();
    h.core->NewCode();
    QCOMPARE(h.core->ChangeCancelled(), cancelled);
    QCOMPARE(h.ui.boxTexts(),
             question.isEmpty() ? QStringList() : QStringList{question.arg(h.dir.path())});
    // A command that went on reset the values; one that stopped lost nothing.
    QCOMPARE(h.value("V0"), cancelled ? QStringLiteral("new") : QString());
    if (answer == int(MessageResult::Yes) && !ansFile.isEmpty())
        QCOMPARE(readAnswerFile(h.dir.filePath(ansFile)).value("V0"), QStringLiteral("new"));
    // Every queued answer and file name must have been used.
    QCOMPARE(h.ui.pendingAnswers(), 0);
    QCOMPARE(h.ui.pendingFiles(), 0);
}

namespace {

// A form whose auto-save names Client and Matter below base, loaded with Smith and Lease.
void loadAutoSaveForm(FillHarness& h, const QString& base) {
    FormContent content;
    content.variables = {{"Client", tdf::KindMemoInsert, "Smith", ""},
                         {"Matter", tdf::KindMemoInsert, "Lease", ""}};
    content.steps = {{"Client", "c"}, {"Matter", "m"}};
    content.baseDirectory = base;
    content.autoSave = {"Client", "Matter"};
    h.load(content);
}

} // namespace

void TestCoreAnswers::openFileRefused_data() {
    QTest::addColumn<QString>("command"); // "save as", "auto-save" or "save"
    QTest::addColumn<QString>("target");  // how the open file is named
    QTest::addColumn<QString>("role");
    const QString form = QStringLiteral("the loaded form");
    const QString values = QStringLiteral("the database of the values entered");
    // Each of the three commands is tried against six targets, giving eighteen rows; role is how
    // the refusal names the open file.
    for (const char* command : {"save as", "auto-save", "save"}) {
        const auto row = [&](const char* target, const QString& role) {
            QTest::addRow("%s onto %s", command, target) << command << target << role;
        };
        row("form", form);
        row("form through ./", form);
        row("form through a symbolic link", form);
        row("form through a hard link", form);
        row("run-state database", values);
        row("lock file", QStringLiteral("the program's lock file"));
    }
}

void TestCoreAnswers::openFileRefused() {
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, role);
    FillHarness h;
    // startUp creates the lock file, so it exists to be aimed at.
    QVERIFY(h.core->startUp()); // takes the lock file
    const QString base = h.dir.filePath(QStringLiteral("LETTERS"));
    QVERIFY(QDir().mkdir(base));
    loadAutoSaveForm(h, base);
    const QString form = h.core->State.TDFFilename;
    const QString runState = h.dir.filePath(QStringLiteral("OnExec.mdb"));
    QString path;
    if (target == "form") {
        path = form;
    } else if (target == "form through ./") {
        path = h.dir.path() + QStringLiteral("./LETTERS/../form.tdf");
    } else if (target == "form through a symbolic link") {
        path = h.dir.filePath(QStringLiteral("link.ans"));
        QVERIFY(QFile::link(form, path));
    } else if (target == "form through a hard link") {
        path = h.dir.filePath(QStringLiteral("hard.ans"));
        // A hard link gives the form a second name for the same file, which the refusal must still
        // recognise.
        QCOMPARE(::link(QFile::encodeName(form).constData(), QFile::encodeName(path).constData()),
                 0);
    } else if (target == "run-state database") {
        path = runState;
    } else {
        path = h.dir.filePath(QStringLiteral("scvfill.lock"));
        QVERIFY(QFileInfo::exists(path));
    }
    // The form's and the lock file's bytes are kept to prove afterwards that neither was written.
    QFile formFile(form);
    QVERIFY(formFile.open(QIODevice::ReadOnly));
    const QByteArray formBytes = formFile.readAll();
    formFile.close();
    QFile lockFile(h.dir.filePath(QStringLiteral("scvfill.lock")));
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    const QByteArray lockBytes = lockFile.readAll();
    lockFile.close();

    h.core->Memo.tbxData_Change(QStringLiteral("Jones"));
    // The title is taken after the change, so a later difference can only come from the command
    // itself.
    h.core->UpdateTitle();
    const QString title = h.view.title;
    if (command == "save") {
        // An answer file named on the command line can be the form itself.
        h.core->State.ANSFilename = path;
        h.core->SaveCode();
    } else {
        h.ui.chooseFileName(path);
        if (command == "save as")
            h.core->SaveAsCode();
        else
            h.core->AutoSaveCode();
    }
    // Refused with one message, before the overwrite question; nothing is written.
    QCOMPARE(h.ui.boxTexts(),
             QStringList{QStringLiteral("Error: The answers cannot be saved "
                                        "over %1: the program has this file "
                                        "open as %2. 70")
                             .arg(command == "auto-save" ? QDir::cleanPath(path) : path, role)});
    QCOMPARE(h.ui.boxes.first().title, QStringLiteral("Scrivana Wizard 32"));
    // The refusal comes before any overwrite question, so the queued file name is still used and
    // no answer is left over.
    QCOMPARE(h.ui.pendingFiles(), 0);
    QVERIFY(formFile.open(QIODevice::ReadOnly));
    QCOMPARE(formFile.readAll(), formBytes);
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    QCOMPARE(lockFile.readAll(), lockBytes);
    QCOMPARE(QDir(base).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // Save keeps the name it was given, while the other two commands leave no answer file set.
    QCOMPARE(h.core->State.ANSFilename, command == "save" ? path : QString());
    QCOMPARE(h.view.title, title);
    // Nothing was saved, so the changed flag stays set.
    QVERIFY(h.core->State.AnswersChanged);
    // The program goes on with its values where they were.
    QCOMPARE(h.value("Client"), QStringLiteral("Jones"));
    // The program goes on as before: later typing still reaches Client.
    h.core->Memo.tbxData_Change(QStringLiteral("Brown"));
    QCOMPARE(h.value("Client"), QStringLiteral("Brown"));
}

void TestCoreAnswers::failedSaveKeepsName_data() {
    QTest::addColumn<QString>("command"); // "save as" or "auto-save"
    QTest::addColumn<QString>("chosen");  // below the scratch directory
    // The chosen file exists with other answers, and the write fails on a file-size limit.
    QTest::addColumn<bool>("overExisting");
    QTest::newRow("save as into a missing folder") << "save as"
                                                   << "missing/a.ans" << false;
    QTest::newRow("auto-save into a missing folder") << "auto-save"
                                                     << "missing/Smith/Lease.ans" << false;
    QTest::newRow("auto-save, base directory without its leading /")
        << "auto-save"
        << "%1LETTERS/Smith/Lease.ans" << false;
    QTest::newRow("save as over another answer file, write fails") << "save as"
                                                                   << "other.ans" << true;
    QTest::newRow("auto-save over its answer file, write fails")
        << "auto-save"
        << "LETTERS/Smith/Lease.ans" << true;
}

void TestCoreAnswers::failedSaveKeepsName() {
    QFETCH(QString, command);
    QFETCH(QString, chosen);
    QFETCH(bool, overExisting);
    FillHarness h;
    const QString base = h.dir.filePath(QStringLiteral("LETTERS"));
    QVERIFY(QDir().mkdir(base));
    loadAutoSaveForm(h, base);
    const QString old = makeAnswerFile(h.dir, "old.ans", {{"Client", "Old"}});
    // An earlier answer file is current, and the title is recorded so the test can show that a
    // failed save changes neither of them.
    h.core->State.ANSFilename = old;
    h.core->UpdateTitle();
    const QString title = h.view.title;
    h.core->Memo.tbxData_Change(QStringLiteral("Smith"));
    // The flag is set directly so the test does not depend on whether retyping the loaded value
    // counts as a change.
    h.core->State.AnswersChanged = true;

    // As the dialog gave it when the proposal lost its leading "/": below the directory the
    // dialog opened at, here the scratch directory.
    const QString path = h.dir.path() + chosen.arg(h.dir.path().mid(1));
    QByteArray existing;
    // The target is made as a copy of another answer file, and Yes is queued for the overwrite
    // question the command will ask.
    if (overExisting) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(QFile::copy(makeAnswerFile(h.dir, "source.ans", {{"Client", "Other"}}), path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        existing = file.readAll();
        h.ui.answer(MessageResult::Yes); // overwrite
    }
    h.ui.chooseFileName(path);
    const auto save = [&] {
        if (command == "save as")
            h.core->SaveAsCode();
        else
            h.core->AutoSaveCode();
    };
    // The write fails on the size limit once the overwrite has been agreed to.
    if (overExisting) {
        {
            // The copy may not grow past its first page, as on a nearly full disk.
            FileSizeLimit full(4096);
            save();
        }
        QVERIFY(h.ui.unexpected.isEmpty());
        QCOMPARE(h.ui.boxes.size(), 2); // the overwrite question, then the failure
        QCOMPARE(h.ui.boxes.last().text, "Error: Cannot write " + path + ": " +
                                             qt_error_string(EFBIG) + " " +
                                             QString::number(ErrorNumber::PathFileAccess));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The existing answers survive byte for byte.
        QCOMPARE(file.readAll(), existing);
        // No scratch copy is left beside it.
        const QString name = QFileInfo(path).fileName();
        // Matching the name with anything before or after it, hidden files included, finds any
        // scratch copy left by the failed write.
        QCOMPARE(QDir(QFileInfo(path).path())
                     .entryList({QLatin1Char('*') + name + QLatin1Char('*')},
                                QDir::Files | QDir::Hidden),
                 QStringList{name});
        // A failed write keeps the old name, the old title and the changed flag.
        QCOMPARE(h.core->State.ANSFilename, old);
        QCOMPARE(h.view.title, title);
        QVERIFY(h.core->State.AnswersChanged);
        return;
    }
    // Here the target folder does not exist, so the save fails without any overwrite question.
    save();
    QVERIFY(h.ui.unexpected.isEmpty());
    QCOMPARE(h.ui.boxes.size(), 1);
    QVERIFY2(h.ui.boxes.first().text.startsWith("Error: "), qPrintable(h.ui.boxes.first().text));
    // No file appears at the chosen path.
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(h.core->State.ANSFilename, old);
    QCOMPARE(h.view.title, title);
    QVERIFY(h.core->State.AnswersChanged);
    // The old answer file is untouched by the failed attempt.
    QCOMPARE(readAnswerFile(old).value("Client"), QStringLiteral("Old"));
    if (command == "auto-save") // the listed folder is made where the base directory is
        QVERIFY(QFileInfo(base + "/Smith").isDir());
    // Save goes on writing to the old answer file.
    h.core->SaveCode();
    // SaveCode still writes to the old file and clears the changed flag, so the failed command did
    // not take over the name.
    QCOMPARE(readAnswerFile(old).value("Client"), QStringLiteral("Smith"));
    QVERIFY(!h.core->State.AnswersChanged);
}

QTEST_GUILESS_MAIN(TestCoreAnswers)
#include "tst_core_answers.moc"
