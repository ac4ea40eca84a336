#include "shared/office/WholeZip.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace scv {

namespace {

// The record is 22 bytes and may be followed by a comment of up to 65,535.
constexpr qint64 EndRecordSize = 22;
constexpr qint64 TailSize = EndRecordSize + 0xFFFF;

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

bool IsWholeZip(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != QByteArray("PK\x03\x04", 4))
        return false;
    const qint64 size = file.size();
    const qint64 tailStart = qMax<qint64>(0, size - TailSize);
    if (!file.seek(tailStart))
        return false;
    const QByteArray tail = file.read(size - tailStart);
    if (tail.size() != size - tailStart)
        return false;
    const qsizetype record = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (record < 0 || tail.size() - record < EndRecordSize)
        return false;
    const qint64 directorySize = littleEndian32(tail, record + 12);
    const qint64 directoryStart = littleEndian32(tail, record + 16);
    if (directoryStart + directorySize != tailStart + record || !file.seek(directoryStart))
        return false;
    return file.read(4) == QByteArray("PK\x01\x02", 4);
}

} // namespace scv
