#pragma once

#include "shared/core/ProgramPaths.h"

#include <QStringList>

namespace scv::fill {

// scvfill --batch FORM.tdf (--data ROWS.csv | --answers-dir DIR) --output-dir OUT
// [--name PATTERN] [--pdf]: one letter per CSV row or answer file, without a window (see
// CommandLine::usage()).
namespace BatchGenerate {
enum ExitCode { AllWritten = 0, SomeNotWritten = 1, CouldNotRun = 2 };

// arguments without the program name, starting with "--batch".
int run(const ProgramPaths& paths, const QStringList& arguments);
} // namespace BatchGenerate

} // namespace scv::fill
