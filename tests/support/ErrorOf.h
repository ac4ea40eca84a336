#pragma once

#include "shared/core/ScvError.h"

// Runs a call that must fail and gives its error number; 0 when it does not fail.
template <typename F> int errorOf(F&& call) {
    try {
        call();
    } catch (const scv::ScvError& error) {
        return error.number();
    }
    return 0;
}
