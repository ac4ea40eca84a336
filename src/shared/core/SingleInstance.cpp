#include "shared/core/SingleInstance.h"

namespace scv {

SingleInstance::SingleInstance(const ProgramPaths& paths, const QString& programName)
    : m_lock(paths.lockDir() + programName + QStringLiteral(".lock")) {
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

} // namespace scv
