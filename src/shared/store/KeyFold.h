#pragma once

#include <QString>

namespace scv {

// The one rule by which the record store compares keys: letters without regard to case, every
// letter of Unicode, not only ASCII ("Ärger" and "ärger" are the same key). Uniqueness, Seek
// and key order all compare the folded texts byte for byte.
QString FoldKey(const QString& key);

// The name of the column in which a keyed table of the programs' own files keeps the folded
// key, so that SQLite itself can index it: a plain text column with a UNIQUE index, which
// any SQLite tool can read and write without a collation or function of ours.
inline const QString FoldedKeyColumn = QStringLiteral("_Key");

} // namespace scv
