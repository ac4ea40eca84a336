#pragma once

#include <QtGlobal>
#include <sys/resource.h>
#include <sys/types.h>

// Makes every write of this process beyond `bytes` into any file fail (EFBIG) for the
// lifetime of the object, as a full disk would, with SIGXFSZ ignored; root is bound by it
// too, unlike by file permissions. The previous limit and signal handling come back after.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // For a child process before it starts its program (QProcess::setChildProcessModifier):
    // the same limit, for good.
    static void applyInChild(qint64 bytes);
    // For a child process: the first write past `bytes` kills it (SIGXFSZ, no core file), as
    // a program killed in the middle of a save.
    static void killInChildPast(qint64 bytes);

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// The id of a process that has ended (a child that exited and was reaped).
pid_t DeadProcessId();
