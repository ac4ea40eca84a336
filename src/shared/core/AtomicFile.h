#pragma once

#include <QByteArray>
#include <QString>

namespace scv {

// Writes a file through a temporary file in the same directory renamed into place, so a
// failed or interrupted write leaves the old file whole. Throws ScvError.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
// Copies source over target the same way.
void CopyFileAtomically(const QString& source, const QString& target);

} // namespace scv
