#pragma once

#include <QString>

namespace scv {

// Templates kept as Word (.docx) or OpenDocument (.odt) files: merged as the RTF LibreOffice
// makes of them. The RTF is kept in the user's cache under the file's path, size and
// modification time, so only the first letter after a change of the file waits for the
// conversion.
namespace OfficeTemplate {
// Whether the template at path is a Word or OpenDocument file (by its extension).
bool isOffice(const QString& path);
// The RTF to merge for the template at path: path itself unless isOffice(path) and the file is
// there; else the converted copy below cacheDir, made now when there is none for this version
// of the file. Throws ScvError saying why there is none (no LibreOffice, a failed or stopped
// conversion, a file that is no regular file or is too large).
QString rtfFor(const QString& path, const QString& cacheDir);
// Where rtfFor keeps the converted copy of the file as it is now.
QString cachedPath(const QString& path, const QString& cacheDir);
} // namespace OfficeTemplate

} // namespace scv
