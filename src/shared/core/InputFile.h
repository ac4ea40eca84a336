#pragma once

#include "shared/core/ScvError.h"

#include <QString>

class QFile;

namespace scv {

// The programs read only regular files, a link followed to one: a device may never end, a
// pipe may never deliver (opening one waits for a writer), and a folder holds no text. Every
// input is checked the same way: forms, answer files, templates, data files.

constexpr qint64 NoSizeLimit = -1;

// "The KIND PATH is not a regular file" (PathFileAccess).
ScvError NotRegularFile(const QString& kind, const QString& path);
// "The KIND PATH is larger than LIMIT bytes" (Overflow).
ScvError InputTooLarge(const QString& kind, const QString& path, qint64 limit);

// Checks what is at path as an input of at most limit bytes: throws NotRegularFile or
// InputTooLarge for what is there but cannot be read as one. Returns false when nothing is
// there (a link that leads nowhere included), which each caller words as it always has.
bool CheckInputFile(const QString& path, const QString& kind, qint64 limit = NoSizeLimit);

// Opens path for reading after the same check, made again on the opened file, so what is read
// is what was checked and a pipe put in its place is never waited on. Throws as
// CheckInputFile, and "Cannot read PATH: REASON" (FileNotFound when nothing is there,
// PathFileAccess otherwise) when it cannot be opened. The reader still reads no more than
// limit + 1 bytes: a file may grow while it is read.
void OpenInputFile(QFile& file, const QString& path, const QString& kind,
                   qint64 limit = NoSizeLimit);

} // namespace scv
