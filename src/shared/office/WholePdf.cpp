#include "shared/office/WholePdf.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cctype>

namespace scv {

namespace {

constexpr qint64 TailSize = 1024;

bool isPdfSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

// "N G obj" at the start of bytes: a cross-reference stream's object.
bool startsWithObject(const QByteArray& bytes) {
    qsizetype k = 0;
    for (int number = 0; number < 2; ++number) {
        const qsizetype digits = k;
        while (k < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes.at(k))))
            ++k;
        if (k == digits || k >= bytes.size() || !isPdfSpace(bytes.at(k)))
            return false;
        while (k < bytes.size() && isPdfSpace(bytes.at(k)))
            ++k;
    }
    return bytes.mid(k).startsWith("obj");
}

} // namespace

bool IsWholePdf(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(5) != "%PDF-")
        return false;
    const qint64 size = file.size();
    const qint64 tailStart = qMax<qint64>(0, size - TailSize);
    if (!file.seek(tailStart))
        return false;
    const QByteArray tail = file.read(size - tailStart);
    if (tail.size() != size - tailStart)
        return false;

    const qsizetype eof = tail.lastIndexOf("%%EOF");
    if (eof < 0)
        return false;
    for (qsizetype k = eof + 5; k < tail.size(); ++k) {
        if (!isPdfSpace(tail.at(k)))
            return false;
    }
    const qsizetype startxref = tail.lastIndexOf("startxref", eof);
    if (startxref < 0)
        return false;
    const qsizetype numberStart = startxref + 9;
    bool ok = false;
    const qint64 offset = tail.mid(numberStart, eof - numberStart).trimmed().toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= tailStart + startxref)
        return false;
    if (!file.seek(offset))
        return false;
    const QByteArray target = file.read(32);
    return target.startsWith("xref") || startsWithObject(target);
}

} // namespace scv
