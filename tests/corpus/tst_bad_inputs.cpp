// Every case of the corpus of bad inputs (tests/corpus/<kind>/<case>/) goes through a
// headless command in a program directory of its own, and gives exactly the output and exit
// code written beside it; no file of the case is changed by the run.
//
// A case folder holds:
//   command   the program (scvfill or scvdesign) and its arguments, one a line; "@DIR@" is
//             the case's program directory
//   expected  the program's whole output (standard output, then standard error), "@DIR@" for
//             the directory
//   exit      the exit code
//   letter    optional: the letter the command writes to @DIR@out.rtf, byte for byte
//   prepare   optional lines that make inputs too large or too odd to keep in the tree:
//             "truncate NAME BYTES", "random NAME BYTES SEED", "repeat NAME COUNT TEXT"
//             (TEXT COUNT times, appended to what earlier lines of the case wrote; \r, \n
//             and \\ escaped), "chmod NAME OCTAL"
//   NAME.sql  a database NAME made from the script (no binary file is kept in the tree); a
//             first line "-- on new.sql" or "-- on onexec.sql" runs that schema of data/ first
//   anything else is copied as it is (settings.txt replaces the program directory's own).
#include "DesignerTestSupport.h"
#include "TestDir.h"
#include "designer/core/Designer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <filesystem>

