// Files written for the user are replaced only once the new content is whole.
#include "FileSizeLimit.h"
#include "TestDir.h"
#include "shared/core/AtomicFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace scv;

namespace {

// Lists every entry, hidden ones included, because temporaries begin with a dot. The list is
// sorted by name so it can be compared with sorted literal lists.
QStringList entries(const TestDir& dir) {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// This test process is alive, so a temporary carrying this id must survive the cleanup of stale
// ones.
QString ownPid() {
    return QString::number(QCoreApplication::applicationPid());
}

// Keeps the set-user-id, set-group-id and sticky bits as well as the permissions (07777). If stat
// fails it returns mode_t(-1), which equals no mode under test.
mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return mode_t(-1);
    return info.st_mode & 07777;
}

// The three ways a file is replaced in modeBitsKept. The value travels through the data table as
// an int.
enum class Writer { Write, Copy, Group };

} // namespace

// Each slot sets up its files in a fresh TestDir, so no test sees another's leftovers.
class AtomicFileTest : public QObject {
    Q_OBJECT

private slots:
    void copyReplacesTheTarget();
    void failedCopyLeavesTheTargetWhole();
    void failedWriteLeavesNoTemporaryFile();
    void failedWriteLeavesOldFileWhole_data();
    void failedWriteLeavesOldFileWhole();
    void fullDiskLeavesOldFileWhole();
    void writeFailureNamesTheReason_data();
    void writeFailureNamesTheReason();
    void staleTemporaries_data();
    void staleTemporaries();
    void linkAndPermissionsKept();
    void refusedLinks_data();
    void refusedLinks();
    void linkPlantedBeforeCommitIsRefused();
    void modeBitsKept_data();
    void modeBitsKept();
    void killedWriteLeftOverRemovedByTheNext();
    void groupFailedFileLeavesOldFileWhole_data();
    void groupFailedFileLeavesOldFileWhole();
    void groupNotCommittedLeavesEveryOldFile();
    void groupStaleTemporaries_data();
    void groupStaleTemporaries();
    void groupReplacesManyFilesEachOnItsOwn();
    void groupWithOnePlaceTwiceKeepsTheLast();
};

void AtomicFileTest::copyReplacesTheTarget() {
    TestDir dir;
    dir.write("source", "new content");
    dir.write("target", "old");
    CopyFileAtomically(dir.filePath("source"), dir.filePath("target"));
    QCOMPARE(dir.read("target"), QByteArray("new content"));
    // No temporary is left beside the two files after a successful copy.
    QCOMPARE(entries(dir), (QStringList{"source", "target"}));
}

void AtomicFileTest::failedCopyLeavesTheTargetWhole() {
    TestDir dir;
    dir.write("target", "old answers");
    try {
        CopyFileAtomically(dir.filePath("missing"), dir.filePath("target"));
        QFAIL("copying a missing file succeeded");
    } catch (const ScvError& error) {
        // The reason must name the missing source, not only say that the copy failed.
        QVERIFY(error.description().contains("missing"));
    }
    QCOMPARE(dir.read("target"), QByteArray("old answers"));
}

void AtomicFileTest::failedWriteLeavesNoTemporaryFile() {
    TestDir dir;
    QDir(dir.path()).mkdir("folder");
    // A directory stands where the file should go: the write fails and leaves nothing behind.
    QVERIFY_THROWS_EXCEPTION(ScvError, WriteFileAtomically(dir.filePath("folder"), "x"));
    // Only the directory remains: the temporary made for the failed write is removed again.
    QCOMPARE(entries(dir), QStringList{"folder"});
}

void AtomicFileTest::failedWriteLeavesOldFileWhole_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("size");  // bytes of the new content
    QTest::addColumn<int>("limit"); // bytes a file may grow to
    // A small file fits a write buffer: its failure shows only when the buffer is flushed.
    QTest::newRow("small write") << false << 200 << 64;
    // Far past the limit, so the failure comes during the write itself rather than at the final
    // flush.
    QTest::newRow("large write") << false << 300000 << 4096;
    QTest::newRow("copy") << true << 300000 << 4096;
    // The boundary case: 65 bytes against a 64-byte limit.
    QTest::newRow("write of exactly one byte too many") << false << 65 << 64;
}

