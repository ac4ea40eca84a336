#include "shared/core/AtomicFile.h"

#include "shared/core/InputFile.h"
#include "shared/core/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace scv {

namespace {

// How many files of a group are put in place at the same time.
constexpr std::size_t RenameThreads = 8;

bool isDiskFull(int systemError) {
#ifdef EDQUOT
    if (systemError == EDQUOT)
        return true;
#endif
    return systemError == ENOSPC;
}

std::filesystem::path nativePath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Follows links, so that a link keeps pointing at the file and the file gets the new content.
QString finalPath(const QString& path) {
    QFileInfo info(path);
    int depth = 128;
    while (info.isSymLink() && --depth > 0)
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

// The place itself, refused unless it is a regular file or free: a link there could point
// anywhere, and the write must not go through it.
QString unlinkedPath(const QString& path) {
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(nativePath(path), error);
    if (std::filesystem::is_symlink(status))
        throw ScvError::cannotWrite(path, QStringLiteral("it is a symbolic link"));
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
        throw ScvError::cannotWrite(path, QStringLiteral("it is not a regular file"));
    return path;
}

QString randomPart() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString part;
    for (int i = 0; i < 6; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return part;
}

} // namespace

// The new content of one file, in a temporary beside it until commit() renames it into
// place; removed when not committed.
class PendingAtomicFile {
public:
    explicit PendingAtomicFile(const QString& path, bool removeStale = true,
                               LinkPolicy links = LinkPolicy::Follow)
        : m_path(path), m_final(links == LinkPolicy::Refuse ? unlinkedPath(path) : finalPath(path)),
          m_links(links) {
        const QFileInfo existing(m_final);
        if (existing.isDir())
            throw ScvError::cannotWrite(m_path, QStringLiteral("it is a folder"));
        if (existing.exists() && !existing.isWritable())
            throw ScvError::cannotWrite(m_path, QStringLiteral("the file is read-only"));
        if (removeStale)
            RemoveStaleScratchFiles(m_final);
        // A new file gets what the creation mask allows; an existing one is created private and
        // given its mode once open.
        const QFileDevice::Permissions permissions =
            existing.exists()
                ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        const QString prefix =
            existing.absoluteDir().filePath(ScratchFilePrefix(existing.fileName()));
        // Unbuffered: every block reaches the system in write(), where its failure is seen.
        const QIODevice::OpenMode mode =
            QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
        for (int attempt = 0; attempt < 64; ++attempt) {
            m_file.setFileName(prefix + randomPart());
            if (m_file.open(mode, permissions))
                break;
            if (!QFileInfo::exists(m_file.fileName()))
                throw ScvError::cannotWrite(m_path, m_file.errorString());
        }
        if (!m_file.isOpen())
            throw ScvError::cannotWrite(m_path, QStringLiteral("no free temporary name"));
        if (existing.exists())
            keepModeOf(existing);
    }

    ~PendingAtomicFile() {
        if (!m_committed) {
            m_file.close();
            QFile::remove(m_file.fileName());
        }
    }

    PendingAtomicFile(const PendingAtomicFile&) = delete;
    PendingAtomicFile& operator=(const PendingAtomicFile&) = delete;

    void write(const char* data, qint64 size) {
        qint64 done = 0;
        while (done < size) {
            // A short write is retried: the next one either goes on or reports the reason.
            const qint64 written = m_file.write(data + done, size - done);
            if (written <= 0)
                throw WriteFailure(m_path, m_file);
            done += written;
        }
    }

    void commit() {
        close(true);
        rename();
    }

    // Every block written and the file closed, checked to its end; with sync also on disk.
    void close(bool sync) {
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
            throw WriteFailure(m_path, m_file);
#ifdef Q_OS_UNIX
        // Some file systems report a full disk or an I/O error only here.
        if (sync && ::fsync(m_file.handle()) != 0) {
            const int error = errno;
            if (error != EINVAL && error != EROFS)
                throw WriteFailure(m_path, error);
        }
#else
        Q_UNUSED(sync);
#endif
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            throw WriteFailure(m_path, m_file);
    }

