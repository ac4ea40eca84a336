#include "CommandLine.h"
#include "HeadlessGenerate.h"

#include <QCoreApplication>
#include <cstdio>

using scv::fill::CommandLine;

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int k = 1; k < argc; ++k)
        arguments << QString::fromLocal8Bit(argv[k]);

    if (CommandLine::modeOf(arguments) != CommandLine::Mode::Window) {
        // The headless command needs no display.
        QCoreApplication application(argc, argv);
        return scv::fill::HeadlessGenerate::run(
            QCoreApplication::applicationDirPath() + QLatin1Char('/'), arguments);
    }

    // The fill-in window is started here once it is built.
    std::fputs(qUtf8Printable(CommandLine::usage()), stderr);
    return 2;
}