void AtomicFileTest::failedWriteLeavesOldFileWhole() {
    QFETCH(bool, copy);
    QFETCH(int, size);
    QFETCH(int, limit);
    TestDir dir;
    const QByteArray content(size, 'n');
    dir.write("source", content);
    dir.write("target", "old content");
    // The error is stored and checked after the block, so the FileSizeLimit is destroyed before
    // the files are read back.
    std::optional<ScvError> failure;
    {
        FileSizeLimit full(limit);
        try {
            if (copy)
                CopyFileAtomically(dir.filePath("source"), dir.filePath("target"));
            else
                WriteFileAtomically(dir.filePath("target"), content);
        } catch (const ScvError& error) {
            failure = error;
        }
    }
    QVERIFY2(failure, "a write that could not be completed was reported as done");
    // Running past the size limit (EFBIG) counts as a path or file access error, not as a full
    // disk.
    QCOMPARE(failure->number(), int(ErrorNumber::PathFileAccess));
    QCOMPARE(failure->description(),
             "Cannot write " + dir.filePath("target") + ": " + qt_error_string(EFBIG));
    QCOMPARE(dir.read("target"), QByteArray("old content"));
    QCOMPARE(entries(dir), (QStringList{"source", "target"}));
}

void AtomicFileTest::fullDiskLeavesOldFileWhole() {
    TestDir dir;
    QDir(dir.path()).mkdir("disk");
    const QString disk = dir.filePath("disk");
    // Mounting a 64 KiB tmpfs needs privileges; without them the test is skipped rather than
    // failed.
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a small file system cannot be mounted here; the file-size limit tests cover this");
    // The destructor unmounts the disk on every way out of the test, including a QFAIL or a failed
    // QCOMPARE returning early.
    struct Unmount {
        QString path;
        ~Unmount() { ::umount(QFile::encodeName(path).constData()); }
    } unmount{disk};
    QFile old(disk + "/letter.rtf");
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write("old letter"), 10);
    old.close();

    try {
        // 200000 bytes cannot fit on a 64 KiB file system, so the write runs out of space (ENOSPC)
        // partway.
        WriteFileAtomically(disk + "/letter.rtf", QByteArray(200000, 'x'));
        QFAIL("a write onto a full disk was reported as done");
    } catch (const ScvError& error) {
        QCOMPARE(error.number(), int(ErrorNumber::DiskFull));
        QCOMPARE(error.description(),
                 "Cannot write " + disk + "/letter.rtf: No space left on device");
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old letter"));
    // The small disk holds only the old file, so the partial temporary was removed.
    QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"letter.rtf"});
}

void AtomicFileTest::writeFailureNamesTheReason_data() {
    // The other rows pass an errno straight to WriteFailure instead of making a device fail.
    QTest::addColumn<int>("systemError"); // 0: a real write onto /dev/full
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("reason");
    QTest::newRow("device with no space")
        << 0 << int(ErrorNumber::DiskFull) << "No space left on device";
    QTest::newRow("no space") << int(ENOSPC) << int(ErrorNumber::DiskFull)
                              << "No space left on device";
    QTest::newRow("quota") << int(EDQUOT) << int(ErrorNumber::DiskFull) << "Disk quota exceeded";
    // Unlike ENOSPC and EDQUOT, an I/O error is not reported as a full disk.
    QTest::newRow("input/output") << int(EIO) << int(ErrorNumber::PathFileAccess)
                                  << "Input/output error";
}

void AtomicFileTest::writeFailureNamesTheReason() {
    QFETCH(int, systemError);
    QFETCH(int, number);
    QFETCH(QString, reason);
    std::optional<ScvError> error;
    if (systemError == 0) {
        QFile full("/dev/full");
        // Unbuffered makes write() reach /dev/full at once, so it returns -1 here instead of
        // failing later at flush.
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(full.write("x"), -1);
        // This overload takes its reason from the QFile whose write just failed.
        error = WriteFailure("/x/letter.rtf", full);
    } else {
        error = WriteFailure("/x/letter.rtf", systemError);
    }
    QCOMPARE(error->number(), number);
    QCOMPARE(error->description(), "Cannot write /x/letter.rtf: " + reason);
    // Every tested errno must be turned into readable text, never a generic unknown error.
    QVERIFY(!plainErrorMessage(*error).contains("Unknown error"));
}

