#include "shared/store/KeyFold.h"

namespace scv {

QString FoldKey(const QString& key) {
    return key.toCaseFolded();
}

} // namespace scv
