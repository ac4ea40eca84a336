#pragma once

#include <QString>
#include <QStringList>

namespace scv {

// Scratch files and folders carry the id of the process that made them, so that a later run
// can tell those a killed process left behind from those still in use, and from the user's
// own files, and remove only the former.

// Whether no process with this id runs any more. Unknown or invalid ids count as running.
bool ProcessIsGone(qint64 pid);

// The start of the name of a temporary file made beside fileName by this process
// (".settings.txt.scvtmp-<pid>-"); six letters or digits follow.
QString ScratchFilePrefix(const QString& fileName);
// The process id in the name of such a temporary of fileName, or -1 when name is none.
qint64 ScratchFileOwner(const QString& name, const QString& fileName);
// Removes the temporaries beside the file at path whose process is gone.
void RemoveStaleScratchFiles(const QString& path);
// The same for the temporaries of every file in directory, in one look.
void RemoveStaleScratchFilesIn(const QString& directory);

// The folder of the user's scratch folders that only the suite writes to ("scratch" in the
// user's cache folder cacheDir), made private when new; "" when it cannot be had. Looking for
// what killed runs left there reads nothing of other programs, unlike a look through the
// system's temporary folder.
QString PrivateScratchParent(const QString& cacheDir);

// A QTemporaryDir template for a scratch folder in parent: "<prefix>-<pid>-XXXXXX".
QString ScratchDirTemplate(const QString& parent, const QString& prefix);
// Removes the scratch folders of prefix in parent whose process is gone, each only when it
// holds nothing but files named in knownFiles and their temporaries; anything else in it
// keeps the folder.
void RemoveStaleScratchDirs(const QString& parent, const QString& prefix,
                            const QStringList& knownFiles);

} // namespace scv