void AtomicFileTest::staleTemporaries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    // An id taken from DeadProcessId makes a temporary look left behind by a process that no
    // longer runs.
    const QString dead = QString::number(DeadProcessId());
    // Only the exact pattern is removed: a dot, the target's name, ".scvtmp-", the id of a dead
    // process and six characters. Every other row changes one part of that pattern and must be
    // kept.
    QTest::newRow("of a process that is gone") << ".answers.ans.scvtmp-" + dead + "-Ab12Cd" << true;
    QTest::newRow("of a process still running")
        << ".answers.ans.scvtmp-" + ownPid() + "-Ab12Cd" << false;
    QTest::newRow("of another file") << ".other.ans.scvtmp-" + dead + "-Ab12Cd" << false;
    // A user's own file that only looks similar must never be deleted.
    QTest::newRow("the user's look-alike") << "answers.ans.Ab12Cd" << false;
    QTest::newRow("no process id") << ".answers.ans.scvtmp-x" + dead + "-Ab12Cd" << false;
    QTest::newRow("longer random part") << ".answers.ans.scvtmp-" + dead + "-Ab12Cde" << false;
    QTest::newRow("something appended") << ".answers.ans.scvtmp-" + dead + "-Ab12Cd.txt" << false;
    QTest::newRow("the name in other letter case")
        << ".Answers.ans.scvtmp-" + dead + "-Ab12Cd" << false;
    QTest::newRow("the marker in other letter case")
        << ".answers.ans.SCVTMP-" + dead + "-Ab12Cd" << false;
}

void AtomicFileTest::staleTemporaries() {
    QFETCH(QString, name);
    QFETCH(bool, removed);
    TestDir dir;
    dir.write(name, "a whole copy left by a killed save");
    dir.write("answers.ans", "old");
    WriteFileAtomically(dir.filePath("answers.ans"), "new");
    QCOMPARE(dir.read("answers.ans"), QByteArray("new"));
    QCOMPARE(QFile::exists(dir.filePath(name)), !removed);

    // A folder of that name is never ours to remove.
    if (removed) {
        // Same name as a removable temporary, but as a directory: the next write must leave it
        // standing.
        QVERIFY(QDir(dir.path()).mkdir(name));
        WriteFileAtomically(dir.filePath("answers.ans"), "newer");
        QVERIFY(QFileInfo(dir.filePath(name)).isDir());
    }
}

