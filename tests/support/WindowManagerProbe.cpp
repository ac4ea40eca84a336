/*
 * Drives and inspects the program's windows under X by running xprop and xdotool as child
 * processes against each window's native id. Every helper goes through run, which waits for the
 * tool and returns its standard output. State checks are substring tests on xprop's text, and
 * actions are followed by short waits so the window manager can catch up.
 */
#include "WindowManagerProbe.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

namespace WindowManagerProbe {

QString missingWindowManager() {
    // Any platform but xcb, offscreen included, rules the tests out before the tools are checked.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral(
            "needs an X server with a window manager (tests/support/with-openbox)");
    for (const char* tool : {"xprop", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    }
    return QString();
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits at most 10 s; a tool that hangs or fails to start gives whatever output was read,
    // possibly nothing.
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString windowProperty(QWidget* window, const QString& name) {
    return run(QStringLiteral("xprop"),
               {QStringLiteral("-id"), QString::number(window->winId()), name});
}

bool managed(QWidget* window) {
    const bool taken = QTest::qWaitFor(
        [&] {
            return windowProperty(window, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"))
                .contains(QLatin1String("_NET_WM_ACTION"));
        },
        30000);
    // The 300 ms pause follows even when the 30 s wait timed out.
    QTest::qWait(300);
    return taken;
}

bool iconic(QWidget* window) {
    return windowProperty(window, QStringLiteral("WM_STATE")).contains(QLatin1String("Iconic"));
}

bool normalState(QWidget* window) {
    return windowProperty(window, QStringLiteral("WM_STATE")).contains(QLatin1String("Normal"));
}

void minimise(QWidget* window) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowminimize"), QString::number(window->winId())});
}

void activate(QWidget* window) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QString::number(window->winId())});
}

void close(QWidget* window) {
    window->activateWindow();
    const QString id = QString::number(window->winId());
    // --sync waits until the window is active, so alt+F4 reaches this window and not another.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    run(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--window"), id, QStringLiteral("alt+F4")});
    QTest::qWait(500);
}

void typeKeys(const QStringList& keys) {
    for (const QString& key : keys) {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
        QTest::qWait(150);
    }
}

} // namespace WindowManagerProbe
