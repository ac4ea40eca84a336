#pragma once

#include "shared/core/ProgramPaths.h"

#include <QStringList>

namespace scv::fill {

// scvfill --generate FORM.tdf [--answers FILE.ans] [--set NAME=VALUE]... [--output LETTER.rtf]
// [--pdf | --format FMT] and scvfill --help: the letter made without a window. It loads the
// form with its
// defaults into a private copy of the run-state database, applies the answer file and the
// --set values, merges with the user's settings.txt and writes the letter
// without starting a word processor; with a format also the letter in it beside it. Every
// message goes to standard error.
namespace HeadlessGenerate {
// arguments without the program name. Returns the exit code: 0 only when the letter was
// written and no message was reported, 2 for a usage error, 1 otherwise.
int run(const ProgramPaths& paths, const QStringList& arguments);
} // namespace HeadlessGenerate

} // namespace scv::fill
