/*
 * An atomic flag, set from any thread and read by the store.
 */
#include "shared/store/CancelFlag.h"

namespace scv {

void CancelFlag::request() {
    m_requested.store(true);
}

bool CancelFlag::requested() const {
    return m_requested.load();
}

} // namespace scv
