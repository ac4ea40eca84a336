/*
 * Checks scvfill's command-line handling at three levels: the parsers CommandLine::CutSwitchValue,
 * parseWindow and parseGenerate on their own; ProcessCommandLine and HeadlessGenerate::run in this
 * process, with the test harness standing in for the window; and the built scvfill binary as a
 * child process. The child-process tests remove the display and point TMPDIR and XDG_CACHE_HOME
 * into a test folder. They then check exit codes, the exact messages, which files are left in the
 * output folder, and that scratch folders are removed. Each test builds its own form, template and
 * answer files in a fresh TestDir or harness folder, so no test depends on another's files.
 */
#include "FileSizeLimit.h"
#include "FillTestSupport.h"
#include "NoDisplay.h"
#include "fill/core/CommandLine.h"
#include "fill/core/HeadlessGenerate.h"
#include "shared/core/ScvError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace scv;
using namespace scv::fill;

// Each test function has a matching _data function whose rows QTest feeds to it one at a time
// through QFETCH.
class TestCoreCommandLine : public QObject {
    Q_OBJECT

private slots:
    void cutSwitchValue_data();
    void cutSwitchValue();
    void processCommandLine_data();
    void processCommandLine();
    void headless_data();
    void headless();
    void headlessProgram();
    void generateOntoFullDisk_data();
    void generateOntoFullDisk();
    void staleScratchFolders_data();
    void staleScratchFolders();
    void killedRunLeftOverRemovedByTheNext();
    void parseWindow_data();
    void parseWindow();
    void parseGenerate_data();
    void parseGenerate();
    void withoutDisplay_data();
    void withoutDisplay();
};

// Each row gives one command line and what /d/ and /s/ each cut from it. A value is taken only
// from a matching pair of lowercase markers and is trimmed. A lone marker, an empty pair or
// capital markers give "". Overlapping markers must throw error 5.
void TestCoreCommandLine::cutSwitchValue_data() {
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("error");
    QTest::newRow("blanks trimmed") << "/d/ C:\\LETTERS\\OFFER.TDF /d/"
                                    << "C:\\LETTERS\\OFFER.TDF"
                                    << "" << 0;
    QTest::newRow("either order") << "/s/A.ANS/s/ /d/B.TDF/d/"
                                  << "B.TDF"
                                  << "A.ANS" << 0;
    QTest::newRow("single marker") << "/d/X.TDF"
                                   << ""
                                   << "" << 0;
    QTest::newRow("nothing between") << "/d//d/"
                                     << ""
                                     << "" << 0;
    QTest::newRow("capitals") << "/D/X.TDF/D/"
                              << ""
                              << "" << 0;
    QTest::newRow("overlapping markers") << "/d/d/X"
                                         << ""
                                         << "" << 5;
}

// Both markers are cut from the same line. If either call throws, the thrown number must equal the
// row's error. If neither throws, the row's error must be 0, so a row that expects an error fails
// when nothing is thrown.
void TestCoreCommandLine::cutSwitchValue() {
    QFETCH(QString, commandLine);
    QFETCH(QString, d);
    QFETCH(QString, s);
    QFETCH(int, error);
    try {
        QCOMPARE(CommandLine::CutSwitchValue("/d/", commandLine), d);
        QCOMPARE(CommandLine::CutSwitchValue("/s/", commandLine), s);
        QCOMPARE(error, 0);
    } catch (const ScvError& failure) {
        QCOMPARE(failure.number(), error);
    }
}

