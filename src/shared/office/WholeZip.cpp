/*
 * Checks that a ZIP package was written to its end. It takes the last end-of-central-directory
 * signature in the tail and requires the central directory it describes to end exactly where that
 * record begins and to start with a directory entry.
 */
#include "shared/office/WholeZip.h"

#include "shared/office/FileEnds.h"

#include <QByteArray>
#include <QtEndian>

namespace scv {

namespace {

// The record is 22 bytes and may be followed by a comment of up to 65,535.
constexpr qint64 EndRecordSize = 22;
// This is enough to hold the record behind the longest comment it may carry.
constexpr qint64 ZipTailSize = EndRecordSize + 0xFFFF;

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

bool IsWholeZip(const QString& path) {
    const std::optional<FileEnds> ends =
        ReadFileEnds(path, QByteArray("PK\x03\x04", 4), ZipTailSize);
    if (!ends)
        return false;
    const QByteArray& tail = ends->tail;
    const qsizetype record = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (record < 0 || tail.size() - record < EndRecordSize)
        return false;
    const qint64 directorySize = littleEndian32(tail, record + 12);
    const qint64 directoryStart = littleEndian32(tail, record + 16);
    // tailStart + record is the record's offset in the file. For example, a 200-byte directory at
    // 1000 needs its record at 1200.
    if (directoryStart + directorySize != ends->tailStart + record ||
        !ends->file->seek(directoryStart))
        return false;
    return ends->file->read(4) == QByteArray("PK\x01\x02", 4);
}

} // namespace scv
