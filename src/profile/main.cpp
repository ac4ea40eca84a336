#include "profile/gui/ScrivanaProfileForm.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivana Profile"));
    scv::WidgetInteraction interaction;
    scv::ScrivanaProfileForm form(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    form.show();
    return app.exec();
}
