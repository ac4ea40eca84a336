// Every input is a regular file within its limit, a link followed to one: what is there but
// cannot be read as one is refused with a message saying so, before anything waits on it.
#include "TestDir.h"
#include "shared/core/InputFile.h"
#include "shared/core/ScvError.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>
#include <sys/stat.h>

using namespace scv;

// Builds a scratch folder with a five-byte file, a named pipe, a folder, links to the file, to a
// link and to the pipe, and a link to nothing. CheckInputFile and OpenInputFile are run against
// each entry, and against /dev/zero.
class InputFileTest : public QObject {
    Q_OBJECT

private slots:
    void checkAndOpen_data();
    void checkAndOpen();
};

void InputFileTest::checkAndOpen_data() {
    QTest::addColumn<QString>("entry"); // what stands at the path
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("checked");     // 1 there and fine, 0 nothing there, else the error
    QTest::addColumn<QString>("message"); // %1: the path
    const QString notRegular = QStringLiteral("The data file %1 is not a regular file");
    QTest::newRow("regular file") << "file" << NoSizeLimit << 1 << "";
    // The five-byte file passes at limit 5 and fails at 4, so a file exactly at its limit is
    // accepted.
    QTest::newRow("regular file at its limit") << "file" << qint64(5) << 1 << "";
    QTest::newRow("regular file over its limit")
        << "file" << qint64(4) << int(ErrorNumber::Overflow)
        << "The data file %1 is larger than 4 bytes";
    QTest::newRow("link to a regular file") << "link" << NoSizeLimit << 1 << "";
    QTest::newRow("link to a link to a regular file") << "link to link" << NoSizeLimit << 1 << "";
    // A missing entry and a link to a missing target both make CheckInputFile return false rather
    // than throw.
    QTest::newRow("nothing") << "missing" << NoSizeLimit << 0 << "";
    QTest::newRow("link that leads nowhere") << "dangling" << NoSizeLimit << 0 << "";
    QTest::newRow("pipe") << "pipe" << NoSizeLimit << int(ErrorNumber::PathFileAccess)
                          << notRegular;
    QTest::newRow("link to a pipe")
        << "link to pipe" << NoSizeLimit << int(ErrorNumber::PathFileAccess) << notRegular;
    // /dev/zero is given as an absolute path and is used as it is.
    QTest::newRow("endless device")
        << "/dev/zero" << NoSizeLimit << int(ErrorNumber::PathFileAccess) << notRegular;
    QTest::newRow("folder") << "folder" << NoSizeLimit << int(ErrorNumber::PathFileAccess)
                            << notRegular;
}

void InputFileTest::checkAndOpen() {
    QFETCH(QString, entry);
    QFETCH(qint64, limit);
    QFETCH(int, checked);
    QFETCH(QString, message);
    TestDir dir;
    dir.write(QStringLiteral("file"), "12345");
    // mkfifo, from sys/stat.h, makes the named pipe with owner-only read and write, and returns 0
    // on success.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600) ==
            0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("file")), dir.filePath(QStringLiteral("link"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("link")),
                        dir.filePath(QStringLiteral("link to link"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("pipe")),
                        dir.filePath(QStringLiteral("link to pipe"))));
    // The target "gone" is never created, so this link leads nowhere.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                        dir.filePath(QStringLiteral("dangling"))));
    // Entries that start with '/' are used as they are; the others are resolved below the scratch
    // folder.
    const QString path = entry.startsWith(QLatin1Char('/')) ? entry : dir.filePath(entry);
    const QString kind = QStringLiteral("data file");

    // The error is kept in an optional so that both outcomes can be checked after the try.
    std::optional<ScvError> failure;
    bool there = false;
    try {
        there = CheckInputFile(path, kind, limit);
    } catch (const ScvError& error) {
        failure = error;
    }
    // Any checked value above 1 is an ErrorNumber, and the message's %1 is filled with the full
    // path.
    if (checked > 1) {
        QVERIFY(failure);
        QCOMPARE(failure->number(), checked);
        QCOMPARE(failure->description(), message.arg(path));
    } else {
        QVERIFY(!failure);
        QCOMPARE(there, checked == 1);
    }

    // Opening checks the same, and a file opened reads whole.
    QFile file;
    // OpenInputFile must agree with the check. It opens only when checked is 1, and then the file
    // reads back as its five bytes.
    try {
        OpenInputFile(file, path, kind, limit);
        // Reaching this line with checked other than 1 fails the row.
        QCOMPARE(checked, 1);
        QCOMPARE(file.readAll(), QByteArray("12345"));
    } catch (const ScvError& error) {
        QVERIFY(checked != 1);
        // Where the check only reported nothing there, opening throws FileNotFound with the
        // system's ENOENT text.
        if (checked == 0) {
            QCOMPARE(error.number(), int(ErrorNumber::FileNotFound));
            QCOMPARE(error.description(), "Cannot read " + path + ": " + qt_error_string(ENOENT));
        } else {
            QCOMPARE(error.number(), checked);
            QCOMPARE(error.description(), message.arg(path));
        }
        // A refused file must be left closed.
        QVERIFY(!file.isOpen());
    }
}

QTEST_GUILESS_MAIN(InputFileTest)
#include "tst_InputFile.moc"
