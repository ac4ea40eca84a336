/*
 * Tells whether a save target would land on a file that is already open, and refuses it with a
 * worded error. A match is either the same file on disk or, for a target that may not exist yet,
 * the same name in the same folder. databaseFiles lists a database together with its journal, WAL
 * and shared-memory side files, so writing over any of those is refused too.
 */
#include "shared/core/SaveTarget.h"

#include "shared/core/ScvError.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace scv {

namespace {

// The same name in the same folder, for a file that may not exist: a save would create it.
bool sameName(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.fileName() == second.fileName() &&
           SaveTarget::sameFile(first.absolutePath(), second.absolutePath());
}

} // namespace

bool SaveTarget::sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Compares the files themselves (device and file number), not their names.
    std::error_code error;
    // When either path cannot be resolved, for example because it does not exist, equivalent sets
    // error and the result is false, so a missing file never matches here.
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                                  std::filesystem::path(b.toStdU16String()), error);
    return !error && same;
}

std::optional<SaveTarget::OpenFile> SaveTarget::find(const QString& target,
                                                     const QList<OpenFile>& files) {
    if (target.isEmpty())
        return std::nullopt;
    for (const OpenFile& file : files) {
        if (sameFile(target, file.path) || sameName(target, file.path))
            return file;
    }
    return std::nullopt;
}

void SaveTarget::check(const QString& target, const QList<OpenFile>& files,
                       const QString& refusal) {
    if (const std::optional<OpenFile> open = find(target, files))
        throw ScvError(ErrorNumber::PermissionDenied, refusal.arg(target, open->role));
}

QList<SaveTarget::OpenFile> SaveTarget::databaseFiles(const QString& path, const QString& role) {
    QList<OpenFile> files{{path, role}};
    for (const char* side : {"-journal", "-wal", "-shm"})
        files << OpenFile{path + QLatin1String(side), QStringLiteral("a journal of ") + role};
    return files;
}

} // namespace scv
