// A save killed at any moment leaves the file whole, old or new, and the next start of the
// fill-in program leaves no temporary behind. A child process (this program started with
// --child) writes the settings file, an answer file, a letter and a form over existing ones
// the way the programs save them, again and again, until it is killed with SIGKILL.
#include "FillTestSupport.h"
#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/settings/Settings.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/TextDecoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <cstdio>

using namespace scv;

namespace {

constexpr int RunsPerKind = 40;

const QString SettingsName = QStringLiteral("settings.txt");
const QString AnswersName = QStringLiteral("answers.ans");
const QString LetterName = QStringLiteral("temp.rtf");
const QString FormName = QStringLiteral("form.tdf");

UserSettings settingsVersion(QChar letter) {
    UserSettings settings;
    settings.Name = QString(40, letter);
    QStringList keys;
    for (int k = 0; k < 400; ++k)
        keys << QStringLiteral("F%1<referenced to>%2").arg(k).arg(QString(60, letter));
    settings.HotKeyBlock = keys.join(CRLF);
    settings.Geometry = {1, 2, 3, 4, 5, letter.unicode()};
    return settings;
}

// The versions A and B of every file, beside the files under test.
QString version(const QString& name, QChar letter) {
    return QStringLiteral("versions/") + letter + QLatin1Char('-') + name;
}

// One save of the kind, as the program that owns the file makes it.
void save(const QString& dir, const QString& kind, QChar letter) {
    if (kind == SettingsName) {
        WriteSettings(dir + SettingsName, settingsVersion(letter));
    } else if (kind == LetterName) {
        // The letter as FnObject::MergeAndWrite writes it.
        QFile source(dir + version(LetterName, letter));
        if (!source.open(QIODevice::ReadOnly))
            throw ScvError::fileNotFound();
        WriteFileAtomically(dir + LetterName, source.readAll());
    } else {
        // An answer file is the run-state database copied (FnObject::ANSSave), a form the
        // editor's working copy copied (Designer::SaveWorkingCopy).
        CopyFileAtomically(dir + version(kind, letter), dir + kind);
    }
}

int runChild(const QString& kind, const QString& dir) {
    std::puts("go");
    std::fflush(stdout);
    for (int round = 0;; ++round)
        save(dir, kind, round % 2 ? QLatin1Char('A') : QLatin1Char('B'));
}

QStringList scratchFilesIn(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral(".*scvtmp*")}, QDir::Files | QDir::Hidden);
}

} // namespace

class KillDuringSavesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killedSave_data();
    void killedSave();

private:
    void makeVersions();
    void nextStart();

    TestDir m_dir;
    QString m_path;
    ScriptedInteraction m_ui;
    quint32 m_seed = 0;
};

void KillDuringSavesTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_path = m_dir.path();
    m_dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    m_dir.copyFromApp(QStringLiteral("sample.rtf"));
    QVERIFY(QDir(m_path).mkpath(QStringLiteral("versions")));
    makeVersions();
    for (const QString& name : {SettingsName, AnswersName, LetterName, FormName})
        QVERIFY(QFile::copy(m_path + version(name, QLatin1Char('A')), m_path + name));
    Interaction::setInstance(&m_ui);
    m_seed = QRandomGenerator::system()->generate();
    qInfo("kill moments from seed %u", m_seed);
}

void KillDuringSavesTest::makeVersions() {
    for (const QChar letter : {QLatin1Char('A'), QLatin1Char('B')}) {
        WriteSettings(m_path + version(SettingsName, letter), settingsVersion(letter));
        QByteArray letterBytes = "{\\rtf1\\ansi ";
        for (int line = 0; line < 3000; ++line)
            letterBytes += QByteArray(20, char(letter.unicode())) + "\\par\r\n";
        m_dir.write(version(LetterName, letter), letterBytes + "}\r\n");

        FormContent form;
        form.templateField = QStringLiteral("sample.rtf");
        QList<QPair<QString, QString>> answers;
        for (int k = 0; k < 60; ++k) {
            const QString name = QStringLiteral("V%1").arg(k);
            const QString value = QString(200, letter);
            form.variables << FormVariable{name, tdf::KindMemoInsert, value, QString()};
            form.steps << FormStep{name, QStringLiteral("Enter ") + name};
            answers << qMakePair(name, value);
        }
        const QString formPath = makeForm(m_dir, version(FormName, letter), form);
        QVERIFY(!formPath.isEmpty());
        makeAnswerFile(m_dir, version(AnswersName, letter), answers);
    }
}

// The fill-in program starts on the form and the answer file, as `scvfill form.tdf --answers
// answers.ans` does: every file under test is one it reads at start.
void KillDuringSavesTest::nextStart() {
    fill::NullFillView view;
    fill::FillController controller(view, m_path);
    QVERIFY(controller.startUp());
    controller.ProcessCommandLine(
        {m_path + FormName, QStringLiteral("--answers"), m_path + AnswersName});
    QVERIFY2(m_ui.boxes.isEmpty(), qPrintable(m_ui.boxTexts().join(QLatin1Char('\n'))));
    controller.CloseDatabases();
}

void KillDuringSavesTest::killedSave_data() {
    QTest::addColumn<QString>("kind");
    for (const QString& name : {SettingsName, AnswersName, LetterName, FormName})
        QTest::newRow(qPrintable(name)) << name;
}

void KillDuringSavesTest::killedSave() {
    QFETCH(QString, kind);
    QRandomGenerator random(m_seed);
    const QByteArray versionA = m_dir.read(version(kind, QLatin1Char('A')));
    const QByteArray versionB = m_dir.read(version(kind, QLatin1Char('B')));
    QVERIFY(versionA != versionB);
    int leftBehind = 0;
    int newVersion = 0;
    for (int run = 0; run < RunsPerKind; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), kind, m_path});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000));
        QThread::usleep(random.bounded(80000)); // up to a few saves
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray now = m_dir.read(kind);
        QVERIFY2(now == versionA || now == versionB,
                 qPrintable(QStringLiteral("run %1: %2 is torn (%3 bytes)")
                                .arg(run)
                                .arg(kind)
                                .arg(now.size())));
        newVersion += now == versionB ? 1 : 0;
        leftBehind += scratchFilesIn(m_path).isEmpty() ? 0 : 1;
        nextStart();
        QVERIFY2(scratchFilesIn(m_path).isEmpty(),
                 qPrintable(scratchFilesIn(m_path).join(QLatin1Char(' '))));
    }
    qInfo("%s: %d kills, %d left a temporary, %d left the other version", qPrintable(kind),
          RunsPerKind, leftBehind, newVersion);
}

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    KillDuringSavesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kill_during_saves.moc"