    // For a file closed without sync: puts it on disk now.
    void syncClosed() {
#ifdef Q_OS_UNIX
        const int fd =
            ::open(QFile::encodeName(m_file.fileName()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw WriteFailure(m_path, errno);
        const int result = ::fsync(fd);
        const int error = errno;
        ::close(fd);
        if (result != 0 && error != EINVAL && error != EROFS)
            throw WriteFailure(m_path, error);
#endif
    }

    void rename() {
        // Looked at again: a link planted since the temporary was made is refused too. One
        // planted after this look is replaced itself; what it points at stays untouched.
        if (m_links == LinkPolicy::Refuse)
            unlinkedPath(m_final);
        std::error_code error;
        std::filesystem::rename(nativePath(m_file.fileName()), nativePath(m_final), error);
        if (error)
            throw WriteFailure(m_path, error.value());
        m_committed = true;
    }

    QString path() const {
        return m_path;
    }

    // The file the rename replaces (the link's target under LinkPolicy::Follow).
    QString place() const {
        return m_final;
    }

private:
    // The replacement gets the mode bits of the file it replaces, exactly. They are taken from
    // the file itself: Qt's permissions mix in what this process may do, so a file root may
    // write would come back writable.
    void keepModeOf(const QFileInfo& existing) {
#ifdef Q_OS_UNIX
        struct stat info {};
        if (::stat(QFile::encodeName(existing.filePath()).constData(), &info) != 0 ||
            ::fchmod(m_file.handle(), info.st_mode & 07777) != 0) {
            const int error = errno;
            m_file.close();
            QFile::remove(m_file.fileName());
            throw WriteFailure(m_path, error);
        }
#else
        m_file.setPermissions(existing.permissions());
#endif
    }

    QString m_path;
    QString m_final;
    LinkPolicy m_links;
    QFile m_file;
    bool m_committed = false;
};

ScvError WriteFailure(const QString& path, const QFileDevice& device) {
    // Qt marks a write that failed for want of space as a resource error.
    const int number = device.error() == QFileDevice::ResourceError ? ErrorNumber::DiskFull
                                                                    : ErrorNumber::PathFileAccess;
    return ScvError::cannotWrite(path, device.errorString(), number);
}

ScvError WriteFailure(const QString& path, int systemError) {
    return ScvError::cannotWrite(path, qt_error_string(systemError),
                                 isDiskFull(systemError) ? ErrorNumber::DiskFull
                                                         : ErrorNumber::PathFileAccess);
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    PendingAtomicFile file(path);
    file.write(bytes.constData(), bytes.size());
    file.commit();
}

namespace {

// Passes what is left of in, read from source, to write a megabyte at a time.
template <typename Write> void copyChunks(QFile& in, const QString& source, Write write) {
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        write(chunk);
    }
    if (in.error() != QFileDevice::NoError)
        throw ScvError::cannotRead(ErrorNumber::PathFileAccess, source, in.errorString());
}

} // namespace

void CopyFileAtomically(const QString& source, const QString& target, LinkPolicy links) {
    QFile in;
    OpenInputFile(in, source, QStringLiteral("file"));
    PendingAtomicFile out(target, true, links);
    copyChunks(in, source,
               [&](const QByteArray& chunk) { out.write(chunk.constData(), chunk.size()); });
    out.commit();
}

void CopyFileToNewFile(const QString& source, const QString& target) {
    QFile in;
    OpenInputFile(in, source, QStringLiteral("file"));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw WriteFailure(target, out);
    copyChunks(in, source, [&](const QByteArray& chunk) {
        if (out.write(chunk) != chunk.size())
            throw WriteFailure(target, out);
    });
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw WriteFailure(target, out);
}

AtomicWriteGroup::AtomicWriteGroup(LinkPolicy links) : m_links(links) {}

AtomicWriteGroup::~AtomicWriteGroup() {
    m_pending.clear();
#ifdef Q_OS_LINUX
    for (const int fd : std::as_const(m_directories))
        ::close(fd);
#endif
}

void AtomicWriteGroup::add(const QString& path, const QByteArray& bytes) {
    const QString directory =
        QFileInfo(m_links == LinkPolicy::Refuse ? unlinkedPath(path) : finalPath(path))
            .absolutePath();
    if (!m_directories.contains(directory)) {
        // One look for what killed runs left, for all files of the directory.
        RemoveStaleScratchFilesIn(directory);
        int fd = -1;
#ifdef Q_OS_LINUX
        // Opened before the first write: the flush at the end reports every failure to write
        // back since then, also of pages the system wrote back early.
        fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
        m_directories.insert(directory, fd);
    }
    auto file = std::make_unique<PendingAtomicFile>(path, false, m_links);
    file->write(bytes.constData(), bytes.size());
    file->close(false);
    m_pending.push_back(std::move(file));
}

QList<AtomicWriteGroup::Failure> AtomicWriteGroup::commit() {
    // One flush of each file system; only when one reports a failure is each file synced on
    // its own, to find which.
    bool flushed = true;
#ifdef Q_OS_LINUX
    for (const int fd : std::as_const(m_directories))
        flushed = flushed && fd >= 0 && ::syncfs(fd) == 0;
#else
    flushed = false;
#endif
    std::vector<std::optional<ScvError>> errors(m_pending.size());
    const auto putInPlace = [&](std::size_t k) {
        try {
            if (!flushed)
                m_pending[k]->syncClosed();
            m_pending[k]->rename();
        } catch (const ScvError& error) {
            errors[k] = error;
        }
    };
    // Side by side: a rename over an earlier file frees that file's blocks, and the system
    // waits on the disk for that (milliseconds a file on ext4 with discard); the waits of
    // several renames overlap. In turn when two files of the group go to one place, so that
    // the last one added stays.
    QSet<QString> places;
    for (const std::unique_ptr<PendingAtomicFile>& file : m_pending)
        places.insert(file->place());
    const std::size_t threads = places.size() == qsizetype(m_pending.size())
                                    ? std::min(RenameThreads, m_pending.size())
                                    : 1;
    if (threads <= 1) {
        for (std::size_t k = 0; k < m_pending.size(); ++k)
            putInPlace(k);
    } else {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                for (std::size_t k = next++; k < m_pending.size(); k = next++)
                    putInPlace(k);
            });
        for (std::thread& worker : workers)
            worker.join();
    }
    QList<Failure> failures;
    for (std::size_t k = 0; k < m_pending.size(); ++k) {
        if (errors[k])
            failures.append({m_pending[k]->path(), *errors[k]});
    }
    m_pending.clear();
    return failures;
}

} // namespace scv
