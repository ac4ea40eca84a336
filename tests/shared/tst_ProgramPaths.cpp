// Where the programs find what ships and where each user's files go: the program directory as
// it is when it is self-contained and writable, else the shipped data of the installed tree
// and each user's XDG folders.
#include "TestDir.h"
#include "shared/core/ProgramPaths.h"
#include "shared/core/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace scv;

namespace {

const uid_t Nobody = 65534;

// An installed tree below dir: bin/ with no data, share/scrivana/ with the shipped files.
QString makeInstalledTree(const TestDir& dir) {
    QDir(dir.path()).mkpath(QStringLiteral("tree/bin"));
    QDir(dir.path()).mkpath(QStringLiteral("tree/share/scrivana"));
    for (const char* name : {"new.mdb", "OnExec.mdb", "settings.txt", "new.rtf"})
        QFile::copy(TestDir::appDir() + QLatin1String(name),
                    dir.filePath(QStringLiteral("tree/share/scrivana/") + QLatin1String(name)));
    return dir.filePath(QStringLiteral("tree/bin"));
}

// A user's environment: HOME and the XDG folders below root ("" leaves one unset).
QProcessEnvironment userEnvironment(const QString& root, bool withXdg = true) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    if (withXdg) {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
        QDir().mkpath(root + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    }
    return environment;
}

int modeOf(const QFileInfo& info) {
    return int(info.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
}

} // namespace

class TestProgramPaths : public QObject {
    Q_OBJECT
private slots:
    void flatWhenSelfContainedAndWritable();
    void installedTree();
    void defaultFoldersBelowHome();
    void readOnlyCopyForAnotherUser();
    void settingsSeededOnFirstUse();
    void runStateCopiedFromTheBlank();
    void twoUsersShareNothing();
};

void TestProgramPaths::flatWhenSelfContainedAndWritable() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("new.mdb"));
    dir.copyFromApp(QStringLiteral("settings.txt"));
    const ProgramPaths paths =
        ProgramPaths::forExecutableDirectory(dir.path(), userEnvironment(dir.filePath("user")));
    QVERIFY(paths.isFlat());
    QCOMPARE(paths.programDir(), dir.path());
    QCOMPARE(paths.shipped(QStringLiteral("new.mdb")), dir.filePath(QStringLiteral("new.mdb")));
    QCOMPARE(paths.settingsFile(), dir.filePath(QStringLiteral("settings.txt")));
    QCOMPARE(paths.runStateFile(), dir.filePath(QStringLiteral("OnExec.mdb")));
    QCOMPARE(paths.state(QStringLiteral("temp.rtf")), dir.filePath(QStringLiteral("temp.rtf")));
    QCOMPARE(paths.lockDir(), dir.path());
    // The cache is the user's even here: a flat directory may be shared.
    QCOMPARE(paths.cache(QStringLiteral("x")),
             dir.filePath(QStringLiteral("user/cache/scrivana/x")));
    // Nothing else is made: no user folder, no copy of the blank run state.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("user/config"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("user/state"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("OnExec.mdb"))));
    // A bare directory, as the tests give, is flat too.
    QVERIFY(ProgramPaths(dir.path()).isFlat());
    QCOMPARE(ProgramPaths(dir.filePath(QStringLiteral("x"))).shipped(QStringLiteral("a")),
             dir.filePath(QStringLiteral("x/a")));
}

