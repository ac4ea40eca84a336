// The three programs as a user starts them: --version, --help and -h with or without Qt's own
// options, and an installed tree (programs in bin/, read-only data in share/scrivana/) used by
// two users at once, each with files of their own and nothing written under the tree.
#include "TestDir.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/tdf/TemplateDefinitionFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace scv;

namespace {

const QStringList Programs{QStringLiteral("scvfill"), QStringLiteral("scvdesign"),
                           QStringLiteral("scvprofile")};

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        process.kill();
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

// No display and no platform chosen: a program that went on to its window would say so.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    return environment;
}

QProcessEnvironment userEnvironment(const QString& root) {
    QDir().mkpath(root + QStringLiteral("/runtime"));
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/runtime"));
    return environment;
}

// Every file below root with a digest of its bytes and its time, to show nothing changed.
QStringList snapshot(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray digest;
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        files << path + QLatin1Char(' ') + QString::fromLatin1(digest) + QLatin1Char(' ') +
                     it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
    }
    files.sort();
    return files;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyProgramDirectory(const QString& into, const QString& programsInto) {
    QDir().mkpath(into);
    QDir().mkpath(programsInto);
    const QDir app(TestDir::appDir());
    for (const QString& name : app.entryList(QDir::Files)) {
        const QString target = (Programs.contains(name) ? programsInto : into) + name;
        if (!QFile::copy(app.filePath(name), target))
            return false;
    }
    return true;
}

} // namespace

class TestPrograms : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void unknownArgumentOfTheSettingsTool();
    void installedTreeTwoUsers();
    void flatCopyAsToday();
};

void TestPrograms::options_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start"); // of standard output; "<version>" the whole version line
    for (const QString& program : Programs) {
        const QByteArray name = program.toUtf8();
        QTest::addRow("%s --version", name.constData())
            << program << QStringList{"--version"} << "<version>";
        QTest::addRow("%s --help", name.constData()) << program << QStringList{"--help"} << "Usage";
        QTest::addRow("%s -h", name.constData()) << program << QStringList{"-h"} << "Usage";
        QTest::addRow("%s Qt options --version", name.constData())
            << program << QStringList{"-platform", "offscreen", "-reverse", "--version"}
            << "<version>";
        QTest::addRow("%s Qt options -h", name.constData())
            << program << QStringList{"-style", "fusion", "-qwindowtitle", "T", "-h"} << "Usage";
    }
}

// Answered on standard output with status 0, without a display and before any window.
void TestPrograms::options() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    const Run result = run(TestDir::appDir() + program, arguments, withoutDisplay());
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    if (start == QStringLiteral("<version>"))
        QCOMPARE(result.out, program + QStringLiteral(" " SCV_VERSION "\n"));
    else
        QVERIFY2(result.out.startsWith(start), qPrintable(result.out));
    if (start == QStringLiteral("Usage"))
        QVERIFY2(result.out.contains(QStringLiteral("--version")), qPrintable(result.out));
}

void TestPrograms::unknownArgumentOfTheSettingsTool() {
    const Run result =
        run(TestDir::appDir() + QStringLiteral("scvprofile"), {"--frobnicate"}, withoutDisplay());
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(QStringLiteral("scvprofile: Unexpected argument: --frobnicate")),
             qPrintable(result.err));
}