void AtomicFileTest::linkAndPermissionsKept() {
    TestDir dir;
    dir.write("real.txt", "old");
    QVERIFY(QFile::setPermissions(dir.filePath("real.txt"), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ReadGroup));
    QVERIFY(QFile::link(dir.filePath("real.txt"), dir.filePath("link.txt")));
    WriteFileAtomically(dir.filePath("link.txt"), "new");
    // The write goes through the link: the link stays a link and the file it points to gets the
    // new content.
    QVERIFY(QFileInfo(dir.filePath("link.txt")).isSymLink());
    QCOMPARE(dir.read("real.txt"), QByteArray("new"));
    // The user bits in Qt's permission set depend on who runs the test, so they are masked out.
    // Only the owner and group bits set above are compared.
    const QFileDevice::Permissions user =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    QCOMPARE(QFile::permissions(dir.filePath("real.txt")) & ~user,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

void AtomicFileTest::refusedLinks_data() {
    QTest::addColumn<QString>("kind"); // what is at the place: "link", "dangling link", "fifo",
                                       // "file", "nothing"
    QTest::addColumn<bool>("group");   // written through a group (else copied)
    QTest::addColumn<QString>("refusal");
    // Each kind of place is tested twice, once through a group and once through a copy, both with
    // LinkPolicy::Refuse.
    for (const bool group : {false, true}) {
        const char* how = group ? "group: " : "copy: ";
        QTest::addRow("%sa link", how) << "link" << group << "it is a symbolic link";
        QTest::addRow("%sa dangling link", how)
            << "dangling link" << group << "it is a symbolic link";
        QTest::addRow("%sa FIFO", how) << "fifo" << group << "it is not a regular file";
        // An empty refusal means that the write must succeed.
        QTest::addRow("%sa regular file", how) << "file" << group << "";
        QTest::addRow("%snothing", how) << "nothing" << group << "";
    }
}

void AtomicFileTest::refusedLinks() {
    QFETCH(QString, kind);
    QFETCH(bool, group);
    QFETCH(QString, refusal);
    TestDir dir;
    dir.write("victim", "not to be touched");
    dir.write("source", "new");
    const QString place = dir.filePath("letter.rtf");
    // Builds the kind of thing named in the row at the place. For "nothing", the place is left
    // absent.
    if (kind == "link")
        QVERIFY(QFile::link(dir.filePath("victim"), place));
    else if (kind == "dangling link")
        QVERIFY(QFile::link(dir.filePath("nowhere"), place));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
    else if (kind == "file")
        dir.write("letter.rtf", "old");
    // Taken after the setup so that a refused write can be checked to leave the directory exactly
    // as it found it.
    const QStringList before = entries(dir);

    std::optional<ScvError> error;
    try {
        if (group) {
            AtomicWriteGroup letters(LinkPolicy::Refuse);
            letters.add(place, "new");
            // Inside the try: a group refusal that comes back in commit's list instead of being
            // thrown fails the test here.
            QVERIFY(letters.commit().isEmpty());
        } else {
            CopyFileAtomically(dir.filePath("source"), place, LinkPolicy::Refuse);
        }
    } catch (const ScvError& e) {
        error = e;
    }
    // The victim is untouched in every row, and the dangling link's target is never created
    // through it.
    QCOMPARE(dir.read("victim"), QByteArray("not to be touched"));
    QVERIFY(!QFileInfo::exists(dir.filePath("nowhere")));
    if (refusal.isEmpty()) {
        // The error text is used as the failure message so that an unexpected refusal shows its
        // reason.
        QVERIFY2(!error, error ? qPrintable(error->description()) : "");
        QCOMPARE(dir.read("letter.rtf"), QByteArray("new"));
        QVERIFY(!QFileInfo(place).isSymLink());
        return;
    }
    QVERIFY(error);
    QCOMPARE(error->description(), "Cannot write " + place + ": " + refusal);
    // Left as it was, with no temporary beside it.
    QCOMPARE(entries(dir), before);
    // For both link kinds, the link itself is left in place and is not replaced by a file.
    if (kind.endsWith("link"))
        QVERIFY(QFileInfo(place).isSymLink());
}

void AtomicFileTest::linkPlantedBeforeCommitIsRefused() {
    // Planted between the write of the temporary and its rename into place.
    TestDir dir;
    dir.write("victim", "not to be touched");
    AtomicWriteGroup letters(LinkPolicy::Refuse);
    letters.add(dir.filePath("a.rtf"), "new a");
    letters.add(dir.filePath("b.rtf"), "new b");
    // The link appears after add has already written a.rtf's temporary, so the refusal must happen
    // at commit time.
    QVERIFY(QFile::link(dir.filePath("victim"), dir.filePath("a.rtf")));
    // commit reports refusals as a list of failures instead of throwing, so b.rtf is still put in
    // place.
    const QList<AtomicWriteGroup::Failure> failures = letters.commit();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.at(0).path, dir.filePath("a.rtf"));
    QCOMPARE(failures.at(0).error.description(),
             "Cannot write " + dir.filePath("a.rtf") + ": it is a symbolic link");
    QVERIFY(QFileInfo(dir.filePath("a.rtf")).isSymLink());
    QCOMPARE(dir.read("victim"), QByteArray("not to be touched"));
    QCOMPARE(dir.read("b.rtf"), QByteArray("new b"));
    // The temporary prepared for a.rtf is removed as well.
    QCOMPARE(entries(dir), (QStringList{"a.rtf", "b.rtf", "victim"}));
}

void AtomicFileTest::modeBitsKept_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("writer");
    const struct {
        const char* name;
        mode_t mode;
    } modes[] = {{"0444 read-only", 0444},
                 {"0400", 0400},
                 {"0600", 0600},
                 {"0640", 0640},
                 {"0644", 0644},
                 {"0664 group writes", 0664},
                 {"0666", 0666},
                 {"0604", 0604},
                 {"0700", 0700},
                 {"0755", 0755},
                 {"0777", 0777},
                 {"0000", 0000},
                 {"2755 set-group-id", 02755},
                 {"1644 sticky", 01644}};
    const struct {
        const char* name;
        Writer writer;
    } writers[] = {{"write", Writer::Write}, {"copy", Writer::Copy}, {"group", Writer::Group}};
    // 14 modes times 3 writers gives 42 rows.
    for (const auto& m : modes)
        for (const auto& w : writers)
            QTest::addRow("%s, %s", m.name, w.name) << int(m.mode) << int(w.writer);
}

