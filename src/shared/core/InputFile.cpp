/*
 * Checks and opens input files so that only regular files within a size limit are read.
 * CheckInputFile looks by path through QFileInfo. OpenInputFile repeats that check, then on Unix
 * opens the descriptor itself and checks it again with fstat, so the file tested is the one handed
 * to the QFile. Both throw through checkFound, which reports a file that is not regular ahead of
 * one that is too large.
 */
#include "shared/core/InputFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace scv {

namespace {

void checkFound(const QString& path, const QString& kind, qint64 limit, bool regular, qint64 size) {
    if (!regular)
        throw NotRegularFile(kind, path);
    // A negative limit, such as NoSizeLimit, turns the size test off; a file of exactly limit
    // bytes passes.
    if (limit >= 0 && size > limit)
        throw InputTooLarge(kind, path, limit);
}

} // namespace

ScvError NotRegularFile(const QString& kind, const QString& path) {
    return ScvError(ErrorNumber::PathFileAccess, QStringLiteral("The ") + kind + QLatin1Char(' ') +
                                                     path +
                                                     QStringLiteral(" is not a regular file"));
}

ScvError InputTooLarge(const QString& kind, const QString& path, qint64 limit) {
    return ScvError(ErrorNumber::Overflow,
                    QStringLiteral("The %1 %2 is larger than %3 bytes").arg(kind, path).arg(limit));
}

bool CheckInputFile(const QString& path, const QString& kind, qint64 limit) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    checkFound(path, kind, limit, info.isFile(), info.size());
    return true;
}

void OpenInputFile(QFile& file, const QString& path, const QString& kind, qint64 limit) {
    if (!CheckInputFile(path, kind, limit))
        throw ScvError::cannotRead(ErrorNumber::FileNotFound, path, qt_error_string(ENOENT));
#ifdef Q_OS_UNIX
    // Not blocking: should a pipe have taken the file's place since, opening does not wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw ScvError::cannotRead(error == ENOENT ? ErrorNumber::FileNotFound
                                                   : ErrorNumber::PathFileAccess,
                                   path, qt_error_string(error));
    }
    // fstat looks at the opened file rather than the path, so a file swapped in after the path
    // check is still tested here.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw ScvError::cannotRead(ErrorNumber::PathFileAccess, path, qt_error_string(error));
    }
    try {
        checkFound(path, kind, limit, S_ISREG(info.st_mode), qint64(info.st_size));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; before that, each
    // error path closes it itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw ScvError::cannotRead(ErrorNumber::PathFileAccess, path, file.errorString());
    }
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScvError::cannotRead(ErrorNumber::PathFileAccess, path, file.errorString());
#endif
}

} // namespace scv
