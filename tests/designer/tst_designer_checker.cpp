// The template checker: one table of cases, each run through the Template tab of the editor
// (the box it shows) and through the real scvdesign --check (standard output, exit code).
#include "DesignerTestSupport.h"
#include "FileSizeLimit.h"
#include "designer/core/HeadlessCheck.h"
#include "designer/core/TemplateChecker.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace scv;
using namespace scv::designer;

namespace {

QString program() {
    return TestDir::appDir() + QStringLiteral("scvdesign");
}

struct Run {
    // -1 stands for a run that did not exit normally, such as a crash or a timeout.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runProgram(const QStringList& arguments, bool display = true) {
    QProcess process;
    // Removing these variables makes the program find no display, as on a machine without a
    // screen.
    if (!display) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        process.setProcessEnvironment(environment);
    }
    process.start(program(), arguments);
    // The program gets up to 60 seconds; the result of the wait is not looked at, and the outputs
    // are read after it either way.
    process.waitForFinished(60000);
    // A crash exit is mapped to -1 so it never matches an expected exit code.
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray longText(qsizetype size) {
    // A run of 'x' holds no bracket or angle, so the check finds nothing wrong in it whatever its
    // length.
    return QByteArray(size, 'x');
}

// The box of a template file too large to check; @TEMPLATE@ stands for its path.
QString tooLargeMessage() {
    // Callers replace @TEMPLATE@ with the template's real path before comparing.
    return QStringLiteral("Error during check: The template @TEMPLATE@ is too large: the limit "
                          "is 64 MiB (67,108,864 bytes): 6");
}

// A sparse file of size bytes at path: only its size counts.
bool writeSparse(const QString& path, qint64 size) {
    QFile file(path);
    // The file is truncated and then resized, so only its size is set and nothing is written into
    // it.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

// The usage text says what scvdesign without an option does: it opens its window.
void checkWindowSentence(const QByteArray& text) {
    QVERIFY2(text.contains("Without an option scvdesign opens the editor's window, on FORM.tdf "
                           "when one is given;\nthat needs a display. Without one only --check, "
                           "--help and --version run.\n"),
             text.constData());
    // The usage text must not carry this phrase as well as the sentence above.
    QVERIFY2(!text.contains("does not include"), text.constData());
}

} // namespace

// Each slot runs the check in process through the editor's Template tab, through the scvdesign
// program, or through both, and compares the two where both are run.
class TestChecker : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void tooLargeTemplate_data();
    void tooLargeTemplate();
    void relativeTemplateBelowProgramDirectory();
    void relativeTemplateBesideTheForm();
    void windowOrCommandLine_data();
    void windowOrCommandLine();
    void tabReportsFirstProblemInInformationBox();
    void helpDocumentsBothOptions();
    void noArgumentsWithoutADisplaySaysOnlyCheckAndHelp();
    void formThatCannotBeOpened_data();
    void formThatCannotBeOpened();
    void warnings_data();
    void warnings();
    void tabShowsWarningsAfterItsResult_data();
    void tabShowsWarningsAfterItsResult();
    void usageError_data();
    void usageError();
    void checkNeverChangesTheForm();
    void killedCheckLeftOverRemovedByTheNext();
    void wordTemplateSplitByFormatting();

private:
    // Writes the template with writeTemplate, checks it against a form declaring declared in
    // the Template tab and with scvdesign --check, and compares both with boxes and exitCode.
    void checkThroughTabAndProgram(const std::function<void(TestDir&)>& writeTemplate,
                                   const QStringList& declared, bool all, QStringList boxes,
                                   int exitCode);
};