// %1 in every string stands for the harness folder, including its trailing separator. boxes lists
// the message boxes in the order they must appear, and an empty title means the program must end
// instead of showing the wizard.
void TestCoreCommandLine::processCommandLine_data() {
    QTest::addColumn<QStringList>("arguments"); // %1 = the scratch directory
    QTest::addColumn<QString>("settingsForm");  // the default form of the settings
    QTest::addColumn<bool>("cancelLoadForm");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("title"); // "" = the program ends

    QTest::newRow("markers") << QStringList{"/s/%1a.ans/s/", "/d/%1f.tdf/d/"} << "" << false
                             << QStringList() << "Scrivana Wizard [%1f.tdf] - %1a.ans";
    QTest::newRow("conventional") << QStringList{"%1f.tdf", "--answers", "%1a.ans"} << "" << false
                                  << QStringList() << "Scrivana Wizard [%1f.tdf] - %1a.ans";
    QTest::newRow("missing form: the default of the settings")
        << QStringList{"/d/%1nope.tdf/d/"} << "%1f.tdf" << false
        << QStringList{"%1nope.tdf not found."} << "Scrivana Wizard [%1f.tdf]";
    // A FIFO passed as the form is refused with a box, and the default form from the settings is
    // loaded instead.
    QTest::newRow("form is a pipe: the default of the settings")
        << QStringList{"/d/%1pipe.tdf/d/"} << "%1f.tdf" << false
        << QStringList{"Error in command-line arguments: The form %1pipe.tdf is not a regular "
                       "file: 75"}
        << "Scrivana Wizard [%1f.tdf]";
    QTest::newRow("answer file is a pipe")
        << QStringList{"%1f.tdf", "--answers", "%1pipe.ans"} << "" << false
        << QStringList{"Error in command-line arguments: The answer file %1pipe.ans is not a "
                       "regular file: 75"}
        << "Scrivana Wizard [%1f.tdf]";
    // When the refused FIFO is the settings' own default, nothing is left to load, so the program
    // ends.
    QTest::newRow("default form is a pipe")
        << QStringList() << "%1pipe.tdf" << false
        << QStringList{"Error starting up: The form %1pipe.tdf is not a regular file: 75"} << "";
    QTest::newRow("missing answer file")
        << QStringList{"%1f.tdf", "--answers", "%1no.ans"} << "" << false
        << QStringList{"%1no.ans not found."} << "Scrivana Wizard [%1f.tdf]";
    // With no form named anywhere, the Load Form dialog is answered with f.tdf by the harness.
    QTest::newRow("Load Form dialog")
        << QStringList() << "" << false << QStringList() << "Scrivana Wizard [%1f.tdf]";
    QTest::newRow("Load Form cancelled") << QStringList() << "" << true << QStringList() << "";
    QTest::newRow("default form missing") << QStringList() << "%1gone.tdf" << false
                                          << QStringList{"%1gone.tdf could not be found."} << "";
    QTest::newRow("overlapping markers")
        << QStringList{"/d/d/X"} << "" << false
        << QStringList{"Error in command-line arguments: Invalid procedure call or argument: 5"}
        << "";
}

// The harness folder gets a real form f.tdf, an answer file a.ans and two FIFOs. The rows then
// reach the wizard, show message boxes or end the program, depending on which of these files the
// arguments or settings name.
void TestCoreCommandLine::processCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, settingsForm);
    QFETCH(bool, cancelLoadForm);
    QFETCH(QStringList, boxes);
    QFETCH(QString, title);
    FillHarness h;
    const QString dir = h.dir.path();
    makeForm(h.dir, "f.tdf", memoForm(1));
    makeAnswerFile(h.dir, "a.ans", {{"V0", "answer"}});
    // mkfifo returns 0 on success; the FIFOs exist so that the "not a regular file" rows have a
    // path that is neither missing nor a plain file.
    for (const char* pipe : {"pipe.tdf", "pipe.ans"})
        QCOMPARE(::mkfifo(QFile::encodeName(dir + pipe).constData(), 0600), 0);
    h.core->State.Settings.TDFFilename = QString(settingsForm).replace("%1", dir);
    // The dialog answer is queued before ProcessCommandLine runs, because the Load Form dialog is
    // only shown during that call.
    if (cancelLoadForm)
        h.ui.cancelFileDialog();
    else
        h.ui.chooseFileName(dir + "f.tdf");
    for (QString& argument : arguments)
        argument.replace("%1", dir);

    h.core->ProcessCommandLine(arguments);
    QStringList expected;
    for (const QString& box : boxes)
        expected << QString(box).replace("%1", dir);
    // Joined with "|", a difference in the number or order of boxes shows in a single comparison.
    QCOMPARE(h.ui.boxTexts().join("|"), expected.join("|"));
    // The core's end request and the view's ended flag must both be set exactly when the row
    // expects no wizard.
    QCOMPARE(h.core->endRequested(), title.isEmpty());
    QCOMPARE(h.view.ended, title.isEmpty());
    if (!title.isEmpty()) {
        QCOMPARE(h.view.title, QString(title).replace("%1", dir));
        // V0 holds "answer" only when the window title names an answer file, i.e. when a.ans was
        // loaded.
        QCOMPARE(h.value("V0"), title.contains(".ans") ? "answer" : "");
    }
}

