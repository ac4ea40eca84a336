#include "designer/core/HeadlessCheck.h"

#include <QCoreApplication>
#include <cstdio>

using scv::designer::HeadlessCheck;

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (!HeadlessCheck::isHeadless(arguments)) {
        // The editor's window is not part of this build yet.
        std::fputs("scvdesign: this build has no editor window yet; only --check FORM.tdf "
                   "[--all] and --help are available.\n",
                   stderr);
        return HeadlessCheck::CouldNotRun;
    }
    return HeadlessCheck::run(QCoreApplication::applicationDirPath() + QLatin1Char('/'), arguments);
}
