#include "shared/core/AtomicFile.h"

#include "shared/core/ScvError.h"

#include <QFile>
#include <QSaveFile>

namespace scv {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw ScvError(ErrorNumber::PathFileAccess,
                   QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + reason);
}

} // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(path, reason);
    }
    if (!file.commit())
        fail(path, file.errorString());
}

void CopyFileAtomically(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw ScvError(ErrorNumber::FileNotFound, QStringLiteral("Cannot read ") + source +
                                                      QStringLiteral(": ") + in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        fail(target, out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            throw ScvError(ErrorNumber::PathFileAccess, QStringLiteral("Cannot read ") + source +
                                                            QStringLiteral(": ") +
                                                            in.errorString());
        }
        if (out.write(chunk) != chunk.size()) {
            const QString reason = out.errorString();
            out.cancelWriting();
            fail(target, reason);
        }
    }
    if (!out.commit())
        fail(target, out.errorString());
}

} // namespace scv
