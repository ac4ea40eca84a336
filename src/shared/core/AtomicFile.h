#pragma once

#include "shared/core/ScvError.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace scv {

// Writes a file through a temporary file in the same directory renamed into place, so a
// failed or interrupted write leaves the old file whole. Every write is checked to its end
// (each block, the flush, the sync to disk, the close) before the rename. The temporary
// carries this process's id; one that a killed process left beside the file is removed by
// the next write to it. Throws ScvError.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
// Copies source over target the same way.
void CopyFileAtomically(const QString& source, const QString& target);

// The error of a failed write to path, with the system's reason as the device reports it; a
// full disk has the number of a full disk.
ScvError WriteFailure(const QString& path, const QFileDevice& device);
// The same for a system error number (errno).
ScvError WriteFailure(const QString& path, int systemError);

} // namespace scv
