// LibreOffice kept for a window's life: the real one serves several requests without a new
// start, listens only on a pipe private to the user, drops what was cancelled and ends with the
// session; a hanging one is ended with its children at the limit; a list of letters goes through
// it with failures told per letter; without the bridge each request runs LibreOffice once,
// together with the requests queued behind it.
#include "BatchTestSupport.h"
#include "FillTestSupport.h"
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeConverter.h"
#include "shared/office/OfficeSession.h"
#include "shared/office/WholePdf.h"
#include "shared/office/WholeZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace scv;

class TestOfficeSession : public QObject {
    Q_OBJECT

private slots:
    void keptLibreOfficeServesRequests();
    void hangingLibreOfficeIsStopped();
    void lettersInBulk();
    void withoutBridgeEachRequestRunsOnce();
};

namespace {

const QString Bridge = QStringLiteral(SCV_APP_DIR "/office-bridge.py");

QString pdfText(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    reader.waitForFinished(60000);
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

QByteArray letter(const QByteArray& text) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " + text +
           "\\par}\r\n";
}

// The processes whose command line names text, as their ids.
QStringList processesNaming(const QString& text) {
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (pid.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) &&
            cmdline.readAll().contains(text.toUtf8()) && !ProcessGone(pid.toUtf8()))
            found << pid;
    }
    return found;
}

// Waits for the answer to id and returns its failure text ("" when written).
QString answerTo(QSignalSpy& spy, quint64 id, int seconds = 240) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        for (const QList<QVariant>& answer : std::as_const(spy))
            if (answer.at(0).toULongLong() == id)
                return answer.at(1).toString();
        spy.wait(200);
    }
    return QStringLiteral("no answer");
}

struct PathSetting {
    explicit PathSetting(const QString& path) : old(qgetenv("PATH")) {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~PathSetting() { qputenv("PATH", old); }
    QByteArray old;
};

} // namespace

void TestOfficeSession::keptLibreOfficeServesRequests() {
    TestDir dir;
    dir.write("one.rtf", letter("Preview number one"));
    dir.write("two.rtf", letter("Preview number two"));
    const QString profile = OfficeConverter::profileBelow(dir.filePath("cache"));
    QStringList office;
    {
        OfficeSession session(dir.filePath("cache"), Bridge);
        QSignalSpy spy(&session, &OfficeSession::converted);

        const quint64 first =
            session.convert(dir.filePath("one.rtf"), dir.filePath("one.pdf"), LetterFormat::Pdf);
        QVERIFY(session.busy());
        QCOMPARE(answerTo(spy, first), QString());
        QVERIFY(pdfText(dir.filePath("one.pdf")).contains("Preview number one"));
        QVERIFY(session.officeRunning());
        QVERIFY(!session.busy());
        office = processesNaming(profile);
        QVERIFY2(!office.isEmpty(), "LibreOffice runs on the user's kept profile");

        // Only this user may connect to LibreOffice's pipe.
        int pipes = 0;
        for (QDirIterator it(QStringLiteral("/tmp"), {QStringLiteral("OSL_PIPE_*scvoffice-*")},
                             QDir::System);
             it.hasNext();) {
            const QFileInfo pipe(it.next());
            ++pipes;
            QVERIFY2(!(pipe.permissions() & (QFile::WriteGroup | QFile::WriteOther)),
                     qPrintable(pipe.filePath()));
        }
        QVERIFY(pipes > 0);

        // The same LibreOffice serves the next requests; a cancelled one is dropped.
        const quint64 dropped = session.convert(dir.filePath("two.rtf"),
                                                dir.filePath("dropped.pdf"), LetterFormat::Pdf);
        session.cancel(dropped);
        const quint64 word =
            session.convert(dir.filePath("two.rtf"), dir.filePath("two.docx"), LetterFormat::Docx);
        QCOMPARE(answerTo(spy, word), QString());
        QVERIFY(IsWholeZip(dir.filePath("two.docx")));
        QVERIFY(!QFile::exists(dir.filePath("dropped.pdf")));
        for (const QList<QVariant>& answer : std::as_const(spy))
            QVERIFY(answer.at(0).toULongLong() != dropped);
        QCOMPARE(processesNaming(profile), office);

        // A failure is the request's own; the session goes on.
        const quint64 missing = session.convert(dir.filePath("absent.rtf"),
                                                dir.filePath("absent.pdf"), LetterFormat::Pdf);
        QVERIFY(answerTo(spy, missing).startsWith("Cannot read " + dir.filePath("absent.rtf")));
        const quint64 noFolder = session.convert(
            dir.filePath("one.rtf"), dir.filePath("no-such-folder/one.pdf"), LetterFormat::Pdf);
        QVERIFY(!answerTo(spy, noFolder).isEmpty());
        const quint64 again =
            session.convert(dir.filePath("two.rtf"), dir.filePath("two.pdf"), LetterFormat::Pdf);
        QCOMPARE(answerTo(spy, again), QString());
        QVERIFY(pdfText(dir.filePath("two.pdf")).contains("Preview number two"));
    }
    // Ended with the session, every process of it.
    QTRY_VERIFY_WITH_TIMEOUT(processesNaming(profile).isEmpty(), 10000);
}

