/*
 * Defines the abstract row source's virtual destructor out of line.
 */
#include "fill/core/RowSource.h"

namespace scv::fill {

RowSource::~RowSource() = default;

} // namespace scv::fill
