#pragma once

#include <QString>

namespace scv {

// Whether the file at path is a ZIP package (a DOCX or ODT document) written to its end: it
// starts with a local file header, and its end-of-central-directory record, within the last
// 64 KiB, names a central directory that starts with a directory entry and ends right before
// that record. A writer stopped mid-file leaves no such record.
bool IsWholeZip(const QString& path);

} // namespace scv