void AtomicFileTest::modeBitsKept() {
    QFETCH(int, mode);
    QFETCH(int, writer);
    TestDir dir;
    dir.write("source", "new content");
    dir.write("target", "old content");
    // Set with chmod, because the special bits (set-group-id, sticky) have no QFileDevice flag.
    QCOMPARE(::chmod(QFile::encodeName(dir.filePath("target")).constData(), mode_t(mode)), 0);
    // A creation mask narrower than the mode must not narrow it.
    const mode_t previousMask = ::umask(077);
    // Restores the caller's creation mask on every return, including early returns from a failed
    // check.
    struct RestoreMask {
        mode_t mask;
        ~RestoreMask() { ::umask(mask); }
    } restoreMask{previousMask};
    const auto write = [&](const QByteArray& content) {
        switch (Writer(writer)) {
        case Writer::Write:
            WriteFileAtomically(dir.filePath("target"), content);
            break;
        case Writer::Copy: // of the source as it stands
            CopyFileAtomically(dir.filePath("source"), dir.filePath("target"));
            break;
        case Writer::Group: {
            AtomicWriteGroup group;
            group.add(dir.filePath("target"), content);
            const QList<AtomicWriteGroup::Failure> failures = group.commit();
            // A group returns failures instead of throwing, so the first one is thrown to match
            // the other two writers.
            if (!failures.isEmpty())
                throw failures.first().error;
            break;
        }
        }
    };
    // Only root writes a file its owner may not write.
    if (::geteuid() != 0 && !(mode & S_IWUSR)) {
        // For example, with 0444 and no root, every writer throws, and both the old content and
        // the mode stay as they were.
        QVERIFY_THROWS_EXCEPTION(ScvError, write("new content"));
        QCOMPARE(dir.read("target"), QByteArray("old content"));
        QCOMPARE(modeOf(dir.filePath("target")), mode_t(mode));
        return;
    }
    write("new content");
    QCOMPARE(dir.read("target"), QByteArray("new content"));
    // The modes are compared as octal text, so a mismatch reads as, for example, 2755 against 755.
    QCOMPARE(QString::number(modeOf(dir.filePath("target")), 8), QString::number(mode, 8));

    // A failed write leaves the old file whole, its mode as well.
    const QByteArray tooLarge(300000, 'n');
    // The source is replaced too, so that the Copy writer also meets the size limit.
    dir.write("source", tooLarge);
    std::optional<ScvError> failure;
    {
        // 64 bytes are far below the 300000-byte content, so every writer must fail.
        FileSizeLimit full(64);
        try {
            write(tooLarge);
        } catch (const ScvError& error) {
            failure = error;
        }
    }
    QVERIFY2(failure, "a write that could not be completed was reported as done");
    QCOMPARE(dir.read("target"), QByteArray("new content"));
    QCOMPARE(QString::number(modeOf(dir.filePath("target")), 8), QString::number(mode, 8));
    // None of the writers leaves a temporary behind.
    QCOMPARE(entries(dir), (QStringList{"source", "target"}));
}