void TestChecker::check_data() {
    // A null array means no template file is written; an empty one would write an empty file.
    QTest::addColumn<QByteArray>("text"); // null: no template file
    QTest::addColumn<QStringList>("declared");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("exitCode");

    const QStringList name{QStringLiteral("Name")};
    const QString good = QStringLiteral("Look's good.");
    QTest::newRow("no bracket") << QByteArray("plain \\par text") << name << false
                                << QStringList{good} << 0;
    QTest::newRow("declared placeholder")
        << QByteArray("Dear [<Name>]") << name << false << QStringList{good} << 0;
    QTest::newRow("name compared without case")
        << QByteArray("Dear [<name>]") << name << false << QStringList{good} << 0;
    QTest::newRow("section without placeholder")
        << QByteArray("[plain] and [more]") << QStringList() << false << QStringList{good} << 0;
    QTest::newRow("undeclared placeholder")
        << QByteArray("Dear [<Name>]") << QStringList() << false
        << QStringList{"The variable \"Name\" does not exist!\nOn Line: 0"} << 1;
    // Nothing is trimmed: " Name" is looked up with its leading blank and is not found.
    QTest::newRow("blanks are part of the name")
        << QByteArray("[< Name>]") << name << false
        << QStringList{"The variable \" Name\" does not exist!\nOn Line: 0"} << 1;
    // When formatting falls inside the angles, the message gives the name with the formatting
    // taken out and, in quotes, the raw RTF between the angles.
    QTest::newRow("placeholder split by a group")
        << QByteArray("\\par [<Na{\\b me}>]") << name << false
        << QStringList{"The placeholder <Name> is split by formatting (\"<Na{\\b me}>\" in the "
                       "RTF): retype it in one go, in one font and style.\nOn Line: 1"}
        << 1;
    QTest::newRow("placeholder split by control words, all")
        << QByteArray("[<Name>]\\par\\par [<N\\i0\\fs24 ame>] [<Name>]") << name << true
        << QStringList{"The placeholder <Name> is split by formatting (\"<N\\i0\\fs24 ame>\" "
                       "in the RTF): retype it in one go, in one font and style.\nOn Line: 2"}
        << 1;
    // The escape is not decoded; the name is compared as its raw RTF text.
    QTest::newRow("an escaped character is part of the name")
        << QByteArray("[<Caf\\'e9>]") << name << false
        << QStringList{"The variable \"Caf\\'e9\" does not exist!\nOn Line: 0"} << 1;
    QTest::newRow("empty name") << QByteArray("\\par [<>]") << name << false
                                << QStringList{"The variable \"\" does not exist!\nOn Line: 1"}
                                << 1;
    QTest::newRow("no leading bracket") << QByteArray("a ] b") << name << false
                                        << QStringList{"No leading \"[\" found.\nOn Line: 0"} << 1;
    QTest::newRow("no trailing bracket at the first")
        << QByteArray("\\par [a \\par [b]") << name << false
        << QStringList{"No trailing \"]\" found.\nOn Line: 1"} << 1;
    QTest::newRow("no trailing bracket at the end")
        << QByteArray("[<Name>] \\par [tail") << name << false
        << QStringList{"No trailing \"]\" found.\nOn Line: 1"} << 1;
    QTest::newRow("no trailing angle") << QByteArray("[<Name]") << name << false
                                       << QStringList{"No trailing \">\" found.\nOn Line: 0"} << 1;
    // A second '<' before any '>' is reported as a missing '>'.
    QTest::newRow("two opening angles") << QByteArray("[<Name <Name>]") << name << false
                                        << QStringList{"No trailing \">\" found.\nOn Line: 0"} << 1;
    QTest::newRow("no leading angle") << QByteArray("[Name>]") << name << false
                                      << QStringList{"No leading \"<\" found.\nOn Line: 0"} << 1;
    QTest::newRow("after the third par") << QByteArray("\\par a\\par b\\par c ]") << name << false
                                         << QStringList{"No leading \"[\" found.\nOn Line: 3"} << 1;
    QTest::newRow("pard counts as a par")
        << QByteArray("\\pard\\plain ]") << name << false
        << QStringList{"No leading \"[\" found.\nOn Line: 1"} << 1;
    // Only \par words before the problem count, so the two after it leave the line at 0.
    QTest::newRow("par after the problem does not count")
        << QByteArray("] \\par \\par") << name << false
        << QStringList{"No leading \"[\" found.\nOn Line: 0"} << 1;
    // Every CR and LF in the file is dropped before checking, which joins "<Na" and "me>" into
    // Name and leaves a single \par before the stray ']'.
    QTest::newRow("line ends of the file are dropped")
        << QByteArray("[<Na\r\nme>]\r\\par\n ]") << QStringList{"Name"} << false
        << QStringList{"No leading \"[\" found.\nOn Line: 1"} << 1;
    // Every placeholder in a section is checked, not only the first.
    QTest::newRow("second placeholder also checked")
        << QByteArray("[<Name> and <Other>]") << name << false
        << QStringList{"The variable \"Other\" does not exist!\nOn Line: 0"} << 1;
    QTest::newRow("all: every problem in template order")
        << QByteArray("]\\par [<X>]\\par [<Name]\\par [a [b] [<Name>]") << name << true
        << QStringList{"No leading \"[\" found.\nOn Line: 0",
                       "The variable \"X\" does not exist!\nOn Line: 1",
                       "No trailing \">\" found.\nOn Line: 2",
                       "No trailing \"]\" found.\nOn Line: 3"}
        << 1;
    QTest::newRow("all: two placeholders of one section")
        << QByteArray("[<A>\\par <B>] [x>]") << QStringList() << true
        << QStringList{"The variable \"A\" does not exist!\nOn Line: 0",
                       "The variable \"B\" does not exist!\nOn Line: 1",
                       "No leading \"<\" found.\nOn Line: 1"}
        << 1;
    // An unclosed section at the end gives only "No trailing ]", with no second report for the
    // missing '>'.
    QTest::newRow("all: unclosed section at the end")
        << QByteArray("[<Name>] ] [<Name") << name << true
        << QStringList{"No leading \"[\" found.\nOn Line: 0",
                       "No trailing \"]\" found.\nOn Line: 0"}
        << 1;
    QTest::newRow("all: good template")
        << QByteArray("[<Name>]") << name << true << QStringList{good} << 0;
    // Past the 16-bit numbers of old, a template is checked like a short one.
    QTest::newRow("32,767 characters")
        << longText(32767) << name << false << QStringList{good} << 0;
    QTest::newRow("32,768 characters")
        << longText(32768) << name << false << QStringList{good} << 0;
    // With --all a declared variable nothing uses is a warning after the result.
    const QString unused = QStringLiteral("Warning: the variable \"Name\" is declared, but "
                                          "neither the template nor any step uses it.");
    // No placeholder uses Name, so with all the unused-variable warning follows the good result.
    QTest::newRow("100,000 characters, all")
        << longText(100000) << name << true << QStringList{good, unused} << 0;
    QTest::newRow("problem after 40,000 characters")
        << longText(40000).append("\\par [<Nope>]") << name << false
        << QStringList{"The variable \"Nope\" does not exist!\nOn Line: 1"} << 1;
    // Each problem costs only the text since the one before, however many there are.
    QStringList unclosed;
    // Each "[\par " opens a section that the next '[' interrupts, so section k, after k \par
    // words, gives "No trailing ]" on line k for k from 0 to 19,998. Section 19,999 is closed by
    // the final ']', and Name is unused, so the warning comes last.
    for (int k = 0; k < 20000 - 1; ++k)
        unclosed << QStringLiteral("No trailing \"]\" found.\nOn Line: %1").arg(k);
    unclosed << unused;
    QTest::newRow("all: 20,000 sections never closed but the last")
        << QByteArray("[\\par ").repeated(20000).append(']') << name << true << unclosed << 1;
    // The 40,000 carriage returns are dropped, leaving only "[<Name>]" to check.
    QTest::newRow("text within the limit from a longer file")
        << QByteArray("[<Name>]").append(QByteArray(40000, '\r')) << name << false
        << QStringList{good} << 0;
    // A missing template gives exit code 2, the code that stands for a check that could not run.
    QTest::newRow("no template file")
        << QByteArray() << name << false << QStringList{"Select a file first."} << 2;
}

