#include "fill/core/SaveTarget.h"

#include "shared/core/ScvError.h"

#include <filesystem>
#include <system_error>

namespace scv::fill {

bool SaveTarget::sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Compares the files themselves (device and file number), not their names.
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                                  std::filesystem::path(b.toStdU16String()), error);
    return !error && same;
}

void SaveTarget::check(const QString& target, const QList<OpenFile>& openFiles) {
    for (const OpenFile& open : openFiles) {
        if (sameFile(target, open.path))
            throw ScvError(ErrorNumber::PermissionDenied,
                           QStringLiteral("The answers cannot be saved over ") + target +
                               QStringLiteral(": the program has this file open as ") + open.role +
                               QStringLiteral("."));
    }
}

QList<SaveTarget::OpenFile> SaveTarget::databaseFiles(const QString& path, const QString& role) {
    QList<OpenFile> files{{path, role}};
    for (const char* side : {"-journal", "-wal", "-shm"})
        files << OpenFile{path + QLatin1String(side), QStringLiteral("a journal of ") + role};
    return files;
}

} // namespace scv::fill
