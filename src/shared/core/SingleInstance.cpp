#include "shared/core/SingleInstance.h"

namespace scv {

SingleInstance::SingleInstance(const ProgramPaths& paths, const QString& programName)
    : m_lock(lockFileOf(paths.lockDir(), programName)) {
    // Only a lock whose process is gone counts as stale; a long run keeps its lock.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    if (m_lock.tryLock(0))
        return true;
    return m_lock.error() != QLockFile::LockFailedError;
}

QString SingleInstance::lockFile() const {
    return m_lock.fileName();
}

QString SingleInstance::lockFileOf(const QString& lockDir, const QString& programName) {
    return lockDir + programName + QStringLiteral(".lock");
}

} // namespace scv