void TestPrograms::installedTreeTwoUsers() {
    TestDir dir;
    const QString tree = dir.filePath(QStringLiteral("usr"));
    const QString share = tree + QStringLiteral("/share/scrivana/");
    const QString bin = tree + QStringLiteral("/bin/");
    QVERIFY(copyProgramDirectory(share, bin));
    // Each user has a folder of forms: a copy of the sample whose template lies beside it.
    const QStringList users{QStringLiteral("ann"), QStringLiteral("bob")};
    for (const QString& user : users) {
        const QString forms = dir.filePath(user + QStringLiteral("/forms/"));
        QVERIFY(QDir().mkpath(forms));
        QVERIFY(
            QFile::copy(share + QStringLiteral("sample.tdf"), forms + QStringLiteral("own.tdf")));
        QFile::setPermissions(forms + QStringLiteral("own.tdf"),
                              QFile::ReadOwner | QFile::WriteOwner);
        QFile letter(forms + QStringLiteral("own.rtf"));
        QVERIFY(letter.open(QIODevice::WriteOnly));
        letter.write("{\\rtf1 Letter of " + user.toUtf8() + "}");
        letter.close();
        TemplateDefinitionFile form;
        form.open(forms + QStringLiteral("own.tdf"));
        Recordset& templates = form.TemplatesRst();
        templates.moveFirst();
        templates.edit();
        templates.setField(tdf::TemplateField, QStringLiteral("own.rtf"));
        templates.update();
    }
    const QStringList before = snapshot(tree);

    // Both users at once: each program run of one overlaps the other's.
    QList<QProcess*> running;
    for (const QString& user : users) {
        for (const QStringList& arguments :
             {QStringList{"--generate", share + QStringLiteral("sample.tdf")},
              QStringList{"--generate", dir.filePath(user + QStringLiteral("/forms/own.tdf")),
                          "--output", dir.filePath(user + QStringLiteral("/own-letter.rtf"))}}) {
            auto* process = new QProcess(this);
            process->setProcessEnvironment(userEnvironment(dir.filePath(user)));
            process->start(bin + QStringLiteral("scvfill"), arguments);
            running << process;
        }
    }
    for (QProcess* process : running) {
        QVERIFY(process->waitForFinished(120000));
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
        delete process;
    }

    for (const QString& user : users) {
        const QString home = dir.filePath(user);
        // The settings seeded from the shipped default, the letter in the user's state folder.
        QCOMPARE(readAll(home + QStringLiteral("/config/scrivana/settings.txt")),
                 readAll(share + QStringLiteral("settings.txt")));
        QVERIFY(readAll(home + QStringLiteral("/state/scrivana/temp.rtf")).startsWith("{\\rtf"));
        // The template beside the user's own form, not the shipped one.
        QVERIFY(readAll(home + QStringLiteral("/own-letter.rtf"))
                    .startsWith("{\\rtf1 Letter of " + user.toUtf8()));
        const Run check =
            run(bin + QStringLiteral("scvdesign"),
                {"--check", home + QStringLiteral("/forms/own.tdf")}, userEnvironment(home));
        QCOMPARE(check.out, QStringLiteral("Look's good.\n"));
        QCOMPARE(check.exitCode, 0);
    }
    // Ann changes her settings; Bob's stay as they were.
    QFile annSettings(dir.filePath(QStringLiteral("ann/config/scrivana/settings.txt")));
    QVERIFY(annSettings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    annSettings.write("changed");
    annSettings.close();
    QCOMPARE(readAll(dir.filePath(QStringLiteral("bob/config/scrivana/settings.txt"))),
             readAll(share + QStringLiteral("settings.txt")));

    QCOMPARE(snapshot(tree), before);
}

// A copy of the build's program directory is used flat: letters and settings beside the
// programs, no user folder made.
void TestPrograms::flatCopyAsToday() {
    TestDir dir;
    const QString flat = dir.filePath(QStringLiteral("app/"));
    QVERIFY(copyProgramDirectory(flat, flat));
    const QString user = dir.filePath(QStringLiteral("user"));
    const Run result =
        run(flat + QStringLiteral("scvfill"), {"--generate", flat + QStringLiteral("sample.tdf")},
            userEnvironment(user));
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(readAll(flat + QStringLiteral("temp.rtf")).startsWith("{\\rtf"));
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/config")));
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/state")));
}

QTEST_GUILESS_MAIN(TestPrograms)
#include "tst_programs.moc"