void TestProgramPaths::installedTree() {
    TestDir dir;
    const QString bin = makeInstalledTree(dir);
    const QString user = dir.filePath(QStringLiteral("user"));
    const ProgramPaths paths = ProgramPaths::forExecutableDirectory(bin, userEnvironment(user));
    QVERIFY(!paths.isFlat());
    QCOMPARE(paths.programDir(), dir.filePath(QStringLiteral("tree/share/scrivana/")));
    QCOMPARE(paths.shipped(QStringLiteral("new.rtf")),
             dir.filePath(QStringLiteral("tree/share/scrivana/new.rtf")));
    QCOMPARE(paths.settingsFile(), user + QStringLiteral("/config/scrivana/settings.txt"));
    QCOMPARE(paths.runStateFile(), user + QStringLiteral("/state/scrivana/OnExec.mdb"));
    QCOMPARE(paths.state(QStringLiteral("temp.rtf")),
             user + QStringLiteral("/state/scrivana/temp.rtf"));
    QCOMPARE(paths.state(QStringLiteral("temp.mdb")),
             user + QStringLiteral("/state/scrivana/temp.mdb"));
    QCOMPARE(paths.lockDir(), user + QStringLiteral("/runtime/scrivana/"));
    QCOMPARE(paths.cache(QStringLiteral("x")), user + QStringLiteral("/cache/scrivana/x"));
    // Each folder made on first use is the user's alone.
    for (const QString& made : {QStringLiteral("config/scrivana"), QStringLiteral("state/scrivana"),
                                QStringLiteral("cache/scrivana"),
                                QStringLiteral("runtime/scrivana"), QStringLiteral("config")}) {
        const QFileInfo info(user + QLatin1Char('/') + made);
        QVERIFY2(info.isDir(), qPrintable(made));
        QCOMPARE(modeOf(info), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Nothing was written under the tree.
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(paths.programDir()).entryList(QDir::Files).size(), 4);
}

void TestProgramPaths::defaultFoldersBelowHome() {
    TestDir dir;
    const QString bin = makeInstalledTree(dir);
    const QString user = dir.filePath(QStringLiteral("user"));
    const ProgramPaths paths =
        ProgramPaths::forExecutableDirectory(bin, userEnvironment(user, false));
    QCOMPARE(paths.settingsFile(), user + QStringLiteral("/home/.config/scrivana/settings.txt"));
    QCOMPARE(paths.state(QStringLiteral("temp.rtf")),
             user + QStringLiteral("/home/.local/state/scrivana/temp.rtf"));
    QCOMPARE(paths.cache(QString()), user + QStringLiteral("/home/.cache/scrivana/"));
    // Without a session's runtime folder the locks stay in the user's state folder.
    QCOMPARE(paths.lockDir(), user + QStringLiteral("/home/.local/state/scrivana/"));
}

// A self-contained copy that the user may not write is used for its shipped files only; the
// user's own go to the user's folders. Checked as an ordinary user: root may write anywhere.
void TestProgramPaths::readOnlyCopyForAnotherUser() {
    TestDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther);
    dir.copyFromApp(QStringLiteral("new.mdb"));
    QFile::setPermissions(dir.filePath(QStringLiteral("new.mdb")),
                          QFile::ReadOwner | QFile::ReadOther);
    const QProcessEnvironment environment = userEnvironment(QStringLiteral("/nonexistent"));
    // As root the directory is writable: flat.
    if (geteuid() == 0)
        QVERIFY(ProgramPaths::forExecutableDirectory(dir.path(), environment).isFlat());
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(3);
        const ProgramPaths paths = ProgramPaths::forExecutableDirectory(dir.path(), environment);
        const bool right = !paths.isFlat() && paths.programDir() == dir.path() &&
                           paths.state(QStringLiteral("temp.rtf")) ==
                               QStringLiteral("/nonexistent/state/scrivana/temp.rtf");
        _exit(right ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestProgramPaths::settingsSeededOnFirstUse() {
    TestDir dir;
    const QString bin = makeInstalledTree(dir);
    const ProgramPaths paths =
        ProgramPaths::forExecutableDirectory(bin, userEnvironment(dir.filePath("user")));
    const QString shipped = paths.shipped(QStringLiteral("settings.txt"));
    QFile source(shipped);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray defaults = source.readAll();
    QVERIFY(!defaults.isEmpty());

    const QString settings = paths.settingsFile();
    QFile seeded(settings);
    QVERIFY(seeded.open(QIODevice::ReadOnly));
    QCOMPARE(seeded.readAll(), defaults);
    seeded.close();
    QVERIFY(QFileInfo(settings).isWritable());
    QCOMPARE(modeOf(QFileInfo(settings)), int(QFile::ReadOwner | QFile::WriteOwner));

    // The user's own settings are never seeded over.
    QVERIFY(seeded.open(QIODevice::WriteOnly | QIODevice::Truncate));
    seeded.write("mine");
    seeded.close();
    QCOMPARE(paths.settingsFile(), settings);
    QVERIFY(seeded.open(QIODevice::ReadOnly));
    QCOMPARE(seeded.readAll(), QByteArray("mine"));

    // Without a shipped default there is nothing to seed: no file, as in a fresh directory.
    QVERIFY(QFile::remove(shipped));
    const ProgramPaths other =
        ProgramPaths::forExecutableDirectory(bin, userEnvironment(dir.filePath("other")));
    QVERIFY(!QFileInfo::exists(other.settingsFile()));
}

void TestProgramPaths::runStateCopiedFromTheBlank() {
    TestDir dir;
    const QString bin = makeInstalledTree(dir);
    const ProgramPaths paths =
        ProgramPaths::forExecutableDirectory(bin, userEnvironment(dir.filePath("user")));
    const QString runState = paths.runStateFile();
    QFile copy(runState);
    QFile blank(paths.shipped(QStringLiteral("OnExec.mdb")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(blank.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), blank.readAll());
    QVERIFY(QFileInfo(runState).isWritable());
}

// Two users of one installation: each their own settings, run state, letters and locks, and
// one program may run once for each of them at the same time.
void TestProgramPaths::twoUsersShareNothing() {
    TestDir dir;
    const QString bin = makeInstalledTree(dir);
    const ProgramPaths ann =
        ProgramPaths::forExecutableDirectory(bin, userEnvironment(dir.filePath("ann")));
    const ProgramPaths bob =
        ProgramPaths::forExecutableDirectory(bin, userEnvironment(dir.filePath("bob")));
    QCOMPARE(ann.programDir(), bob.programDir());
    QVERIFY(ann.settingsFile() != bob.settingsFile());
    QVERIFY(ann.runStateFile() != bob.runStateFile());
    QVERIFY(ann.state(QStringLiteral("temp.rtf")) != bob.state(QStringLiteral("temp.rtf")));
    QVERIFY(ann.state(QStringLiteral("temp.mdb")) != bob.state(QStringLiteral("temp.mdb")));
    QVERIFY(ann.lockDir() != bob.lockDir());
    for (const QString& path : {ann.settingsFile(), ann.runStateFile(), ann.lockDir()})
        QVERIFY2(path.startsWith(dir.filePath(QStringLiteral("ann/"))), qPrintable(path));

    SingleInstance annFill(ann, QStringLiteral("scvfill"));
    SingleInstance bobFill(bob, QStringLiteral("scvfill"));
    QVERIFY(annFill.acquire());
    QVERIFY(bobFill.acquire());
    QVERIFY(annFill.lockFile().startsWith(ann.lockDir()));
    // The rule still holds for each user: a second run of Ann's is refused.
    SingleInstance annAgain(ann, QStringLiteral("scvfill"));
    QVERIFY(!annAgain.acquire());
}

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_ProgramPaths.moc"
