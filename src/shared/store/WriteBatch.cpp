#include "shared/store/WriteBatch.h"

#include "shared/core/ScvError.h"
#include "shared/store/RecordStore.h"

namespace scv {

WriteBatch::WriteBatch(Database& database) : m_database(database) {
    m_database.execute(QStringLiteral("BEGIN"));
}

WriteBatch::~WriteBatch() {
    if (!m_open)
        return;
    try {
        commit();
    } catch (const ScvError&) {
        // The database may already be closed by the failure that ended the batch; nothing
        // is left to keep then.
        try {
            m_database.execute(QStringLiteral("ROLLBACK"));
        } catch (const ScvError&) {
        }
    }
}

void WriteBatch::commit() {
    m_open = false;
    m_database.execute(QStringLiteral("COMMIT"));
}

} // namespace scv
