#include "shared/core/SingleInstance.h"

namespace scv {

SingleInstance::SingleInstance(const QString& programDir, const QString& programName)
    : m_lock(lockFileOf(programDir, programName)) {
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

QString SingleInstance::lockFileOf(const QString& programDir, const QString& programName) {
    return programDir + programName + QStringLiteral(".lock");
}

} // namespace scv
