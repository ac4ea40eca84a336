#include "designer/core/HeadlessCheck.h"
#include "designer/gui/TabForm.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

using scv::designer::HeadlessCheck;

namespace {

// Without a platform named and without a display, QApplication would abort with Qt's own
// message; say what the program can still do instead.
bool hasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int k = 1; k < argc; ++k)
        arguments << QString::fromLocal8Bit(argv[k]);

    if (HeadlessCheck::isHeadless(arguments)) {
        // The check needs no display.
        QCoreApplication application(argc, argv);
        return HeadlessCheck::run(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                  arguments);
    }
    if (!hasDisplay()) {
        std::fputs("scvdesign: no display to show the editor's window on; only --check "
                   "FORM.tdf [--all] and --help run without one.\n",
                   stderr);
        return HeadlessCheck::CouldNotRun;
    }

    QApplication application(argc, argv);
    scv::WidgetInteraction interaction;
    scv::designer::TabForm form(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (!form.startUp())
        return 0;
    form.show();
    return application.exec();
}
