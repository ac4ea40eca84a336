#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

namespace scv {

// What a check that a file was written to its end reads: the file, open, and its last bytes.
struct FileEnds {
    std::unique_ptr<QFile> file;
    QByteArray tail;      // the last tailSize bytes, or the whole file when it is shorter
    qint64 tailStart = 0; // where tail starts in the file
};

// Nothing when path is no regular file, does not start with magic or cannot be read.
std::optional<FileEnds> ReadFileEnds(const QString& path, const QByteArray& magic, qint64 tailSize);

} // namespace scv
