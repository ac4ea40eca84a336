#pragma once

#include <QString>

namespace scv {

// Whether the file at path is a PDF written to its end: it starts with "%PDF-", its last
// kilobyte ends with "%%EOF" after a "startxref" whose offset points at a cross-reference
// table or stream inside the file. A converter that died or was stopped mid-write leaves a
// file that starts right and fails here.
bool IsWholePdf(const QString& path);

} // namespace scv