void AtomicFileTest::killedWriteLeftOverRemovedByTheNext() {
    TestDir dir;
    dir.write("answers.ans", "old answers");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child is killed by SIGXFSZ once a file passes 4096 bytes, so its temporary is left
        // half written, as after a crash.
        FileSizeLimit::killInChildPast(4096);
        try {
            WriteFileAtomically(dir.filePath("answers.ans"), QByteArray(100000, 'n'));
        } catch (...) {
        }
        // _exit skips the cleanup of the test framework copied into the child. The child is
        // expected to die before reaching this line.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGXFSZ);
    const QStringList left = entries(dir);
    // The old file and the half-written temporary; the temporary sorts first because of its
    // leading dot.
    QCOMPARE(left.size(), 2);
    // The temporary's name carries the id of the killed child, which has since been reaped by
    // waitpid.
    QCOMPARE(ScratchFileOwner(left[0], "answers.ans"), qint64(child));
    QCOMPARE(dir.read("answers.ans"), QByteArray("old answers"));

    // That id now belongs to no running process, so this write removes the leftover.
    WriteFileAtomically(dir.filePath("answers.ans"), "new answers");
    QCOMPARE(entries(dir), QStringList{"answers.ans"});
    QCOMPARE(dir.read("answers.ans"), QByteArray("new answers"));
}

void AtomicFileTest::groupFailedFileLeavesOldFileWhole_data() {
    QTest::addColumn<int>("failing"); // which of three files is too large; -1 none
    QTest::newRow("none fails") << -1;
    QTest::newRow("the first fails") << 0;
    QTest::newRow("the middle one fails") << 1;
    QTest::newRow("the last fails") << 2;
}

void AtomicFileTest::groupFailedFileLeavesOldFileWhole() {
    QFETCH(int, failing);
    TestDir dir;
    for (int k = 0; k < 3; ++k)
        dir.write(QStringLiteral("letter%1.rtf").arg(k), "old letter");
    QList<AtomicWriteGroup::Failure> failures;
    QStringList refused;
    {
        AtomicWriteGroup group;
        FileSizeLimit full(4096);
        for (int k = 0; k < 3; ++k) {
            // Only the chosen file is larger than the 4096-byte limit.
            const QByteArray content = k == failing ? QByteArray(300000, 'n') : "new letter";
            try {
                // add writes each temporary at once, so the too-large file is refused here by a
                // throw and never joins the group.
                group.add(dir.filePath(QStringLiteral("letter%1.rtf").arg(k)), content);
            } catch (const ScvError& error) {
                refused << error.description();
            }
        }
        // A refused file is not pending, so one failure leaves two files to commit.
        QCOMPARE(group.pending(), failing < 0 ? 3 : 2);
        failures = group.commit();
        // commit empties the group, whatever happened to each file.
        QCOMPARE(group.pending(), 0);
    }
    // The refused file never reached commit, so commit itself reports nothing.
    QVERIFY(failures.isEmpty());
    if (failing >= 0)
        QCOMPARE(refused, QStringList{"Cannot write " +
                                      dir.filePath(QStringLiteral("letter%1.rtf").arg(failing)) +
                                      ": " + qt_error_string(EFBIG)});
    else
        QVERIFY(refused.isEmpty());
    for (int k = 0; k < 3; ++k)
        QCOMPARE(dir.read(QStringLiteral("letter%1.rtf").arg(k)),
                 QByteArray(k == failing ? "old letter" : "new letter"));
    QCOMPARE(entries(dir), (QStringList{"letter0.rtf", "letter1.rtf", "letter2.rtf"}));
}

// A group dropped without commit removes its temporaries and leaves every old file as it was.
void AtomicFileTest::groupNotCommittedLeavesEveryOldFile() {
    TestDir dir;
    dir.write("a.rtf", "old a");
    {
        AtomicWriteGroup group;
        group.add(dir.filePath("a.rtf"), "new a");
        group.add(dir.filePath("b.rtf"), "new b");
        // Written, not yet in place.
        QCOMPARE(dir.read("a.rtf"), QByteArray("old a"));
        QVERIFY(!QFile::exists(dir.filePath("b.rtf")));
    }
    QCOMPARE(dir.read("a.rtf"), QByteArray("old a"));
    QCOMPARE(entries(dir), QStringList{"a.rtf"});
}

