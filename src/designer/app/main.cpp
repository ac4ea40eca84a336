#include "designer/core/HeadlessCheck.h"
#include "designer/gui/TabForm.h"
#include "shared/core/DisplayCheck.h"
#include "shared/widgets/ProgramIcon.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>
#include <cstdio>

using scv::designer::HeadlessCheck;

int main(int argc, char* argv[]) {
    QStringList given;
    for (int k = 1; k < argc; ++k)
        given << QString::fromLocal8Bit(argv[k]);
    const QStringList arguments = scv::WithoutPlatformArgument(given);

    if (HeadlessCheck::isHeadless(arguments)) {
        // The check needs no display.
        QCoreApplication application(argc, argv);
        return HeadlessCheck::run(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                  arguments);
    }
    if (!scv::DisplayAvailable(given, QProcessEnvironment::systemEnvironment())) {
        std::fputs(qUtf8Printable(scv::NoDisplayMessage(QStringLiteral("scvdesign")) +
                                  QStringLiteral("Without one only --check FORM.tdf [--all] "
                                                 "and --help run.\n")),
                   stderr);
        return HeadlessCheck::CouldNotRun;
    }

    QApplication application(argc, argv);
    QApplication::setWindowIcon(scv::ProgramIcon(scv::ProgramEmblem::Pen));
    scv::WidgetInteraction interaction;
    scv::designer::TabForm form(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (!form.startUp())
        return 0;
    form.show();
    return application.exec();
}