// letter is the expected start of the written file. Exit code 1 marks a failure during generation
// and 2 a bad command line. The "missing form" row is recognised by its tag in headless().
void TestCoreCommandLine::headless_data() {
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("letter"); // "" = no letter written
    QTest::newRow("defaults") << QStringList() << 0 << QByteArray("Dear Ann, ");
    QTest::newRow("answers and --set") << QStringList{"--answers", "%1a.ans", "--set", "Name=Bo"}
                                       << 0 << QByteArray("Dear Bo, March 1, 1997\r\n");
    QTest::newRow("answer file wins over defaults")
        << QStringList{"--answers", "%1a.ans"} << 0 << QByteArray("Dear Cy, March 1, 1997\r\n");
    // An undeclared --set name gives exit code 1, yet the letter is still written with the
    // defaults.
    QTest::newRow("--set of an undeclared name")
        << QStringList{"--set", "Nobody=x"} << 1 << QByteArray("Dear Ann, ");
    QTest::newRow("missing form") << QStringList{"--set", "Name=x"} << 1 << QByteArray();
    QTest::newRow("bad argument") << QStringList{"--bogus"} << 2 << QByteArray();
}

// The form declares Name with default Ann and a date When, and a.ans answers Cy and March 1, 1997.
// The rows therefore show which source wins: --set over the answer file, and the answer file over
// defaults.
void TestCoreCommandLine::headless() {
    QFETCH(QStringList, extra);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, letter);
    TestDir dir;
    dir.copyFromApp("OnExec.mdb");
    FormContent content;
    content.variables = {{"Name", tdf::KindMemoInsert, "Ann", ""}, {"When", tdf::KindDate, "", ""}};
    content.steps = {{"Name", "n"}, {"When", "w"}};
    dir.write("letter.rtf", "[Dear <Name>, ][<When>]");
    const QString form = makeForm(dir, "f.tdf", content);
    makeAnswerFile(dir, "a.ans", {{"Name", "Cy"}, {"When", "March 1, 1997"}});
    // Only the "missing form" row swaps in a path that does not exist, and it does so by matching
    // its data tag.
    QStringList arguments{
        "--generate",
        QTest::currentDataTag() == QByteArray("missing form") ? dir.filePath("none.tdf") : form,
        "--output", dir.filePath("out/letter.rtf")};
    // The out folder must exist beforehand, since only the file inside it is named as output.
    QDir(dir.path()).mkdir("out");
    for (const QString& argument : extra)
        arguments << QString(argument).replace("%1", dir.path());
    QCOMPARE(HeadlessGenerate::run(dir.path(), arguments), exitCode);
    const QByteArray written = dir.read("out/letter.rtf");
    // Only the first letter.size() bytes are compared. An empty expectation must match an empty
    // read, which is checked next.
    QCOMPARE(written.left(letter.size()), letter);
    QCOMPARE(written.isEmpty(), letter.isEmpty());
    // The program directory's run-state database is left alone.
    QCOMPARE(dir.read("OnExec.mdb"), [] {
        QFile f(TestDir::appDir() + "OnExec.mdb");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
}

// DISPLAY is removed and QT_QPA_PLATFORM names a platform plugin that does not exist. Any attempt
// to open the GUI toolkit would then fail, so a zero exit proves that --help and --generate avoid
// it.
void TestCoreCommandLine::headlessProgram() {
    // The program itself: --help and --generate need no display.
    TestDir dir;
    QProcess help;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "none-such");
    help.setProcessEnvironment(environment);
    help.start(TestDir::appDir() + "scvfill", {"--help"});
    QVERIFY(help.waitForFinished());
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(help.readAllStandardOutput().contains("--generate"));

    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(TestDir::appDir() + "scvfill",
              {"--generate", TestDir::appDir() + "sample.tdf", "--output", dir.filePath("s.rtf")});
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(dir.read("s.rtf").startsWith("{\\rtf1"));
}

void TestCoreCommandLine::generateOntoFullDisk_data() {
    QTest::addColumn<bool>("smallDisk"); // false: a file-size limit on the program
    QTest::addColumn<int>("omegas");     // characters of the value; each is written "\\u937?"
    QTest::addColumn<QString>("reason");
    // Room for the run-state database, not for the letter.
    QTest::newRow("large letter, little room") << false << 20000 << "File too large: 75";
    // A small letter fits a write buffer: its failure shows only when the buffer is flushed.
    QTest::newRow("small letter, full disk") << true << 10 << "No space left on device: 61";
}