void TestChecker::check() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, declared);
    QFETCH(bool, all);
    QFETCH(QStringList, boxes);
    QFETCH(int, exitCode);
    checkThroughTabAndProgram(
        [&text](TestDir& dir) {
            // A null text leaves letter.rtf unwritten, for the missing-template case.
            if (!text.isNull())
                dir.write(QStringLiteral("letter.rtf"), text);
        },
        declared, all, boxes, exitCode);
}

void TestChecker::tooLargeTemplate_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("exitCode");
    // 64 MiB is 67,108,864 bytes, the figure in the message. A file of exactly that size is read
    // and checked, and one byte more is refused with exit code 2 whether or not all is set.
    const qint64 limit = 64 * 1024 * 1024;
    QTest::newRow("at the limit") << limit << false << QStringList{"Look's good."} << 0;
    QTest::newRow("one byte over") << limit + 1 << false << QStringList{tooLargeMessage()} << 2;
    QTest::newRow("one byte over, all") << limit + 1 << true << QStringList{tooLargeMessage()} << 2;
}

// Sparse files: the bound is on the file's size, and one past it is not read at all.
void TestChecker::tooLargeTemplate() {
    QFETCH(qint64, size);
    QFETCH(bool, all);
    QFETCH(QStringList, boxes);
    QFETCH(int, exitCode);
    checkThroughTabAndProgram(
        [size](TestDir& dir) {
            // A failed write fails the test before any check runs.
            QVERIFY(writeSparse(dir.filePath(QStringLiteral("letter.rtf")), size));
        },
        {QStringLiteral("Name")}, all, boxes, exitCode);
}

