#pragma once

#include <QString>
#include <QStringList>

namespace scv::designer {

// scvdesign --check FORM.tdf [--all] [--strict] and scvdesign --help, needing no display. The check
// resolves the form's template as the Template tab does and checks it against the form's own
// declarations; standard output gets exactly the texts of the boxes the tab would show, each
// ending in a newline. The form is checked in a private copy and never changed.
class HeadlessCheck {
public:
    enum ExitCode { Good = 0, ProblemFound = 1, CouldNotRun = 2 };

    // Whether the arguments (without the program name and Qt's options) are for the command
    // line rather than the window: an option first (--check, --help, -h or a wrong one), or
    // more than the one form the window opens.
    static bool isHeadless(const QStringList& arguments);
    // Runs the command; returns the exit code. programDir ends with a separator.
    static int run(const QString& programDir, const QStringList& arguments);
    static QString usage();
};

} // namespace scv::designer
