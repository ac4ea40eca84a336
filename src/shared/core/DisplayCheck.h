#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace scv {

// Whether a program may go on to open its window. Where windows need an X or Wayland server,
// DISPLAY or WAYLAND_DISPLAY must name one; a platform chosen explicitly (QT_QPA_PLATFORM, or
// -platform NAME among the arguments, as tests do with "offscreen") is left to Qt. Without
// this check Qt aborts with a core dump.
bool DisplayAvailable(const QStringList& arguments, const QProcessEnvironment& environment);

// The arguments without Qt's own "-platform NAME", which the program's options do not know.
QStringList WithoutPlatformArgument(const QStringList& arguments);

// What a program prints when there is no display: its name, then the reason.
QString NoDisplayMessage(const QString& program);

} // namespace scv
