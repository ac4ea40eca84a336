#pragma once

#include <QString>
#include <QStringList>

namespace scv::designer {

// The drive list: the file system roots ("/" on Linux).
QStringList DriveList();
// The first character of value equals that of some drive, letter case ignored.
bool DriveListed(const QString& value);
// The stored directory check of Base Directory and File Directory: the drive is listed, the
// value is not empty, and the directory holds at least one plain file (an existing but
// empty directory fails).
bool PassesStoredDirectoryCheck(const QString& value);
// A directory as a directory list reports it: no trailing separator except at a root.
QString DirectoryListPath(const QString& path);

} // namespace scv::designer