void TestChecker::checkThroughTabAndProgram(const std::function<void(TestDir&)>& writeTemplate,
                                            const QStringList& declared, bool all,
                                            QStringList boxes, int exitCode) {
    EditorFixture editor;
    editor.start();
    const QString templatePath = editor.dir.filePath(QStringLiteral("letter.rtf"));
    writeTemplate(editor.dir);
    QList<Variable> variables;
    for (const QString& name : declared)
        variables << Variable{name};
    const QString form = editor.dir.filePath(QStringLiteral("form.tdf"));
    // The form names the template by its absolute path, so both runs read the same file.
    MakeForm(form, variables, {}, templatePath);

    // The Template tab of the editor, on the opened form.
    editor.seam.chooseFileName(form);
    editor.designer->OpenCode();
    // Opening the form must show no box, so that every box below comes from the check.
    QCOMPARE(editor.seam.boxTexts(), QStringList());
    boxes.replaceInStrings(QStringLiteral("@TEMPLATE@"), templatePath);
    const CheckReport report = editor.designer->TemplateTab.Check(all);
    QStringList results;
    QStringList warnings;
    for (const QString& box : boxes)
        (box.startsWith(QStringLiteral("Warning: ")) ? warnings : results) << box;
    QCOMPARE(report.boxTexts, results);
    // Warnings are compared only when all is set.
    if (all)
        QCOMPARE(report.warnings, warnings);
    // Exit code 0 maps to Good and 1 to Problem, and any other code to CouldNotRun.
    QCOMPARE(int(report.status), exitCode == 0   ? int(CheckReport::Status::Good)
                                 : exitCode == 1 ? int(CheckReport::Status::Problem)
                                                 : int(CheckReport::Status::CouldNotRun));

    // The program: exactly the box texts on standard output, each ending a line.
    QStringList arguments{QStringLiteral("--check"), form};
    if (all)
        arguments << QStringLiteral("--all");
    const Run run = runProgram(arguments);
    // The program prints the boxes in the table's order, results and then warnings, each followed
    // by one newline.
    QCOMPARE(QString::fromUtf8(run.out), boxes.join(u'\n') + u'\n');
    QCOMPARE(run.exitCode, exitCode);
}

void TestChecker::relativeTemplateBelowProgramDirectory() {
    EditorFixture editor;
    editor.start();
    QDir(editor.dir.path()).mkdir(QStringLiteral("letters"));
    editor.dir.write(QStringLiteral("letters/offer.rtf"), "a ]");
    // The relative path resolves against the test directory, the editor's program directory here.
    editor.designer->TemplateTab.tbxFileSource_Change(QStringLiteral("letters/offer.rtf"));
    QCOMPARE(editor.designer->TemplateTab.ResolvedPath(),
             editor.dir.filePath(QStringLiteral("letters/offer.rtf")));
    QCOMPARE(editor.designer->TemplateTab.Check(false).boxTexts,
             QStringList{"No leading \"[\" found.\nOn Line: 0"});
    // An absolute path is used unchanged.
    const QString absolute = editor.dir.filePath(QStringLiteral("letters/offer.rtf"));
    editor.designer->TemplateTab.tbxFileSource_Change(absolute);
    QCOMPARE(editor.designer->TemplateTab.ResolvedPath(), absolute);
}

// A relative template that is not below the program directory is looked up beside the form,
// by the Template tab and by the check alike.
void TestChecker::relativeTemplateBesideTheForm() {
    EditorFixture editor;
    editor.start();
    QDir(editor.dir.path()).mkdir(QStringLiteral("forms"));
    editor.dir.write(QStringLiteral("forms/offer.rtf"), "a ]");
    const QString form = editor.dir.filePath(QStringLiteral("forms/form.tdf"));
    MakeForm(form, {Variable{QStringLiteral("Name")}}, {}, QStringLiteral("offer.rtf"));
    // OpenFile opens the form directly, without going through the seam's file chooser.
    QVERIFY(editor.designer->OpenFile(form));
    QCOMPARE(editor.designer->TemplateTab.ResolvedPath(),
             editor.dir.filePath(QStringLiteral("forms/offer.rtf")));
    const QString problem = QStringLiteral("No leading \"[\" found.\nOn Line: 0");
    QCOMPARE(editor.designer->TemplateTab.Check(false).boxTexts, QStringList{problem});
    const Run run = runProgram({QStringLiteral("--check"), form});
    QCOMPARE(QString::fromUtf8(run.out), problem + u'\n');
    QCOMPARE(run.exitCode, 1);
    // One below the program directory comes first.
    editor.dir.write(QStringLiteral("offer.rtf"), "[<Name>]");
    QCOMPARE(editor.designer->TemplateTab.ResolvedPath(),
             editor.dir.filePath(QStringLiteral("offer.rtf")));
}