namespace {

const QString Corpus = QStringLiteral(SCV_CORPUS_DIR);
const QStringList CaseFiles{QStringLiteral("command"), QStringLiteral("expected"),
                            QStringLiteral("exit"), QStringLiteral("prepare"),
                            QStringLiteral("letter")};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes, bool append = false) {
    QFile file(path);
    return file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray unescaped(QByteArray text) {
    return text.replace("\\r", "\r").replace("\\n", "\n").replace("\\\\", "\\");
}

// Applies one line of "prepare" in dir; written holds the files earlier lines wrote.
bool prepare(const QString& dir, const QString& line, QStringList& written) {
    const QStringList words = line.split(QLatin1Char(' '));
    const QString path = dir + words.value(1);
    const QString verb = words.value(0);
    if (verb == QLatin1String("truncate") && words.size() == 3)
        return QFile::resize(path, words[2].toLongLong());
    if (verb == QLatin1String("random") && words.size() == 4) {
        QRandomGenerator random(words[3].toUInt());
        QByteArray bytes(words[2].toInt(), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        return writeFile(path, bytes);
    }
    if (verb == QLatin1String("repeat") && words.size() >= 4) {
        const QByteArray text = unescaped(line.section(QLatin1Char(' '), 3).toUtf8());
        const bool append = written.contains(words[1]);
        written << words[1];
        return writeFile(path, text.repeated(words[2].toInt()), append);
    }
    if (verb == QLatin1String("chmod") && words.size() == 3) {
        bool ok = false;
        const uint mode = words[2].toUInt(&ok, 8);
        return ok && QFile::setPermissions(path, QFileDevice::Permissions(
                                                     (mode & 0400 ? QFileDevice::ReadOwner : 0) |
                                                     (mode & 0200 ? QFileDevice::WriteOwner : 0) |
                                                     (mode & 0040 ? QFileDevice::ReadGroup : 0) |
                                                     (mode & 0004 ? QFileDevice::ReadOther : 0)));
    }
    return false;
}

// A copy of the build's program directory. The programs are hard links where the file
// system allows (a program takes the folder it was started from as its own; a symbolic link
// would lead it back to the build's), copies elsewhere.
bool makeProgramDir(const QString& dir) {
    const QDir app(TestDir::appDir());
    for (const QFileInfo& entry : app.entryInfoList(QDir::Files)) {
        const QString target = dir + entry.fileName();
        if (entry.isExecutable()) {
            std::error_code error;
            std::filesystem::create_hard_link(entry.absoluteFilePath().toStdString(),
                                              target.toStdString(), error);
            if (error && !QFile::copy(entry.absoluteFilePath(), target))
                return false;
            continue;
        }
        if (!QFile::copy(entry.absoluteFilePath(), target) ||
            !QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    }
    return true;
}

// The bytes of every file of the case in dir, by name.
QMap<QString, QByteArray> snapshot(const QString& dir, const QStringList& names) {
    QMap<QString, QByteArray> files;
    for (const QString& name : names)
        files.insert(name, readFile(dir + name));
    return files;
}

} // namespace

class BadInputsTest : public QObject {
    Q_OBJECT

private slots:
    void badInput_data();
    void badInput();

private:
    void openInEditor(const QString& form, const QString& dir, const QString& expected,
                      int checkExit);
};

void BadInputsTest::openInEditor(const QString& form, const QString& dir, const QString& expected,
                                 int checkExit) {
    EditorFixture editor;
    editor.start();
    editor.seam.chooseFileName(form);
    editor.designer->OpenCode();
    QVERIFY2(editor.seam.unexpected.isEmpty(), qPrintable(editor.seam.unexpected.join(u'\n')));
    QStringList boxes = editor.seam.boxTexts();
    boxes.replaceInStrings(dir, QStringLiteral("@DIR@"));
    if (checkExit != 2 || !expected.startsWith(QStringLiteral("Error:  ")))
        QCOMPARE(boxes, QStringList());
    else
        QCOMPARE(boxes, QStringList{expected.trimmed()});
}

void BadInputsTest::badInput_data() {
    QTest::addColumn<QString>("caseDir");
    QStringList cases;
    for (const QString& kind : QDir(Corpus).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& name :
             QDir(Corpus + QLatin1Char('/') + kind).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            cases << kind + QLatin1Char('/') + name;
    }
    QVERIFY(cases.size() >= 20);
    for (const QString& name : cases)
        QTest::newRow(qPrintable(name)) << Corpus + QLatin1Char('/') + name + QLatin1Char('/');
}

void BadInputsTest::badInput() {
    QFETCH(QString, caseDir);
    TestDir scratch;
    const QString dir = scratch.path();
    QVERIFY(makeProgramDir(dir));

    QStringList inputs;
    for (const QString& name : QDir(caseDir).entryList(QDir::Files)) {
        if (CaseFiles.contains(name))
            continue;
        if (name.endsWith(QLatin1String(".sql"))) {
            const QString database = name.chopped(4);
            QByteArray script = readFile(caseDir + name);
            script.replace("@DIR@", dir.toUtf8());
            QVERIFY(writeFile(dir + name, script));
            QStringList scripts{dir + name};
            if (script.startsWith("-- on "))
                scripts.prepend(
                    QStringLiteral(SCV_SOURCE_DIR "/data/") +
                    QString::fromUtf8(script.mid(6, script.indexOf('\n') - 6).trimmed()));
            QCOMPARE(
                QProcess::execute(QStringLiteral(SCV_MKDB), QStringList{dir + database} + scripts),
                0);
            QFile::remove(dir + name);
            inputs << database;
        } else {
            QFile::remove(dir + name);
            QVERIFY(QFile::copy(caseDir + name, dir + name));
            QFile::setPermissions(dir + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            inputs << name;
        }
    }
    QStringList written;
    for (const QString& line : QString::fromUtf8(readFile(caseDir + QStringLiteral("prepare")))
                                   .split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        QVERIFY2(prepare(dir, line.trimmed(), written), qPrintable(line));
        const QString name = line.section(QLatin1Char(' '), 1, 1);
        if (!inputs.contains(name))
            inputs << name;
    }
    const QMap<QString, QByteArray> before = snapshot(dir, inputs);
    const QStringList filesBefore = QDir(dir).entryList(QDir::Files | QDir::Hidden);

    QStringList command =
        QString::fromUtf8(readFile(caseDir + QStringLiteral("command"))).split(QLatin1Char('\n'));
    command.removeAll(QString());
    QVERIFY(!command.isEmpty());
    for (QString& word : command)
        word.replace(QLatin1String("@DIR@"), dir);
    QProcess program;
    program.setWorkingDirectory(dir);
    program.start(dir + command.takeFirst(), command);
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QString output =
        QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    output.replace(dir, QStringLiteral("@DIR@"));
    // SCV_CORPUS_RECORD=1 writes what a new case gives, to be read and judged before it is kept.
    if (qEnvironmentVariableIsSet("SCV_CORPUS_RECORD") &&
        !QFile::exists(caseDir + QStringLiteral("expected"))) {
        writeFile(caseDir + QStringLiteral("expected"), output.toUtf8());
        writeFile(caseDir + QStringLiteral("exit"), QByteArray::number(program.exitCode()) + '\n');
    }
    if (qEnvironmentVariableIsSet("SCV_CORPUS_RECORD") &&
        !QFile::exists(caseDir + QStringLiteral("letter")) &&
        QFile::exists(dir + QStringLiteral("out.rtf")))
        QFile::copy(dir + QStringLiteral("out.rtf"), caseDir + QStringLiteral("letter"));
    const QString expected = QString::fromUtf8(readFile(caseDir + QStringLiteral("expected")));
    QCOMPARE(output, expected);
    QCOMPARE(program.exitCode(), readFile(caseDir + QStringLiteral("exit")).trimmed().toInt());
    if (QFile::exists(caseDir + QStringLiteral("letter")))
        QVERIFY(readFile(dir + QStringLiteral("out.rtf")) ==
                readFile(caseDir + QStringLiteral("letter")));

    // Reading a form, an answer file, a template or the settings never changes them.
    const QMap<QString, QByteArray> after = snapshot(dir, inputs);
    for (const QString& name : inputs)
        QVERIFY2(after.value(name) == before.value(name), qPrintable(name + " changed"));
    // The editor's window opens a form through its own copy: the same message, or none.
    if (command.contains(QStringLiteral("--check")))
        openInEditor(dir + QStringLiteral("form.tdf"), dir, expected, program.exitCode());
    const QMap<QString, QByteArray> opened = snapshot(dir, inputs);
    for (const QString& name : inputs)
        QVERIFY2(opened.value(name) == before.value(name), qPrintable(name + " changed"));

    // Nor is anything left beside them (a journal, a temporary); only the letter is new.
    QStringList filesAfter = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    filesAfter.removeAll(QStringLiteral("out.rtf"));
    QCOMPARE(filesAfter, filesBefore);
}

QTEST_GUILESS_MAIN(BadInputsTest)
#include "tst_bad_inputs.moc"
