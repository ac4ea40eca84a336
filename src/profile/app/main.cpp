/*
 * Starts the settings program. It answers --version and --help without opening a window. It ends
 * with code 2 when an argument is left over or no display is available. Otherwise it opens the
 * profile window and runs the event loop until that window closes.
 */
#include "profile/gui/ScrivanaProfileForm.h"
#include "shared/core/DisplayCheck.h"
#include "shared/core/ProgramPaths.h"
#include "shared/core/StandardOptions.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>
#include <cstdio>

namespace {

const QString Usage = QStringLiteral(
    "Usage: scvprofile\n"
    "       scvprofile --help | -h | --version\n"
    "\n"
    "Opens the settings window: the user's name, salutation, hot keys, word processor and\n"
    "default form, saved in the user's settings.txt (in the program's own folder when that\n"
    "holds new.mdb and may be written, otherwise in ~/.config/scrivana/, XDG_CONFIG_HOME).\n"
    "--help, -h   Shows this text.\n"
    "--version    Prints the program's name and version.\n"
    "Qt's standard options (-platform NAME, -style NAME, -reverse, ...) are accepted.\n");

} // namespace

int main(int argc, char* argv[]) {
    QStringList given;
    // argv[0] is skipped, and each argument is decoded from the local 8-bit encoding.
    for (int k = 1; k < argc; ++k)
        given << QString::fromLocal8Bit(argv[k]);
    const QString program = QStringLiteral("scvprofile");
    scv::NameProgram(program);
    // Qt's own options are removed first, so "-style NAME" is not reported as unexpected. The full
    // list still goes to DisplayAvailable below.
    const QStringList arguments = scv::WithoutQtOptions(given);
    if (scv::AsksVersion(arguments)) {
        std::fputs(qUtf8Printable(scv::VersionText(program)), stdout);
        return 0;
    }
    if (scv::AsksHelp(arguments)) {
        std::fputs(qUtf8Printable(Usage), stdout);
        return 0;
    }
    if (!arguments.isEmpty()) {
        std::fprintf(stderr, "scvprofile: Unexpected argument: %s\n\n%s",
                     qUtf8Printable(arguments.first()), qUtf8Printable(Usage));
        return 2;
    }
    // This check comes before QApplication is built, so a missing display is reported with the
    // program's own message and exit code.
    if (!scv::DisplayAvailable(given, QProcessEnvironment::systemEnvironment())) {
        std::fputs(qUtf8Printable(scv::NoDisplayMessage(program)), stderr);
        return 2;
    }
    QApplication app(argc, argv);
    // It lives on main's stack for the whole event loop.
    scv::WidgetInteraction interaction;
    scv::profile::ScrivanaProfileForm form(scv::ProgramPaths::forThisProgram());
    form.show();
    return app.exec();
}