// One form and nothing else opens the window on it; an option first, or more, is the
// command line's, which says what is wrong.
void TestChecker::windowOrCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("headless");
    QTest::addColumn<int>("exitCode"); // run without a display
    QTest::addColumn<QString>("said"); // on standard output or error
    const QString noDisplay = QStringLiteral("no display found");
    // With no option, whether or not a form is given, the window is wanted; without a display the
    // program says so and exits with code 2.
    QTest::newRow("nothing") << QStringList{} << false << 2 << noDisplay;
    QTest::newRow("a form") << QStringList{"offer.tdf"} << false << 2 << noDisplay;
    QTest::newRow("check") << QStringList{"--check", "/no/offer.tdf"} << true << 2
                           << "Error:  Cannot read /no/offer.tdf";
    QTest::newRow("help") << QStringList{"--help"} << true << 0 << "Usage: scvdesign [FORM.tdf]";
    QTest::newRow("-h") << QStringList{"-h"} << true << 0 << "Usage: scvdesign [FORM.tdf]";
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << true << 2 << "Unknown option 'frobnicate'";
    QTest::newRow("two forms") << QStringList{"a.tdf", "b.tdf"} << true << 2
                               << "Unexpected argument: a.tdf";
}

void TestChecker::windowOrCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, headless);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    // isHeadless decides from the arguments alone, in this process, before the program is run
    // without a display.
    QCOMPARE(HeadlessCheck::isHeadless(arguments), headless);
    const Run run = runProgram(arguments, false);
    QCOMPARE(run.exitCode, exitCode);
    // The message may be on either stream, so both are searched together.
    const QString output = QString::fromUtf8(run.out + run.err);
    QVERIFY2(output.contains(said), qPrintable(output));
}

void TestChecker::tabReportsFirstProblemInInformationBox() {
    EditorFixture editor;
    editor.start();
    editor.dir.write(QStringLiteral("letter.rtf"), "] ]");
    editor.designer->TemplateTab.tbxFileSource_Change(editor.dir.filePath("letter.rtf"));
    // Both boxes below come from one Check click each, shown through the seam: a problem in an
    // Information box, and a file too large in a Stop box titled "Error!".
    editor.designer->TemplateTab.cmdCheck_Click();
    QCOMPARE(editor.seam.boxes.size(), 1);
    QCOMPARE(editor.seam.boxes.at(0).text, QStringLiteral("No leading \"[\" found.\nOn Line: 0"));
    QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Scrivana Editor"));
    QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Information);

    // Clearing the records makes the second click's box the only one.
    editor.seam.clearRecords();
    QVERIFY(writeSparse(editor.dir.filePath("letter.rtf"), 64 * 1024 * 1024 + 1));
    editor.designer->TemplateTab.cmdCheck_Click();
    QCOMPARE(editor.seam.boxes.size(), 1);
    QCOMPARE(
        editor.seam.boxes.at(0).text,
        tooLargeMessage().replace(QStringLiteral("@TEMPLATE@"), editor.dir.filePath("letter.rtf")));
    QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Error!"));
    QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Stop);
}

void TestChecker::helpDocumentsBothOptions() {
    const Run run = runProgram({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("--check FORM.tdf"));
    QVERIFY(run.out.contains("--all"));
    QVERIFY(run.out.contains("Exit status"));
    // The limit as the check's own message gives it.
    QVERIFY(run.out.contains("larger than\n64 MiB (67,108,864 bytes)"));
    QVERIFY(run.err.isEmpty());
    checkWindowSentence(run.out);
}

void TestChecker::noArgumentsWithoutADisplaySaysOnlyCheckAndHelp() {
    // Without arguments the editor's window starts; without a display it cannot.
    const Run run = runProgram({}, false);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // With no display the reason goes to standard error only, and exit code 2 follows.
    QVERIFY(run.err.contains("only --check"));
}

void TestChecker::formThatCannotBeOpened_data() {
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<QString>("expectedStart");
    // A missing form gives "Error:  Cannot read " with two blanks; a file that is not a database
    // is only required to start with "Error:  ". Either way the output is one line and the exit
    // code is 2.
    QTest::newRow("no such form") << QByteArray() << QStringLiteral("Error:  Cannot read ");
    QTest::newRow("not a database")
        << QByteArray("plain text, no database") << QStringLiteral("Error:  ");
}

void TestChecker::formThatCannotBeOpened() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedStart);
    TestDir dir;
    if (!bytes.isNull())
        dir.write(QStringLiteral("form.tdf"), bytes);
    const Run run = runProgram({QStringLiteral("--check"), dir.filePath("form.tdf")});
    QCOMPARE(run.exitCode, 2);
    const QString out = QString::fromUtf8(run.out);
    QVERIFY2(out.startsWith(expectedStart), qPrintable(out));
    QVERIFY(out.endsWith(u'\n'));
    QCOMPARE(out.count(u'\n'), 1);
}

