/*
 * Starts the editor program. It collects the command-line arguments, answers a version request,
 * runs the headless form check when asked, and otherwise opens the window. The headless path makes
 * only a QCoreApplication, so it needs no display. A build without widgets stops after those paths
 * with CouldNotRun, and a widgets build also stops there when no display is available. The window
 * path constructs the WidgetInteraction before the TabForm so it outlives the form, and it enters
 * the event loop only when the form starts up.
 */
#include "designer/core/HeadlessCheck.h"
#include "shared/core/DisplayCheck.h"
#include "shared/core/ProgramPaths.h"
#include "shared/core/StandardOptions.h"

#include <QCoreApplication>
#include <cstdio>

#ifdef SCV_WIDGETS
#include "designer/gui/TabForm.h"
#include "shared/widgets/ProgramIcon.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>
#endif

using scv::designer::HeadlessCheck;

int main(int argc, char* argv[]) {
    QStringList given;
    for (int k = 1; k < argc; ++k)
        given << QString::fromLocal8Bit(argv[k]);
    const QString program = QStringLiteral("scvdesign");
    scv::NameProgram(program);
    // The filtered list is what the checks and the form's start-up see, while the unfiltered given
    // list still goes to DisplayAvailable and the whole argv to the application object.
    const QStringList arguments = scv::WithoutQtOptions(given);
    // A version request ends the run before any application object exists, with the Good exit
    // code.
    if (scv::AsksVersion(arguments)) {
        std::fputs(qUtf8Printable(scv::VersionText(program)), stdout);
        return HeadlessCheck::Good;
    }

    if (HeadlessCheck::isHeadless(arguments)) {
        // The check needs no display.
        QCoreApplication application(argc, argv);
        // The check's own result becomes the program's exit code.
        return HeadlessCheck::run(scv::ProgramPaths::forThisProgram().programDir(), arguments);
    }
#ifndef SCV_WIDGETS
    std::fputs(qUtf8Printable(program + QStringLiteral(": built without the window; only "
                                                       "--check FORM.tdf [--all], --help and "
                                                       "--version run here.\n")),
               stderr);
    return HeadlessCheck::CouldNotRun;
#else
    if (!scv::DisplayAvailable(given, QProcessEnvironment::systemEnvironment())) {
        std::fputs(
            qUtf8Printable(scv::NoDisplayMessage(program) +
                           QStringLiteral("Without one only --check FORM.tdf [--all] [--strict], "
                                          "--help and --version run.\n")),
            stderr);
        return HeadlessCheck::CouldNotRun;
    }

    QApplication application(argc, argv);
    QApplication::setWindowIcon(scv::ProgramIcon(scv::ProgramEmblem::Pen));
    scv::WidgetInteraction interaction;
    scv::designer::TabForm form(scv::ProgramPaths::forThisProgram());
    // The first remaining argument, if any, is the form to open; a start-up that returns false
    // ends the program with 0 and no window shown.
    if (!form.startUp(arguments.isEmpty() ? QString() : arguments.first()))
        return 0;
    form.show();
    return application.exec();
#endif
}
