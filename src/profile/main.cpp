/*
 * Starts the profile program. It checks for a display before creating QApplication, and when none
 * is found it prints a message on stderr and exits with 2. Otherwise it shows the settings form
 * for the program directory until the event loop ends.
 */
#include "profile/gui/ScrivanaProfileForm.h"
#include "shared/core/DisplayCheck.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QStringList given;
    for (int k = 1; k < argc; ++k)
        given << QString::fromLocal8Bit(argv[k]);
    // The arguments are read before QApplication exists, so a missing display is reported without
    // starting Qt.
    if (!scv::DisplayAvailable(given, QProcessEnvironment::systemEnvironment())) {
        std::fputs(qUtf8Printable(scv::NoDisplayMessage(QStringLiteral("scvprofile"))), stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivana Profile"));
    scv::WidgetInteraction interaction;
    // The directory path ends in a slash.
    scv::profile::ScrivanaProfileForm form(QCoreApplication::applicationDirPath() +
                                           QLatin1Char('/'));
    form.show();
    return app.exec();
}
