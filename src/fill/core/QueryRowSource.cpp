/*
 * Forwards each row-source call to a QueryRows opened by the constructor.
 */
#include "fill/core/QueryRowSource.h"

#include "shared/store/QueryRows.h"

namespace scv::fill {

QueryRowSource::QueryRowSource(const QString& source, const QString& query)
    : m_rows(QueryRows::open(source, query)) {}

// Defined here, where QueryRows is a complete type, so the unique_ptr can delete it.
QueryRowSource::~QueryRowSource() = default;

QStringList QueryRowSource::header() const {
    return m_rows->columns();
}

bool QueryRowSource::next(QStringList& fields) {
    return m_rows->next(fields);
}

} // namespace scv::fill
