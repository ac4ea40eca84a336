#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the X server and its window manager make of the program's windows, for the tests that
// run under a window manager: properties read with xprop, actions sent with xdotool.
namespace WindowManagerProbe {

// The function bits of _MOTIF_WM_HINTS as the toolkit sets them.
constexpr unsigned FunctionsGiven = 0x1;
constexpr unsigned FuncAll = 0x1;
constexpr unsigned FuncMinimise = 0x8;
constexpr unsigned FuncMaximise = 0x10;
constexpr unsigned FuncClose = 0x20;

// Why the tests cannot run here (no X server with a window manager, a tool missing), or the
// empty text when they can.
QString missingWindowManager();
// Runs a tool and gives its standard output.
QString run(const QString& program, const QStringList& arguments);
QString windowProperty(QWidget* window, const QString& name);
// The window manager has taken the window on once it says what the user may do with it; the
// activation that follows showing it is let pass before the test goes on.
bool managed(QWidget* window);
bool iconic(QWidget* window);
// The window manager shows the window as a normal window (neither iconic nor withdrawn).
bool normalState(QWidget* window);
void minimise(QWidget* window);
// What the window manager's window list does: asks it to bring the window back and activate it.
void activate(QWidget* window);
// What the window manager does on its close box: asks the window to close itself.
void close(QWidget* window);
// Keys as the X server delivers them to the window that has the focus, one after the other.
void typeKeys(const QStringList& keys);

} // namespace WindowManagerProbe
