/*
 * Checks that a regular file starts with the given magic bytes and reads its last tailSize bytes.
 * The file stays open in the result for further reads.
 */
#include "shared/office/FileEnds.h"

#include <QFileInfo>

namespace scv {

std::optional<FileEnds> ReadFileEnds(const QString& path, const QByteArray& magic,
                                     qint64 tailSize) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    FileEnds ends;
    ends.file = std::make_unique<QFile>(path);
    if (!ends.file->open(QIODevice::ReadOnly) || ends.file->read(magic.size()) != magic)
        return std::nullopt;
    const qint64 size = ends.file->size();
    // With size 100 and tailSize 1024, the tail starts at 0 and is the whole file.
    ends.tailStart = qMax<qint64>(0, size - tailSize);
    if (!ends.file->seek(ends.tailStart))
        return std::nullopt;
    ends.tail = ends.file->read(size - ends.tailStart);
    if (ends.tail.size() != size - ends.tailStart)
        return std::nullopt;
    return ends;
}

} // namespace scv
