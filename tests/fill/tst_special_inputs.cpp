// Inputs of the real programs that are no regular file: a pipe (whose opening waits for a
// writer for ever), a device that never ends, a folder, as a form, an answer file, a data file
// or a template. Each is refused with a message saying so, and a link to a regular file is
// read as the file. Every run has a time limit and a memory limit, so a program that would
// wait or read for ever fails the test instead of hanging it or exhausting the machine.
#include "BatchTestSupport.h"
#include "FillTestSupport.h"
#include "Sanitizers.h"
#include "fill/core/CsvReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace scv;
using scv::fill::CsvReader;

namespace {

// What stands where a program expects an input.
enum class Input { Pipe, EndlessDevice, Folder, LinkToFile };

// Puts the input at a path of dir standing in for the regular file `regular`, or in its place
// (the file itself then moved aside); the path.
QString place(const TestDir& dir, Input input, QString regular, bool inPlace) {
    QString path = dir.filePath(QStringLiteral("input-") + QFileInfo(regular).fileName());
    if (inPlace) {
        path = regular;
        regular += QStringLiteral(".real");
        if (!QFile::rename(path, regular))
            return QString();
    }
    switch (input) {
    case Input::Pipe:
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return QString();
        return path;
    case Input::EndlessDevice:
        if (inPlace)
            return QFile::link(QStringLiteral("/dev/zero"), path) ? path : QString();
        return QStringLiteral("/dev/zero");
    case Input::Folder:
        return QDir(dir.path()).mkdir(QFileInfo(path).fileName()) ? path : QString();
    case Input::LinkToFile:
        return QFile::link(regular, path) ? path : QString();
    }
    return QString();
}

struct Run {
    int exitCode = -1; // -1: ended by the time or memory limit, or crashed
    QString output;    // standard output and standard error
};

Run runProgram(const QString& program, const QStringList& arguments, const TestDir& dir) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    QDir(dir.path()).mkdir(QStringLiteral("tmp"));
    environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] {
        // The address sanitizer reserves terabytes of address space for its shadow as a
        // program starts: under it the time limit alone bounds a run.
        if (AddressSanitized)
            return;
        const rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
    });
    process.start(TestDir::appDir() + program, arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return run;
}

} // namespace

class TestSpecialInputs : public QObject {
    Q_OBJECT

private slots:
    void refusedOrRead_data();
    void refusedOrRead();
    void dataFileOverItsLimit();
};

void TestSpecialInputs::refusedOrRead_data() {
    QTest::addColumn<QString>("use"); // which input of which program
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // %1: the input's path; empty: none expected

    const struct {
        const char* use;
        int refusedExit; // the program's exit code for an input it refuses
        const char* refused;
        int readExit;
    } uses[] = {
        {"batch --data", 2, "Error reading %1: The data file %1 is not a regular file: 75", 0},
        {"batch form", 2, "Error starting up: The form %1 is not a regular file: 75", 0},
        {"generate form", 1, "Error starting up: The form %1 is not a regular file: 75", 0},
        {"generate --answers", 1, "Error loading ANS: The answer file %1 is not a regular file: 75",
         0},
        {"check form", 2, "Error:  The form %1 is not a regular file 75", 0},
        {"generate template", 1,
         "Error creating generated letter: The template %1 is not a regular file: 75", 0},
        {"check template", 2, "Error during check: The template %1 is not a regular file: 75", 0},
    };
    const struct {
        const char* name;
        Input input;
    } inputs[] = {{"pipe", Input::Pipe},
                  {"/dev/zero", Input::EndlessDevice},
                  {"folder", Input::Folder},
                  {"link to a regular file", Input::LinkToFile}};
    for (const auto& use : uses) {
        for (const auto& input : inputs) {
            const bool read = input.input == Input::LinkToFile;
            // A folder as template is no file chosen, as for a form without a template.
            const bool noneChosen =
                input.input == Input::Folder && use.use == QLatin1String("check template");
            QTest::addRow("%s: %s", use.use, input.name)
                << QString::fromLatin1(use.use) << int(input.input)
                << (read ? use.readExit : use.refusedExit)
                << (read         ? QString()
                    : noneChosen ? QStringLiteral("Select a file first.")
                                 : QString::fromLatin1(use.refused));
        }
    }
}

