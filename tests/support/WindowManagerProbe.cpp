#include "WindowManagerProbe.h"

#include <QProcess>
#include <QTest>
#include <QWidget>

namespace WindowManagerProbe {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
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
    QTest::qWait(300);
    return taken;
}

bool iconic(QWidget* window) {
    return windowProperty(window, QStringLiteral("WM_STATE")).contains(QLatin1String("Iconic"));
}

void minimise(QWidget* window) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowminimize"), QString::number(window->winId())});
}

void close(QWidget* window) {
    window->activateWindow();
    const QString id = QString::number(window->winId());
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    run(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--window"), id, QStringLiteral("alt+F4")});
    QTest::qWait(500);
}

} // namespace WindowManagerProbe
