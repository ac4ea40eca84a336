/*
 * Lowers the soft file-size limit (RLIMIT_FSIZE) of this process, or of a forked child before it
 * runs its program, so that writes past a given size fail or kill. The constructor saves the
 * previous limit and SIGXFSZ handler, and the destructor puts both back. DeadProcessId forks a
 * child that exits at once and reaps it before returning its id.
 */
#include "FileSizeLimit.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    // SIGXFSZ is ignored before the limit drops; otherwise its default action would end the test
    // process at the first write past the limit, where it should fail with EFBIG.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_previous) != 0)
        qFatal("getrlimit failed");
    rlimit limit = m_previous;
    // Only the soft limit changes and the hard one stays as it was, so the destructor can raise
    // the limit back.
    limit.rlim_cur = rlim_t(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        qFatal("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

void FileSizeLimit::applyInChild(qint64 bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

void FileSizeLimit::killInChildPast(qint64 bytes) {
    std::signal(SIGXFSZ, SIG_DFL);
    // A write past the limit ends the child by signal, and this keeps that death from leaving a
    // core file.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

pid_t DeadProcessId() {
    const pid_t child = fork();
    // _exit leaves the forked copy without running atexit handlers or Qt's cleanup.
    if (child == 0)
        _exit(0);
    if (child < 0)
        qFatal("fork failed");
    waitpid(child, nullptr, 0);
    return child;
}
