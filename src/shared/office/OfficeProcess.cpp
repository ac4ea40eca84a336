#include "shared/office/OfficeProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace scv {

void RunInOwnSession(QProcess& process) {
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] { ::setsid(); });
#else
    Q_UNUSED(process);
#endif
}

void SignalProcessGroup(qint64 group, bool force) {
#ifdef Q_OS_UNIX
    // The group outlives its first process while any other of it runs, and its number is not
    // given to a new process meanwhile.
    if (group > 0)
        ::kill(-pid_t(group), force ? SIGKILL : SIGTERM);
#else
    Q_UNUSED(group);
    Q_UNUSED(force);
#endif
}

std::unique_ptr<QLockFile> LockKeptProfile(const QString& profileDir) {
    if (profileDir.isEmpty() || !QDir().mkpath(QFileInfo(profileDir).path()))
        return nullptr;
    auto lock = std::make_unique<QLockFile>(profileDir + QStringLiteral(".lock"));
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QString LastOutputLine(const QByteArray& output) {
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return lines.isEmpty() ? QString() : QString::fromLocal8Bit(lines.constLast()).trimmed();
}

} // namespace scv
