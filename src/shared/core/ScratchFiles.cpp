/*
 * Builds and recognises the names of scratch files and folders, each carrying the id of the
 * process that made them, and deletes those whose maker no longer runs. The name builders use the
 * running process's id, ownerOf reads an id back from a name, and each Remove function lists a
 * folder with entriesStartingWith and checks every parsed id with ProcessIsGone. A name that does
 * not parse gives -1, which counts as running, so unrecognised entries are kept. Only plain files
 * that are not links are deleted, and a folder only when everything in it is such a file.
 */
#include "shared/core/ScratchFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif

namespace scv {

namespace {

// It sits between the file's own name and the owner's id; the id and the six-character tail hold
// no dot, so in a well-formed name the last marker is the one before them.
const QString Marker = QStringLiteral(".scvtmp-");

// The owner's id from a name "<start><pid>-XXXXXX", or -1.
qint64 ownerOf(const QString& name, const QString& start) {
    if (!name.startsWith(start))
        return -1;
    // "<1 to 10 digits>-<6 letters or digits>", read by hand: no pattern to compile on start.
    const QStringView rest = QStringView(name).mid(start.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    // dash < 1 rejects an empty id, dash > 10 more than ten digits, and size == dash + 7 leaves
    // exactly the dash and six characters. Example: rest "4321-Ab3xYz" has its dash at 4 and size
    // 11 = 4 + 7, and gives 4321.
    if (dash < 1 || dash > 10 || rest.size() != dash + 7)
        return -1;
    // Only ASCII ranges count, so digits or letters of other scripts make the name foreign.
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const auto isAlnum = [&](QChar c) {
        return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    const QStringView digits = rest.first(dash);
    const QStringView random = rest.sliced(dash + 1);
    if (!std::all_of(digits.begin(), digits.end(), isDigit) ||
        !std::all_of(random.begin(), random.end(), isAlnum))
        return -1;
    // At most ten digits always fit in a qint64, so the conversion cannot overflow.
    return digits.toLongLong();
}

// The entries of directory that filters selects and whose names start with start. Read
// without a name filter: Qt makes a pattern of one, and compiling it costs more than the look.
QFileInfoList entriesStartingWith(const QString& directory, const QString& start,
                                  QDir::Filters filters) {
    QFileInfoList entries;
    QDirIterator iterator(directory, filters);
    while (iterator.hasNext()) {
        QFileInfo entry = iterator.nextFileInfo();
        if (entry.fileName().startsWith(start))
            entries.append(std::move(entry));
    }
    return entries;
}

// Neither caller looks at the result, so a file that cannot be removed stays where it is.
bool removeScratchFile(const QFileInfo& entry) {
    // Only plain files: a link or folder of that name is not one we made.
    return entry.isFile() && !entry.isSymLink() && QFile::remove(entry.filePath());
}

} // namespace

bool ProcessIsGone(qint64 pid) {
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    // Signal 0 only probes the process: ESRCH means none has this id, while EPERM (a process of
    // another user) or any other failure counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#else
    // Elsewhere every id counts as running, so nothing is removed.
    return false;
#endif
}

// The id is this process's own, so ProcessIsGone reports false for names built here while this run
// lasts.
QString ScratchFilePrefix(const QString& fileName) {
    return QLatin1Char('.') + fileName + Marker +
           QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
}

qint64 ScratchFileOwner(const QString& name, const QString& fileName) {
    return ownerOf(name, QLatin1Char('.') + fileName + Marker);
}

void RemoveStaleScratchFiles(const QString& path) {
    const QFileInfo target(path);
    const QString fileName = target.fileName();
    const QFileInfoList entries =
        entriesStartingWith(target.absolutePath(), QLatin1Char('.') + fileName + Marker,
                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (ProcessIsGone(ScratchFileOwner(entry.fileName(), fileName)))
            removeScratchFile(entry);
    }
}

void RemoveStaleScratchFilesIn(const QString& directory) {
    const QFileInfoList entries = entriesStartingWith(directory, QStringLiteral("."),
                                                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // ".<file name>.scvtmp-<pid>-XXXXXX": the file's name may itself hold the marker.
        const QString name = entry.fileName();
        const qsizetype marker = name.lastIndexOf(Marker);
        // -1 means no marker; 0 or 1 leave no file name before it. Example:
        // ".a.scvtmp-b.scvtmp-77-q1w2e3" has its last marker at 11, giving file name "a.scvtmp-b"
        // and owner 77.
        if (marker <= 1)
            continue;
        if (ProcessIsGone(ScratchFileOwner(name, name.mid(1, marker - 1))))
            removeScratchFile(entry);
    }
}

QString PrivateScratchParent(const QString& cacheDir) {
    if (cacheDir.isEmpty())
        return {};
    const QString parent = QDir(cacheDir).filePath(QStringLiteral("scratch"));
    const QFileInfo existing(parent);
    if (existing.isDir())
        return parent;
    // A plain file, or a link whose target is missing, is never replaced; the caller gets ""
    // instead.
    if (existing.exists() || existing.isSymLink() || !QDir().mkpath(parent))
        return {};
    // Only the last folder becomes owner-only; parents that mkpath made keep their usual
    // permissions, and a failure here is not reported.
    QFile::setPermissions(parent,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return parent;
}

// Example: parent "/c/scratch", prefix "merge" and id 4321 give "/c/scratch/merge-4321-XXXXXX",
// whose name ownerOf reads back with start "merge-".
QString ScratchDirTemplate(const QString& parent, const QString& prefix) {
    return QDir(parent).filePath(prefix + QLatin1Char('-') +
                                 QString::number(QCoreApplication::applicationPid()) +
                                 QStringLiteral("-XXXXXX"));
}

void RemoveStaleScratchDirs(const QString& parent, const QString& prefix,
                            const QStringList& knownFiles) {
    const QString start = prefix + QLatin1Char('-');
    const QFileInfoList folders =
        entriesStartingWith(parent, start, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        // A link with a scratch name is neither followed nor removed.
        if (folder.isSymLink() || !ProcessIsGone(ownerOf(folder.fileName(), start)))
            continue;
        const QFileInfoList entries = QDir(folder.filePath())
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
        auto ours = [&knownFiles](const QFileInfo& entry) {
            if (!entry.isFile() || entry.isSymLink())
                return false;
            for (const QString& known : knownFiles) {
                if (entry.fileName() == known || ScratchFileOwner(entry.fileName(), known) >= 0)
                    return true;
            }
            return false;
        };
        // Anything else in it, and the folder is not one of ours to remove.
        if (!std::all_of(entries.begin(), entries.end(), ours))
            continue;
        for (const QFileInfo& entry : entries)
            QFile::remove(entry.filePath());
        // rmdir removes only an empty folder, so one where a file could not be removed stays; an
        // empty folder passes all_of and goes.
        QDir(parent).rmdir(folder.fileName());
    }
}

} // namespace scv
