#include "shared/core/ScratchFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif

namespace scv {

namespace {

const QString Marker = QStringLiteral(".scvtmp-");

// The owner's id from a name "<start><pid>-XXXXXX", or -1.
qint64 ownerOf(const QString& name, const QString& start) {
    static const QRegularExpression rest(QStringLiteral("^([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    if (!name.startsWith(start))
        return -1;
    const QRegularExpressionMatch match = rest.match(QStringView(name).mid(start.size()));
    if (!match.hasMatch())
        return -1;
    return match.captured(1).toLongLong();
}

bool removeScratchFile(const QFileInfo& entry) {
    // Only plain files: a link or folder of that name is not one we made.
    return entry.isFile() && !entry.isSymLink() && QFile::remove(entry.filePath());
}

} // namespace

bool ProcessIsGone(qint64 pid) {
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#else
    return false;
#endif
}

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
    const QDir dir = target.absoluteDir();
    const QFileInfoList entries =
        dir.entryInfoList({QLatin1Char('.') + fileName + Marker + QLatin1Char('*')},
                          QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (ProcessIsGone(ScratchFileOwner(entry.fileName(), fileName)))
            removeScratchFile(entry);
    }
}

void RemoveStaleScratchFilesIn(const QString& directory) {
    const QFileInfoList entries =
        QDir(directory).entryInfoList({QStringLiteral(".*") + Marker + QLatin1Char('*')},
                                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // ".<file name>.scvtmp-<pid>-XXXXXX": the file's name may itself hold the marker.
        const QString name = entry.fileName();
        const qsizetype marker = name.lastIndexOf(Marker);
        if (marker <= 1)
            continue;
        if (ProcessIsGone(ScratchFileOwner(name, name.mid(1, marker - 1))))
            removeScratchFile(entry);
    }
}

QString ScratchDirTemplate(const QString& parent, const QString& prefix) {
    return QDir(parent).filePath(prefix + QLatin1Char('-') +
                                 QString::number(QCoreApplication::applicationPid()) +
                                 QStringLiteral("-XXXXXX"));
}

void RemoveStaleScratchDirs(const QString& parent, const QString& prefix,
                            const QStringList& knownFiles) {
    const QString start = prefix + QLatin1Char('-');
    const QFileInfoList folders =
        QDir(parent).entryInfoList({start + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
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
        QDir(parent).rmdir(folder.fileName());
    }
}

} // namespace scv
