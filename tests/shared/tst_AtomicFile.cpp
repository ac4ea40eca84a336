// Files written for the user are replaced only once the new content is whole.
#include "TestDir.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScvError.h"

#include <QDir>
#include <QTest>

using namespace scv;

class AtomicFileTest : public QObject {
    Q_OBJECT

private slots:
    void copyReplacesTheTarget();
    void failedCopyLeavesTheTargetWhole();
    void failedWriteLeavesNoTemporaryFile();
};

void AtomicFileTest::copyReplacesTheTarget() {
    TestDir dir;
    dir.write("source", "new content");
    dir.write("target", "old");
    CopyFileAtomically(dir.filePath("source"), dir.filePath("target"));
    QCOMPARE(dir.read("target"), QByteArray("new content"));
}

void AtomicFileTest::failedCopyLeavesTheTargetWhole() {
    TestDir dir;
    dir.write("target", "old answers");
    try {
        CopyFileAtomically(dir.filePath("missing"), dir.filePath("target"));
        QFAIL("copying a missing file succeeded");
    } catch (const ScvError& error) {
        QVERIFY(error.description().contains("missing"));
    }
    QCOMPARE(dir.read("target"), QByteArray("old answers"));
}

void AtomicFileTest::failedWriteLeavesNoTemporaryFile() {
    TestDir dir;
    QDir(dir.path()).mkdir("folder");
    // A directory stands where the file should go: the write fails and leaves nothing behind.
    QVERIFY_THROWS_EXCEPTION(ScvError, WriteFileAtomically(dir.filePath("folder"), "x"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_AtomicFile.moc"
