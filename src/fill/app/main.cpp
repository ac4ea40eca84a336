/*
 * Starts scvfill. A version request is answered at once, and the headless generate and batch modes
 * run under a QCoreApplication with no display. Window mode first checks the options on the
 * console, then the display, before building MainForm and running the event loop. Each failure on
 * the way to the window exits with code 2.
 */
#include "fill/core/BatchGenerate.h"
#include "fill/core/CommandLine.h"
#include "fill/core/HeadlessGenerate.h"
#include "shared/core/DisplayCheck.h"
#include "shared/core/ProgramPaths.h"
#include "shared/core/ScvError.h"
#include "shared/core/StandardOptions.h"

#include <QCoreApplication>
#include <cstdio>

#ifdef SCV_WIDGETS
#include "fill/gui/MainForm.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>
#endif

namespace CommandLine = scv::fill::CommandLine;

int main(int argc, char* argv[]) {
    QStringList given;
    // Arguments are read in the local 8-bit encoding, as the shell passes them.
    for (int k = 1; k < argc; ++k)
        given << QString::fromLocal8Bit(argv[k]);
    const QString program = QStringLiteral("scvfill");
    scv::NameProgram(program);
    // The list without Qt's options decides the mode and is parsed; the full list is kept for
    // DisplayAvailable.
    const QStringList arguments = scv::WithoutQtOptions(given);
    if (scv::AsksVersion(arguments)) {
        std::fputs(qUtf8Printable(scv::VersionText(program)), stdout);
        return 0;
    }

    if (CommandLine::modeOf(arguments) != CommandLine::Mode::Window) {
        // The headless commands need no display.
        QCoreApplication application(argc, argv);
        const scv::ProgramPaths paths = scv::ProgramPaths::forThisProgram();
        // modeOf is asked again here; any mode other than Window and Batch is run by
        // HeadlessGenerate.
        if (CommandLine::modeOf(arguments) == CommandLine::Mode::Batch)
            return scv::fill::BatchGenerate::run(paths, arguments);
        return scv::fill::HeadlessGenerate::run(paths, arguments);
    }

    // Wrong options are told on the console before any window, like the headless command's.
    // The markers' own failures stay the window's error box.
    if (!CommandLine::hasMarkers(arguments)) {
        try {
            CommandLine::parseWindow(arguments);
        } catch (const scv::ScvError& error) {
            std::fprintf(stderr, "%s\n%s",
                         qUtf8Printable(scv::errorMessage(
                             QStringLiteral("Error in command-line arguments: "), error)),
                         qUtf8Printable(CommandLine::usage()));
            return 2;
        }
    }
#ifndef SCV_WIDGETS
    std::fputs(qUtf8Printable(program + QStringLiteral(": built without the window; only "
                                                       "--generate and --batch run here, see "
                                                       "scvfill --help.\n")),
               stderr);
    return 2;
#else
    if (!scv::DisplayAvailable(given, QProcessEnvironment::systemEnvironment())) {
        std::fputs(qUtf8Printable(scv::NoDisplayMessage(program) +
                                  QStringLiteral("scvfill --generate makes a letter without a "
                                                 "display; see scvfill --help.\n")),
                   stderr);
        return 2;
    }

    QApplication application(argc, argv);
    scv::WidgetInteraction interaction;
    scv::fill::MainForm form(scv::ProgramPaths::forThisProgram());
    // A false start ends the program with 0 without entering the event loop.
    if (!form.start(arguments))
        return 0;
    return application.exec();
#endif
}