namespace {

// %1 is the line of the stray placeholder, counted in \par words like the problems.
const QString Outside = QStringLiteral("Warning: the placeholder \"<Recipient>\" is outside every "
                                       "section, so it stays in the letter as typed.\nOn Line: %1");
const QString Unused = QStringLiteral("Warning: the variable \"%1\" is declared, but neither the "
                                      "template nor any step uses it.");
// %1 is the step's number counted from 1, message steps included, and %2 is the variable it asks
// for.
const QString Undeclared = QStringLiteral("Warning: step %1 of the Field Order asks for the "
                                          "variable \"%2\", which is not declared.");

// A form of the declared variables and steps in dir, its template text, opened in the editor.
QString makeWarningForm(EditorFixture& editor, const QByteArray& text, const QStringList& declared,
                        const QStringList& steps) {
    editor.dir.write(QStringLiteral("letter.rtf"), text);
    QList<Variable> variables;
    for (const QString& variable : declared)
        variables << Variable{variable};
    QList<Step> order;
    for (const QString& step : steps)
        order << Step{step,
                      step == QStringLiteral("<message>") ? QStringLiteral("Hello") : QString()};
    const QString form = editor.dir.filePath(QStringLiteral("form.tdf"));
    MakeForm(form, variables, order, editor.dir.filePath(QStringLiteral("letter.rtf")));
    return form;
}

} // namespace

// Each form through the program with no option, --all, --strict and both: warnings are
// printed with --all or --strict after the check's own result, and count only with --strict.
void TestChecker::warnings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("declared");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("result"); // the check's own boxes
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("exitCode"); // without --strict

    const QString good = QStringLiteral("Look's good.");
    const QStringList name{QStringLiteral("Name")};
    QTest::newRow("placeholder outside every section")
        << QByteArray("Dear <Recipient>,\\par [<Name>]") << name << name << QStringList{good}
        << QStringList{Outside.arg(0)} << 0;
    QTest::newRow("outside on the third line")
        << QByteArray("[<Name>]\\par a\\par b\\par <Recipient>") << name << name
        << QStringList{good} << QStringList{Outside.arg(3)} << 0;
    QTest::newRow("after a section") << QByteArray("[Dear <Name>] <Recipient>") << name << name
                                     << QStringList{good} << QStringList{Outside.arg(0)} << 0;
    QTest::newRow("declared, used by nothing")
        << QByteArray("[<Name>]") << QStringList{"Name", "Fax"} << name << QStringList{good}
        << QStringList{Unused.arg("Fax")} << 0;
    // A variable used only by a step counts as used, so there is no warning.
    QTest::newRow("declared, used by a step only")
        << QByteArray("[<Name>]") << QStringList{"Name", "Phone"} << QStringList{"Name", "Phone"}
        << QStringList{good} << QStringList{} << 0;
    QTest::newRow("declared, used by the template only")
        << QByteArray("[<Name>] [<Phone>]") << QStringList{"Name", "Phone"} << name
        << QStringList{good} << QStringList{} << 0;
    // Phone is the third step, counting the message step as the first, so the warning names step
    // 3.
    QTest::newRow("step of a variable not declared")
        << QByteArray("[<Name>]") << name << QStringList{"<message>", "Name", "Phone"}
        << QStringList{good} << QStringList{Undeclared.arg(3).arg("Phone")} << 0;
    QTest::newRow("names compared without case")
        << QByteArray("[<NAME>]") << QStringList{"name", "Phone"} << QStringList{"PHONE"}
        << QStringList{good} << QStringList{} << 0;
    // "a < b > c" inside a group and "<x\par y>" across a paragraph are both taken as text, not as
    // placeholders, so neither is reported outside a section.
    QTest::newRow("text between angles is no placeholder")
        << QByteArray("{\\b a < b > c} <x\\par y> [<Name>]") << name << name << QStringList{good}
        << QStringList{} << 0;
    // Warnings come in a fixed order by kind: outside a section, then unused, then undeclared.
    QTest::newRow("all three, in that order")
        << QByteArray("<Recipient> [<Name>]") << QStringList{"Name", "Fax"}
        << QStringList{"Name", "Phone"} << QStringList{good}
        << QStringList{Outside.arg(0), Unused.arg("Fax"), Undeclared.arg(2).arg("Phone")} << 0;
    // Warnings are still gathered after a problem, which alone sets exit code 1.
    QTest::newRow("after a problem")
        << QByteArray("] <Recipient> [<Name>]") << name << name
        << QStringList{"No leading \"[\" found.\nOn Line: 0"} << QStringList{Outside.arg(0)} << 1;
}

