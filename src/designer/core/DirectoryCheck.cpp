/*
 * Checks stored directory values against the file system roots and formats paths the way a
 * directory list shows them. Only the first character of a value is compared with the roots.
 */
#include "designer/core/DirectoryCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace scv::designer {

QStringList DriveList() {
    QStringList drives;
    for (const QFileInfo& drive : QDir::drives())
        drives << drive.absoluteFilePath();
    return drives;
}

bool DriveListed(const QString& value) {
    if (value.isEmpty())
        return false;
    for (const QString& drive : DriveList()) {
        // On Linux the only root is "/", so only values that start with "/" pass.
        if (!drive.isEmpty() && drive.at(0).toCaseFolded() == value.at(0).toCaseFolded())
            return true;
    }
    return false;
}

bool PassesStoredDirectoryCheck(const QString& value) {
    if (!DriveListed(value))
        return false;
    // Only entries directly inside value count; a missing directory yields none and fails.
    QDirIterator files(value, QDir::Files | QDir::Hidden | QDir::System);
    return files.hasNext();
}

QString DirectoryListPath(const QString& path) {
    const QString cleaned = QDir::cleanPath(QDir(path).absolutePath());
    return QDir::toNativeSeparators(cleaned);
}

} // namespace scv::designer