void AtomicFileTest::groupStaleTemporaries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    const QString dead = QString::number(DeadProcessId());
    QTest::newRow("of a process that is gone") << ".a.rtf.scvtmp-" + dead + "-Ab12Cd" << true;
    // Unlike a single write, a group removes stale temporaries of any file in the directory, not
    // only of the files it writes.
    QTest::newRow("of another file, process gone") << ".z.rtf.scvtmp-" + dead + "-Ab12Cd" << true;
    QTest::newRow("a name holding the marker itself")
        << ".x.scvtmp-1-Ab12Cd.scvtmp-" + dead + "-Ab12Cd" << true;
    QTest::newRow("of a process still running") << ".z.rtf.scvtmp-" + ownPid() + "-Ab12Cd" << false;
    // Without the leading dot it is the user's file and stays.
    QTest::newRow("the user's look-alike") << "z.rtf.scvtmp-" + dead + "-Ab12Cd" << false;
    QTest::newRow("no process id") << ".z.rtf.scvtmp-x" + dead + "-Ab12Cd" << false;
    QTest::newRow("something appended") << ".z.rtf.scvtmp-" + dead + "-Ab12Cd.txt" << false;
    QTest::newRow("the marker in other letter case")
        << ".z.rtf.SCVTMP-" + dead + "-Ab12Cd" << false;
}

void AtomicFileTest::groupStaleTemporaries() {
    QFETCH(QString, name);
    QFETCH(bool, removed);
    TestDir dir;
    dir.write(name, "left by a killed run");
    AtomicWriteGroup group;
    group.add(dir.filePath("a.rtf"), "new");
    QVERIFY(group.commit().isEmpty());
    QCOMPARE(dir.read("a.rtf"), QByteArray("new"));
    QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
}

void AtomicFileTest::groupReplacesManyFilesEachOnItsOwn() {
    // More files than are put in place at once: every one replaced, over an earlier file or
    // where none was, and only the refused ones reported, in the order they were added.
    TestDir dir;
    dir.write("victim", "not to be touched");
    QStringList expected{"victim"};
    QStringList refused;
    AtomicWriteGroup letters(LinkPolicy::Refuse);
    // Files with even k have an old version; files with odd k are new.
    for (int k = 0; k < 40; ++k) {
        const QString name = QStringLiteral("letter%1.rtf").arg(k, 2, 10, QLatin1Char('0'));
        if (k % 2 == 0)
            dir.write(name, "old " + name.toUtf8());
        letters.add(dir.filePath(name), "new " + name.toUtf8());
        expected << name;
        // k % 13 == 5 holds for k = 5, 18 and 31, so three files are refused.
        if (k % 13 == 5) {
            // For k = 18 the old file is removed first, so that the link can take its place.
            QFile::remove(dir.filePath(name));
            QVERIFY(QFile::link(dir.filePath("victim"), dir.filePath(name)));
            refused << dir.filePath(name);
        }
    }
    const QList<AtomicWriteGroup::Failure> failures = letters.commit();
    QStringList failed;
    for (const AtomicWriteGroup::Failure& failure : failures)
        failed << failure.path;
    // Only the three linked places fail, in the order they were added.
    QCOMPARE(failed, refused);
    for (int k = 0; k < 40; ++k) {
        const QString name = QStringLiteral("letter%1.rtf").arg(k, 2, 10, QLatin1Char('0'));
        if (refused.contains(dir.filePath(name)))
            QVERIFY(QFileInfo(dir.filePath(name)).isSymLink());
        else
            QCOMPARE(dir.read(name), "new " + name.toUtf8());
    }
    QCOMPARE(dir.read("victim"), QByteArray("not to be touched"));
    expected.sort();
    // Forty letters plus the victim: 41 entries and no temporaries.
    QCOMPARE(entries(dir), expected);
}

void AtomicFileTest::groupWithOnePlaceTwiceKeepsTheLast() {
    TestDir dir;
    dir.write("a.rtf", "old a");
    AtomicWriteGroup group;
    // Twenty other files come first, so a.rtf's two entries are not next to each other in the
    // group.
    for (int k = 0; k < 20; ++k)
        group.add(dir.filePath(QStringLiteral("b%1.rtf").arg(k)), "b");
    group.add(dir.filePath("a.rtf"), "first");
    group.add(dir.filePath("a.rtf"), "second");
    QVERIFY(group.commit().isEmpty());
    QCOMPARE(dir.read("a.rtf"), QByteArray("second"));
    // 20 b files plus a.rtf: adding the same place a second time leaves one file, holding the
    // content added last.
    QCOMPARE(entries(dir).size(), 21);
}

// A core application without a GUI is enough for these tests and supplies applicationPid.
QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_AtomicFile.moc"
