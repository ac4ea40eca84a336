/*
 * Gives ProgramEnd its fixed what() text; the exception carries no other data.
 */
#include "fill/core/ProgramEnd.h"

namespace scv::fill {

const char* ProgramEnd::what() const noexcept {
    return "the program ends";
}

} // namespace scv::fill