void TestChecker::warnings() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, declared);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, result);
    QFETCH(QStringList, warnings);
    QFETCH(int, exitCode);
    EditorFixture editor;
    editor.start();
    const QString form = makeWarningForm(editor, text, declared, steps);
    QVERIFY(editor.designer->OpenFile(form));
    // The in-process Check(true) must give the same warnings that the program prints below.
    QCOMPARE(editor.designer->TemplateTab.Check(true).warnings, warnings);

    struct Options {
        QStringList arguments;
        bool warned;
        bool strict;
    };
    // The four runs: no option prints only the result; --all prints the warnings too; --strict
    // prints them and makes them count toward the exit code; both together act like --strict.
    const QList<Options> runs{{{}, false, false},
                              {{"--all"}, true, false},
                              {{"--strict"}, true, true},
                              {{"--all", "--strict"}, true, true}};
    for (const Options& options : runs) {
        const Run run =
            runProgram(QStringList{QStringLiteral("--check"), form} + options.arguments);
        const QStringList printed = options.warned ? result + warnings : result;
        QCOMPARE(QString::fromUtf8(run.out), printed.join(u'\n') + u'\n');
        // With --strict any warning gives exit code 1 even after a good result; otherwise the code
        // is the one from the check's own result.
        QCOMPARE(run.exitCode, options.strict && !warnings.isEmpty() ? 1 : exitCode);
    }
}

// The Check button: its result as before, then the warnings in one box when there are some.
void TestChecker::tabShowsWarningsAfterItsResult_data() {
    QTest::addColumn<QStringList>("declared");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("no warning") << QStringList{"Name"} << QStringList{"Look's good."};
    QTest::newRow("two warnings") << QStringList{"Name", "Fax"}
                                  << QStringList{"Look's good.",
                                                 Outside.arg(1) + "\n\n" + Unused.arg("Fax")};
}

void TestChecker::tabShowsWarningsAfterItsResult() {
    QFETCH(QStringList, declared);
    QFETCH(QStringList, boxes);
    EditorFixture editor;
    editor.start();
    // The two-variable case also gets a stray <Recipient> after a \par, so both kinds of warning
    // appear.
    const QByteArray text = declared.size() > 1 ? "[<Name>]\\par <Recipient>" : "[<Name>]";
    const QString form = makeWarningForm(editor, text, declared, {"Name"});
    QVERIFY(editor.designer->OpenFile(form));
    editor.designer->TemplateTab.cmdCheck_Click();
    QCOMPARE(editor.seam.boxTexts(), boxes);
}

void TestChecker::usageError_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("--all alone") << QStringList{"--all"} << "--all goes with --check FORM.tdf.";
    QTest::newRow("--strict alone")
        << QStringList{"--strict"} << "--strict goes with --check FORM.tdf.";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
    QTest::newRow("stray argument")
        << QStringList{"--help", "form.tdf"} << "Unexpected argument: form.tdf";
    QTest::newRow("two forms") << QStringList{"--check", "a.tdf", "--check", "b.tdf"}
                               << "--check takes one form.";
    QTest::newRow("form missing") << QStringList{"--check"} << "Missing value after '--check'.";
}

void TestChecker::usageError() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // Each usage error gives exit code 2 and prints nothing on standard output; standard error
    // starts with "scvdesign: ", the error, a blank line and then the usage text.
    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("scvdesign: ") + error + QStringLiteral("\n\nUsage")),
             qPrintable(err));
    checkWindowSentence(run.err);
}