void TestSpecialInputs::refusedOrRead() {
    QFETCH(QString, use);
    QFETCH(int, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    BatchDir batch; // f.tdf declaring Name and Note, its template, out/ for letters
    const TestDir& dir = batch.dir;
    batch.dir.write(QStringLiteral("rows.csv"), "Name,Note\nAnn,hi\n");
    makeAnswerFile(dir, QStringLiteral("a.ans"), {{"Name", "Cy"}, {"Note", "yo"}});
    const QString form = batch.form();

    const bool inPlace = use.endsWith(QLatin1String("template"));
    QString regular = form;
    if (use == QLatin1String("batch --data"))
        regular = dir.filePath("rows.csv");
    else if (use == QLatin1String("generate --answers"))
        regular = dir.filePath("a.ans");
    else if (inPlace)
        regular = dir.filePath("letter.rtf"); // the form's template
    const QString path = place(dir, Input(input), regular, inPlace);
    QVERIFY(!path.isEmpty());
    const QString given = regular == form ? path : form;
    Run run;
    if (use.startsWith(QLatin1String("batch"))) {
        const QString data = use == QLatin1String("batch --data") ? path : dir.filePath("rows.csv");
        run = runProgram(QStringLiteral("scvfill"),
                         {"--batch", given, "--data", data, "--output-dir", batch.out()}, dir);
    } else if (use.startsWith(QLatin1String("generate"))) {
        QStringList arguments{"--generate", given, "--output", dir.filePath("letter-out.rtf")};
        if (use == QLatin1String("generate --answers"))
            arguments << "--answers" << path;
        run = runProgram(QStringLiteral("scvfill"), arguments, dir);
    } else {
        run = runProgram(QStringLiteral("scvdesign"), {"--check", given}, dir);
    }
    QVERIFY2(run.exitCode >= 0, "the program was ended by the time or memory limit");
    QCOMPARE(run.exitCode, exitCode);
    if (!message.isEmpty()) {
        QVERIFY2(run.output.contains(message.arg(path)), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QLatin1String("could not be found")), qPrintable(run.output));
        return;
    }
    // Read through the link as the file itself.
    if (use.startsWith(QLatin1String("batch")))
        QCOMPARE(batch.outFiles(), QStringList{"0001.rtf"});
    else if (use.startsWith(QLatin1String("generate")))
        QVERIFY(dir.read("letter-out.rtf")
                    .contains(use.endsWith(QLatin1String("--answers")) ? "N=Cy;" : "T=none;"));
    else
        QCOMPARE(run.output, QStringLiteral("Look's good.\n"));
}

void TestSpecialInputs::dataFileOverItsLimit() {
    // One byte more than the limit, made sparse: refused before anything is read.
    BatchDir batch;
    const QString data = batch.dir.filePath(QStringLiteral("rows.csv"));
    batch.dir.write(QStringLiteral("rows.csv"), "Name,Note\nAnn,hi\n");
    QVERIFY(QFile::resize(data, CsvReader::MaxFileSize + 1));
    const Run run = runProgram(
        QStringLiteral("scvfill"),
        {"--batch", batch.form(), "--data", data, "--output-dir", batch.out()}, batch.dir);
    QCOMPARE(run.exitCode, 2);
    const QString message = QStringLiteral("Error reading %1: The data file %1 is larger than "
                                           "1073741824 bytes: 6")
                                .arg(data);
    QVERIFY2(run.output.contains(message), qPrintable(run.output));
    QVERIFY(batch.outFiles().isEmpty());
}

QTEST_GUILESS_MAIN(TestSpecialInputs)
#include "tst_special_inputs.moc"
