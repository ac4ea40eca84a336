#pragma once

#include <QString>

namespace scv {

// QString::toCaseFolded, the same result; ASCII text, where folding only lowers A to Z, without
// the case tables. Keys and sorted lists fold every entry.
QString CaseFolded(const QString& text);

} // namespace scv
