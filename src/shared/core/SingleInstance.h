#pragma once

#include <QLockFile>
#include <QString>

namespace scv {

// The single-instance check: a lock file per program in the program directory, held while
// the program runs. The lock of a crashed run is taken over.
class SingleInstance {
public:
    SingleInstance(const QString& programDir, const QString& programName);

    // False when another running instance holds the lock. A directory where no lock can be
    // made (read-only) does not stop the program.
    bool acquire();
    // The lock file's path; a file the program holds open while it runs.
    QString lockFile() const;
    // The lock file of programName in programDir, whether it runs or not.
    static QString lockFileOf(const QString& programDir, const QString& programName);

private:
    QLockFile m_lock;
};

} // namespace scv