void TestOfficeSession::hangingLibreOfficeIsStopped() {
    TestDir dir;
    QDir(dir.path()).mkdir("hang");
    // Starts a process, and neither it nor the stand-in ever answers or yields to SIGTERM.
    dir.write("hang/soffice", "#!/bin/sh\n"
                              "here=$(dirname \"$0\")\n"
                              "echo run >> \"$here/runs\"\n"
                              "echo $$ > \"$here/child\"\n"
                              "trap '' TERM\n"
                              "sh -c 'trap \"\" TERM; while :; do sleep 1; done' &\n"
                              "echo $! > \"$here/grandchild\"\n"
                              "while :; do sleep 1; done\n");
    QFile(dir.filePath("hang/soffice"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    dir.write("one.rtf", letter("Never shown"));
    const PathSetting path(dir.filePath("hang") + ":/usr/bin:/bin");
    qputenv(OfficeConverter::IdleLimitVariable, "2");

    OfficeSession session(dir.filePath("cache"), Bridge);
    QSignalSpy spy(&session, &OfficeSession::converted);
    const quint64 first =
        session.convert(dir.filePath("one.rtf"), dir.filePath("one.pdf"), LetterFormat::Pdf);
    QCOMPARE(answerTo(spy, first, 30), "LibreOffice did not convert " + dir.filePath("one.rtf") +
                                           " within 2 seconds and was stopped");
    QTRY_VERIFY(ProcessGone(dir.read("hang/child")));
    QTRY_VERIFY(ProcessGone(dir.read("hang/grandchild")));
    QVERIFY(!QFile::exists(dir.filePath("one.pdf")));
    // The next request starts LibreOffice anew. Cancelled while LibreOffice has it, it is
    // never answered, and the request after it waits for the limit, then starts anew again.
    const quint64 second =
        session.convert(dir.filePath("one.rtf"), dir.filePath("one.pdf"), LetterFormat::Pdf);
    QTRY_COMPARE(dir.read("hang/runs"), QByteArray("run\nrun\n"));
    session.cancel(second);
    const quint64 third =
        session.convert(dir.filePath("one.rtf"), dir.filePath("one.pdf"), LetterFormat::Pdf);
    QVERIFY(answerTo(spy, third, 30).startsWith("LibreOffice did not convert"));
    QCOMPARE(dir.read("hang/runs"), QByteArray("run\nrun\nrun\n"));
    for (const QList<QVariant>& answer : std::as_const(spy))
        QVERIFY(answer.at(0).toULongLong() != second);
    qunsetenv(OfficeConverter::IdleLimitVariable);
}

void TestOfficeSession::lettersInBulk() {
    TestDir dir;
    for (const char* name : {"one", "two", "three"})
        dir.write(QString(name) + ".rtf", letter(QByteArray("Bulk letter ") + name));
    QDir(dir.path()).mkpath("in-the-way.pdf");
    const QString profile = OfficeConverter::profileBelow(dir.filePath("cache"));
    OfficeSession session(dir.filePath("cache"), Bridge);
    session.warmUp();
    QTRY_VERIFY_WITH_TIMEOUT(!processesNaming(profile).isEmpty(), 10000);
    // A failing letter in the middle is told as its own; the ones after it are made.
    const QStringList reasons =
        session.convertAll({{dir.filePath("one.rtf"), dir.filePath("one.pdf")},
                            {dir.filePath("absent.rtf"), dir.filePath("absent.pdf")},
                            {dir.filePath("two.rtf"), dir.filePath("in-the-way.pdf")},
                            {dir.filePath("three.rtf"), dir.filePath("three.pdf")}},
                           LetterFormat::Pdf);
    QCOMPARE(reasons.size(), 4);
    QCOMPARE(reasons.at(0), QString());
    QVERIFY2(reasons.at(1).startsWith("Cannot read " + dir.filePath("absent.rtf")),
             qPrintable(reasons.at(1)));
    QVERIFY2(reasons.at(2).startsWith("Cannot write " + dir.filePath("in-the-way.pdf")),
             qPrintable(reasons.at(2)));
    QCOMPARE(reasons.at(3), QString());
    QCOMPARE(pdfText(dir.filePath("one.pdf")), QStringLiteral("Bulk letter one"));
    QCOMPARE(pdfText(dir.filePath("three.pdf")), QStringLiteral("Bulk letter three"));
    QVERIFY(QFileInfo(dir.filePath("in-the-way.pdf")).isDir());
    QVERIFY(session.officeRunning());
    QVERIFY(!session.busy());
}

void TestOfficeSession::withoutBridgeEachRequestRunsOnce() {
    TestDir dir;
    const PathSetting path(MakeFakeOffice(dir));
    dir.write("one.rtf", letter("one"));
    dir.write("cut.rtf", letter("CUTSHORT"));
    OfficeSession session(dir.filePath("cache"), dir.filePath("no-bridge.py"));
    QSignalSpy spy(&session, &OfficeSession::converted);
    const quint64 good =
        session.convert(dir.filePath("one.rtf"), dir.filePath("one.pdf"), LetterFormat::Pdf);
    const quint64 cut =
        session.convert(dir.filePath("cut.rtf"), dir.filePath("cut.pdf"), LetterFormat::Pdf);
    QCOMPARE(answerTo(spy, good, 30), QString());
    QCOMPARE(dir.read("one.pdf"), WholePdf());
    QCOMPARE(answerTo(spy, cut, 30),
             "LibreOffice could not convert " + dir.filePath("cut.rtf") + " to PDF");
    QVERIFY(!QFile::exists(dir.filePath("cut.pdf")));
    // The two were queued together: one run for both. A request after them runs anew.
    QCOMPARE(dir.read("fake-office/runs"), QByteArray("run\n"));
    const QStringList arguments =
        QString::fromUtf8(dir.read("fake-office/soffice.log")).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(arguments.filter(QRegularExpression("\\.rtf$")).size(), 2);
    const quint64 later =
        session.convert(dir.filePath("one.rtf"), dir.filePath("later.pdf"), LetterFormat::Pdf);
    QCOMPARE(answerTo(spy, later, 30), QString());
    QCOMPARE(dir.read("later.pdf"), WholePdf());
    QCOMPARE(dir.read("fake-office/runs"), QByteArray("run\nrun\n"));

    // Without LibreOffice nothing is queued.
    const PathSetting none(MakeEmptyPath(dir));
    OfficeSession without(dir.filePath("cache"), Bridge);
    QVERIFY_THROWS_EXCEPTION(ScvError, without.convert(dir.filePath("one.rtf"),
                                                       dir.filePath("x.pdf"), LetterFormat::Pdf));
    QVERIFY(!without.busy());
}

QTEST_GUILESS_MAIN(TestOfficeSession)
#include "tst_office_session.moc"
