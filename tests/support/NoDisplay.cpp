/*
 * Gives the process environment minus DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, for child
 * processes meant to see no display.
 */
#include "NoDisplay.h"

QProcessEnvironment EnvironmentWithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}