void TestChecker::checkNeverChangesTheForm() {
    TestDir dir;
    // Missing is not declared, so the check reports a problem and exits with code 1, while the
    // form's bytes, its modification time and the absence of a journal file beside it must all be
    // unchanged.
    dir.write(QStringLiteral("letter.rtf"), "[<Missing>]");
    const QString form = dir.filePath(QStringLiteral("form.tdf"));
    MakeForm(form, {Variable{QStringLiteral("Name")}}, {}, dir.filePath("letter.rtf"));
    const QByteArray before = dir.read(QStringLiteral("form.tdf"));
    const QDateTime modified = QFileInfo(form).lastModified();
    const Run run = runProgram({QStringLiteral("--check"), form, QStringLiteral("--all")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(dir.read(QStringLiteral("form.tdf")), before);
    QCOMPARE(QFileInfo(form).lastModified(), modified);
    QVERIFY(!QFile::exists(form + QStringLiteral("-journal")));
}

void TestChecker::killedCheckLeftOverRemovedByTheNext() {
    TestDir dir;
    QVERIFY(QDir(dir.path()).mkdir("tmp"));
    dir.write(QStringLiteral("letter.rtf"), "[<Name>]");
    const QString form = dir.filePath(QStringLiteral("form.tdf"));
    MakeForm(form, {Variable{QStringLiteral("Name")}}, {}, dir.filePath("letter.rtf"));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR is pointed at tmp so that the check's scratch folder is created where the test can
    // count it.
    environment.insert("TMPDIR", dir.filePath("tmp"));
    run.setProcessEnvironment(environment);
    // Killed while it copies the form into its scratch folder.
    run.setChildProcessModifier([] { FileSizeLimit::killInChildPast(4096); });
    run.start(program(), {QStringLiteral("--check"), form});
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    const QStringList left =
        QDir(dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The killed run leaves exactly one scratch folder, named with the scvdesign-check- prefix.
    QCOMPARE(left.size(), 1);
    QVERIFY(left[0].startsWith("scvdesign-check-"));

    // Without the modifier the next check succeeds and must also remove the folder the killed run
    // left behind, leaving tmp empty.
    run.setChildProcessModifier({});
    run.start(program(), {QStringLiteral("--check"), form});
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(run.readAllStandardOutput(), QByteArray("Look's good.\n"));
    QCOMPARE(QDir(dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// A Word template LibreOffice itself writes, one of its placeholders in two runs of text (part
// of it bold): the check reads the RTF LibreOffice makes of it and names the line.
void TestChecker::wordTemplateSplitByFormatting() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed; scripts/deps installs libreoffice-writer-nogui");
    TestDir dir;
    // The cache is redirected into the test directory so that the converted template can be
    // counted below.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    dir.write(QStringLiteral("letter.rtf"),
              "{\\rtf1\\ansi Dear [<Name>],\\par\\par Your [<Na{\\b me}>].\\par}");
    QProcess office;
    // A profile inside the test directory keeps soffice away from the user's own profile; the RTF
    // is converted to a docx file beside it.
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=") +
                      QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("docx"), QStringLiteral("--outdir"), dir.path(),
                  dir.filePath(QStringLiteral("letter.rtf"))});
    // The conversion gets up to four minutes.
    QVERIFY(office.waitForFinished(240000));
    const QString form = dir.filePath(QStringLiteral("form.tdf"));
    MakeForm(form, {Variable{QStringLiteral("Name")}}, {},
             dir.filePath(QStringLiteral("letter.docx")));
    // The line as the check counts lines in the RTF LibreOffice makes: each \\par and \\pard,
    // its heading's included.
    const Run run = runProgram({QStringLiteral("--check"), form});
    const QString out = QString::fromUtf8(run.out);
    // Only the start and the end of the message are compared, since the raw RTF quoted in the
    // middle comes from the converter.
    QVERIFY2(out.startsWith(QStringLiteral("The placeholder <Name> is split by formatting (")) &&
                 out.endsWith(QStringLiteral("retype it in one go, in one font and style.\n"
                                             "On Line: 5\n")),
             qPrintable(out + QString::fromUtf8(run.err)));
    QCOMPARE(run.exitCode, 1);
    // Exactly one converted template must be left in the cache after the check.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("cache/scrivana/templates")))
                 .entryList(QDir::Files)
                 .size(),
             1);
    qunsetenv("XDG_CACHE_HOME");
}

// No widget application is made, since the editor is driven through its tabs and the program runs
// as a separate process.
QTEST_GUILESS_MAIN(TestChecker)
#include "tst_designer_checker.moc"