// The write must fail in each row, and the failure must leave the old letter in place. No partial
// or temporary file may remain in out, and no scratch folder may remain. A second run with room
// must then succeed.
void TestCoreCommandLine::generateOntoFullDisk() {
    QFETCH(bool, smallDisk);
    QFETCH(int, omegas);
    QFETCH(QString, reason);
    TestDir dir;
    FormContent content;
    content.variables = {{"Name", tdf::KindMemoInsert, "", ""}};
    content.steps = {{"Name", "n"}};
    content.templateField = dir.filePath("letter.rtf");
    dir.write("letter.rtf", "{\\rtf1 [<Name>]}");
    const QString form = makeForm(dir, "f.tdf", content);
    QVERIFY(QDir(dir.path()).mkdir("tmp"));
    QVERIFY(QDir(dir.path()).mkdir("out"));
    const QString out = dir.filePath("out");
    // A local struct's destructor runs on every way out of the function, including QSKIP and
    // failed QVERIFY returns, so the tmpfs mounted below is always unmounted.
    struct Unmount {
        QByteArray path;
        ~Unmount() {
            if (!path.isEmpty())
                ::umount(path.constData());
        }
    } unmount;
    if (smallDisk) {
        // Mounting needs privileges; without them the row is skipped rather than failed.
        if (::mount("tmpfs", QFile::encodeName(out).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("a small file system cannot be mounted here; the other row covers the rest");
        unmount.path = QFile::encodeName(out);
    }
    // Placed before the run, this file shows whether a failed run overwrote or removed an existing
    // letter.
    dir.write("out/letter.rtf", "old letter");
    if (smallDisk) {
        // Unbuffered 4096-byte writes continue until one writes nothing or fails, which leaves the
        // 64k file system full before the program starts.
        QFile filler(out + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'f')) > 0) {
        }
        filler.close();
    }

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    // Redirecting both folders into the test folder lets the checks below see every scratch folder
    // the run makes.
    environment.insert("TMPDIR", dir.filePath("tmp"));
    environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    run.setProcessEnvironment(environment);
    // setChildProcessModifier runs its function in the child after fork and before exec, so only
    // scvfill gets the limit, not the test.
    if (!smallDisk)
        run.setChildProcessModifier([] { FileSizeLimit::applyInChild(90000); });
    const QStringList arguments{"--generate", form,
                                "--set",      "Name=" + QString(omegas, QChar(0x3a9)),
                                "--output",   out + "/letter.rtf"};
    run.start(TestDir::appDir() + "scvfill", arguments);
    QVERIFY(run.waitForFinished());
    // The failed write must end in a normal exit with code 1, never in a signal.
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // Standard error and standard output are joined, so the message may appear on either.
    const QString reported =
        QString::fromUtf8(run.readAllStandardError() + run.readAllStandardOutput());
    QCOMPARE(run.exitCode(), 1);
    QVERIFY2(reported.contains("Error creating generated letter: Cannot write " + out +
                               "/letter.rtf: " + reason),
             qPrintable(reported));
    QCOMPARE(dir.read("out/letter.rtf"), QByteArray("old letter"));
    // Hidden entries are listed too, so a leftover dot-file also fails. Reverse name order puts
    // letter.rtf before filler.
    QStringList left{"letter.rtf"};
    if (smallDisk)
        left << "filler";
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDir::Name | QDir::Reversed),
             left);
    // Its scratch folder went with it.
    QCOMPARE(QDir(dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(QDir(dir.filePath("cache/scrivana/scratch"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());

    // With room, the same run writes the letter.
    if (smallDisk)
        QVERIFY(QFile::remove(out + "/filler"));
    run.setChildProcessModifier({});
    run.start(TestDir::appDir() + "scvfill", arguments);
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(dir.read("out/letter.rtf").contains("\\u937?\\u937?"));
}

// A folder counts as stale only when its name is scvfill-generate-<pid>-<suffix> with the pid of a
// process that no longer runs, and it holds nothing but OnExec.mdb files or a temporary copy of
// one. Its own process id stands for a run that is still alive.
void TestCoreCommandLine::staleScratchFolders_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("cache"); // the suite's folder in the cache can be made
    // DeadProcessId provides the pid of a process that no longer runs; own is this test's pid.
    const QString dead = QString::number(DeadProcessId());
    const QString own = QString::number(QCoreApplication::applicationPid());
    QTest::newRow("of a killed run")
        << "scvfill-generate-" + dead + "-aB3dE9" << QStringList{"OnExec.mdb", "OnExec.mdb-journal"}
        << true << true;
    QTest::newRow("of a killed run, no cache folder")
        << "scvfill-generate-" + dead + "-aB3dE9" << QStringList{"OnExec.mdb", "OnExec.mdb-journal"}
        << true << false;
    QTest::newRow("killed while copying")
        << "scvfill-generate-" + dead + "-aB3dE9"
        << QStringList{".OnExec.mdb.scvtmp-" + dead + "-Zz9Yy8"} << true << true;
    QTest::newRow("empty") << "scvfill-generate-" + dead + "-aB3dE9" << QStringList{} << true
                           << true;
    QTest::newRow("of a running process")
        << "scvfill-generate-" + own + "-aB3dE9" << QStringList{"OnExec.mdb"} << false << true;
    // A file other than OnExec.mdb, its journal or a temporary copy keeps the folder, even though
    // its pid is dead.
    QTest::newRow("holding a file of the user")
        << "scvfill-generate-" + dead + "-aB3dE9" << QStringList{"OnExec.mdb", "notes.txt"} << false
        << true;
    QTest::newRow("not our name") << "scvfill-generate-old" << QStringList{"OnExec.mdb"} << false
                                  << true;
    QTest::newRow("another program's")
        << "other-" + dead + "-aB3dE9" << QStringList{"OnExec.mdb"} << false << true;
}

// The stale folder is placed where the run keeps its scratch folders, and the run is made in this
// process. Afterwards, only a folder the row marks as kept may remain there.
void TestCoreCommandLine::staleScratchFolders() {
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    QFETCH(bool, removed);
    QFETCH(bool, cache);
    TestDir dir;
    dir.copyFromApp("OnExec.mdb");
    dir.copyFromApp("sample.rtf");
    // Without a folder of its own (the cache is a file), the run uses the temporary folder.
    if (!cache)
        dir.write("cache", "not a folder");
    const QString scratch = cache ? "cache/scrivana/scratch/" : "tmp/";
    QVERIFY(QDir(dir.path()).mkpath("tmp"));
    QVERIFY(QDir(dir.path()).mkpath(scratch + folder));
    for (const QString& file : files)
        dir.write(scratch + folder + "/" + file, "left behind");
    const QByteArray previous = qgetenv("TMPDIR");
    const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
    // The environment is set around the in-process run and restored right after it, before any
    // QCOMPARE can return early.
    qputenv("TMPDIR", dir.filePath("tmp").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir.filePath("cache").toLocal8Bit());
    const int exitCode =
        HeadlessGenerate::run(dir.path(), {"--generate", TestDir::appDir() + "sample.tdf",
                                           "--output", dir.filePath("s.rtf")});
    qputenv("TMPDIR", previous);
    qputenv("XDG_CACHE_HOME", previousCache);
    QCOMPARE(exitCode, 0);
    // The run's own scratch folder must be gone as well, so the only entry allowed is a kept stale
    // folder.
    QCOMPARE(QDir(dir.filePath(scratch)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             removed ? QStringList() : QStringList{folder});
    // When the cache folder can be made, nothing at all may be created in tmp.
    if (cache)
        QCOMPARE(QDir(dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    // A kept folder must keep every file the row put in it, counting hidden ones.
    if (!removed)
        QCOMPARE(QDir(dir.filePath(scratch + folder))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .size(),
                 files.size());
}

// The first run is killed partway through, leaving exactly one scvfill-generate- folder. The
// second, unhindered run must remove it, leave nothing in tmp and still write the letter.
void TestCoreCommandLine::killedRunLeftOverRemovedByTheNext() {
    TestDir dir;
    QVERIFY(QDir(dir.path()).mkdir("tmp"));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.insert("TMPDIR", dir.filePath("tmp"));
    environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    run.setProcessEnvironment(environment);
    const QString scratch = dir.filePath("cache/scrivana/scratch");
    const QStringList arguments{"--generate", TestDir::appDir() + "sample.tdf", "--output",
                                dir.filePath("s.rtf")};
    // Killed while it copies the run-state database into its scratch folder.
    run.setChildProcessModifier([] { FileSizeLimit::killInChildPast(4096); });
    run.start(TestDir::appDir() + "scvfill", arguments);
    QVERIFY(run.waitForFinished());
    // CrashExit shows that the child ended by a signal rather than returning.
    QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    const QStringList left = QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(left.size(), 1);
    QVERIFY(left[0].startsWith("scvfill-generate-"));

    // Clearing the modifier lets the second start run without the kill.
    run.setChildProcessModifier({});
    run.start(TestDir::appDir() + "scvfill", arguments);
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Nothing of it in the system's temporary folder.
    QCOMPARE(QDir(dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(dir.read("s.rtf").startsWith("{\\rtf1"));
}

// error is the exact ScvError description, and "" means the arguments are accepted. The rows show
// that -- ends options, that --answers takes "=value" or the next argument, and that a /d/ marker
// pair is taken even next to an unknown option.
void TestCoreCommandLine::parseWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tdf");
    QTest::addColumn<QString>("ans");
    QTest::addColumn<QString>("error"); // "" = accepted
    QTest::newRow("nothing") << QStringList() << ""
                             << ""
                             << "";
    QTest::newRow("form") << QStringList{"f.tdf"} << "f.tdf"
                          << ""
                          << "";
    QTest::newRow("answers first") << QStringList{"--answers", "a.ans", "f.tdf"} << "f.tdf"
                                   << "a.ans"
                                   << "";
    QTest::newRow("answers with =") << QStringList{"f.tdf", "--answers=a b.ans"} << "f.tdf"
                                    << "a b.ans"
                                    << "";
    QTest::newRow("after --") << QStringList{"--", "--odd.tdf"} << "--odd.tdf"
                              << ""
                              << "";
    QTest::newRow("markers win") << QStringList{"--bogus", "/d/x.tdf/d/"} << "x.tdf"
                                 << ""
                                 << "";
    QTest::newRow("unknown option") << QStringList{"f.tdf", "--bogus"} << ""
                                    << ""
                                    << "Unknown option --bogus";
    QTest::newRow("unknown option with value") << QStringList{"--bogus=1"} << ""
                                               << ""
                                               << "Unknown option --bogus";
    QTest::newRow("unknown short option") << QStringList{"-x"} << ""
                                          << ""
                                          << "Unknown option -x";
    QTest::newRow("second form") << QStringList{"f.tdf", "g.tdf"} << ""
                                 << ""
                                 << "Unexpected argument g.tdf";
    QTest::newRow("missing value") << QStringList{"f.tdf", "--answers"} << ""
                                   << ""
                                   << "Missing value after --answers";
}

// An accepted row must have an empty error; a rejected one must throw InvalidArgument with exactly
// the row's description.
void TestCoreCommandLine::parseWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, tdf);
    QFETCH(QString, ans);
    QFETCH(QString, error);
    try {
        const CommandLine::WindowArguments parsed = CommandLine::parseWindow(arguments);
        QCOMPARE(QString(), error);
        QCOMPARE(parsed.tdf, tdf);
        QCOMPARE(parsed.ans, ans);
    } catch (const ScvError& failure) {
        QCOMPARE(failure.description(), error);
        QCOMPARE(failure.number(), ErrorNumber::InvalidArgument);
    }
}

// The rows show that --set splits at the first "=" (B=2=3 gives name B, value 2=3) and that
// --format is lowercased. --pdf may repeat --format pdf, but not contradict it. The format
// defaults to rtf.
void TestCoreCommandLine::parseGenerate_data() {
    QTest::addColumn<QStringList>("arguments");
    // tdf|ans|output|name=value,...|format or the error
    QTest::addColumn<QString>("parsed");
    QTest::newRow("form only") << QStringList{"--generate", "f.tdf"} << "f.tdf||||rtf";
    QTest::newRow("everything") << QStringList{"--generate", "f.tdf", "--set", "A=1",
                                               "--answers",  "a.ans", "--set", "B=2=3",
                                               "--output",   "o.rtf"}
                                << "f.tdf|a.ans|o.rtf|A=1,B=2=3|rtf";
    QTest::newRow("empty value") << QStringList{"--generate", "f.tdf", "--set", "A="}
                                 << "f.tdf|||A=|rtf";
    QTest::newRow("--pdf") << QStringList{"--generate", "f.tdf", "--pdf"} << "f.tdf||||pdf";
    QTest::newRow("--format docx")
        << QStringList{"--generate", "f.tdf", "--format", "docx"} << "f.tdf||||docx";
    QTest::newRow("--format ODT") << QStringList{"--generate", "f.tdf", "--format=ODT"}
                                  << "f.tdf||||odt";
    QTest::newRow("--pdf and --format pdf")
        << QStringList{"--generate", "f.tdf", "--pdf", "--format", "pdf"} << "f.tdf||||pdf";
    QTest::newRow("--pdf and --format docx")
        << QStringList{"--generate", "f.tdf", "--pdf", "--format", "docx"}
        << "--pdf and --format docx ask for two formats; give one";
    QTest::newRow("unknown format") << QStringList{"--generate", "f.tdf", "--format", "doc"}
                                    << "--format needs one of rtf, pdf, docx, odt, not \"doc\"";
    QTest::newRow("no form") << QStringList{"--generate"} << "Missing value after --generate";
    QTest::newRow("empty form") << QStringList{"--generate", ""}
                                << "--generate needs a template definition file";
    QTest::newRow("no name") << QStringList{"--generate", "f.tdf", "--set", "=x"}
                             << "--set needs NAME=VALUE, not =x";
    QTest::newRow("no equals") << QStringList{"--generate", "f.tdf", "--set", "x"}
                               << "--set needs NAME=VALUE, not x";
    QTest::newRow("unknown option")
        << QStringList{"--generate", "f.tdf", "--bogus"} << "Unknown option --bogus";
    QTest::newRow("extra argument")
        << QStringList{"--generate", "f.tdf", "g.tdf"} << "Unexpected argument g.tdf";
    QTest::newRow("missing output")
        << QStringList{"--generate", "f.tdf", "--output"} << "Missing value after --output";
}

// The parsed values, or the error description, are flattened into one string, so success and
// failure rows compare against the same column.
void TestCoreCommandLine::parseGenerate() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, parsed);
    QString actual;
    try {
        const CommandLine::GenerateArguments values = CommandLine::parseGenerate(arguments);
        QStringList sets;
        // The sets are listed in the order given on the command line, joined by commas.
        for (const auto& [name, value] : values.sets)
            sets << name + "=" + value;
        actual = QStringList{values.tdf, values.ans, values.output, sets.join(","),
                             LetterFormats::name(values.format)}
                     .join("|");
    } catch (const ScvError& failure) {
        QCOMPARE(failure.number(), ErrorNumber::InvalidArgument);
        actual = failure.description();
    }
    QCOMPARE(actual, parsed);
}

// Every row must end with exit code 2. A valid window command line gets the no-display message,
// and a bad one gets its argument error, ending ": 5", followed by the usage text.
void TestCoreCommandLine::withoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // "" = no display; else the first line, then the usage
    QTest::newRow("no arguments") << QStringList() << "";
    QTest::newRow("a form") << QStringList{"f.tdf"} << "";
    QTest::newRow("markers") << QStringList{"/d/f.tdf/d/"} << "";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << "Error in command-line arguments: Unknown option --bogus: 5";
    QTest::newRow("second form") << QStringList{"f.tdf", "g.tdf"}
                                 << "Error in command-line arguments: Unexpected argument g.tdf: 5";
    QTest::newRow("missing value")
        << QStringList{"--answers"}
        << "Error in command-line arguments: Missing value after --answers: 5";
}

// The program itself where no window can be shown: a plain message and exit status 2, never
// the toolkit's abort.
void TestCoreCommandLine::withoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QProcess program;
    program.setProcessEnvironment(EnvironmentWithoutDisplay());
    program.start(TestDir::appDir() + "scvfill", arguments);
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    // The whole of standard error must equal this text, so any extra output fails the row.
    const QString expected =
        error.isEmpty()
            ? QStringLiteral("scvfill: no display found (neither DISPLAY nor WAYLAND_DISPLAY is "
                             "set), so the window cannot be shown.\n"
                             "scvfill --generate makes a letter without a display; see scvfill "
                             "--help.\n")
            : error + "\n" + CommandLine::usage();
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), expected);
}

QTEST_GUILESS_MAIN(TestCoreCommandLine)
#include "tst_core_commandline.moc"
