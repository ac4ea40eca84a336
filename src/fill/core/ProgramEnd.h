#pragma once

#include <exception>

namespace scv::fill {

// Thrown where the program must end after its message (a failed start-up or load). It is not
// an ScvError, so no command's error handler takes it for an ordinary failure; the core's
// public commands catch it and ask the view to end the program.
class ProgramEnd : public std::exception {
public:
    const char* what() const noexcept override;
};

} // namespace scv::fill
