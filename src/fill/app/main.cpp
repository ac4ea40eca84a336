#include "fill/core/CommandLine.h"
#include "fill/core/HeadlessGenerate.h"
#include "fill/gui/MainForm.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>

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

    QApplication application(argc, argv);
    scv::WidgetInteraction interaction;
    scv::fill::MainForm form(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (!form.start(arguments))
        return 0;
    return application.exec();
}
