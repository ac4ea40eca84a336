/*
 * Folds a key by the shared case-folding rule, so every comparison sees one form.
 */
#include "shared/store/KeyFold.h"

#include "shared/text/CaseFold.h"

namespace scv {

QString FoldKey(const QString& key) {
    return CaseFolded(key);
}

} // namespace scv
