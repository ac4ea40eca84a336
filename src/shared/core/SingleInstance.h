#pragma once

#include "shared/core/ProgramPaths.h"

#include <QLockFile>
#include <QString>

namespace scv {

// The single-instance check: a lock file per program in the user's lock folder (the program
// directory when that is used flat), held while the program runs, so the rule holds for each
// user. The lock of a crashed run is taken over.
class SingleInstance {
public:
    SingleInstance(const ProgramPaths& paths, const QString& programName);

    // False when another running instance holds the lock. A directory where no lock can be
    // made (read-only) does not stop the program.
    bool acquire();
    // The lock file's path; a file the program holds open while it runs.
    QString lockFile() const;

private:
    QLockFile m_lock;
};

} // namespace scv
