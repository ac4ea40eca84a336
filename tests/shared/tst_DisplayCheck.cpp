/*
 * Table-driven tests for two functions. DisplayAvailable decides from an argument list and an
 * environment map whether a window can be opened. WithoutPlatformArgument removes a named platform
 * option from an argument list. Each *_data function adds rows that the matching test reads back
 * by column name with QFETCH. The environment rows are NAME=VALUE texts that are turned into a
 * QProcessEnvironment before the call.
 */
#include "shared/core/DisplayCheck.h"

#include <QTest>

using namespace scv;

// Whether a program may open its window, decided before Qt is asked for a platform.
class DisplayCheckTest : public QObject {
    Q_OBJECT
private slots:
    void displayAvailable_data();
    void displayAvailable();
    void withoutPlatformArgument_data();
    void withoutPlatformArgument();
};

void DisplayCheckTest::displayAvailable_data() {
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("available");
    // Empty values count as unset: "DISPLAY=" and "QT_QPA_PLATFORM=" give false, just as having no
    // variables does. Any non-empty platform name gives true, not only offscreen.
    QTest::newRow("nothing") << QStringList() << QStringList() << false;
    QTest::newRow("X server") << QStringList{"DISPLAY=:0"} << QStringList() << true;
    QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList() << true;
    QTest::newRow("empty DISPLAY") << QStringList{"DISPLAY="} << QStringList() << false;
    QTest::newRow("offscreen platform")
        << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList() << true;
    QTest::newRow("any platform named")
        << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList() << true;
    QTest::newRow("empty platform") << QStringList{"QT_QPA_PLATFORM="} << QStringList() << false;
    // A platform given on the command line counts with one dash or two, wherever it stands, but
    // only when a name follows it.
    QTest::newRow("-platform") << QStringList() << QStringList{"f.tdf", "-platform", "offscreen"}
                               << true;
    QTest::newRow("--platform") << QStringList() << QStringList{"--platform", "vnc"} << true;
    QTest::newRow("-platform without a name") << QStringList() << QStringList{"-platform"} << false;
    // Other variables do not count, even a session type naming x11.
    QTest::newRow("other variables")
        << QStringList{"HOME=/root", "XDG_SESSION_TYPE=x11"} << QStringList() << false;
}

void DisplayCheckTest::displayAvailable() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, available);
    QProcessEnvironment values;
    // section('=', 0, 0) takes the text before the first '=' as the name, and section('=', 1)
    // takes everything after it. So "DISPLAY=" inserts DISPLAY with an empty value instead of
    // leaving it out.
    for (const QString& pair : environment)
        values.insert(pair.section('=', 0, 0), pair.section('=', 1));
    QCOMPARE(DisplayAvailable(arguments, values), available);
}

void DisplayCheckTest::withoutPlatformArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("left");
    // A list with no platform option comes back unchanged.
    QTest::newRow("none") << QStringList{"f.tdf", "--answers", "a.ans"}
                          << QStringList{"f.tdf", "--answers", "a.ans"};
    // The option is removed together with the name after it, at the front or at the end. A
    // trailing "-platform" with no name is kept, matching the row where it does not count as a
    // display.
    QTest::newRow("platform") << QStringList{"-platform", "offscreen", "f.tdf"}
                              << QStringList{"f.tdf"};
    QTest::newRow("--platform last")
        << QStringList{"f.tdf", "--platform", "xcb"} << QStringList{"f.tdf"};
    QTest::newRow("without a name")
        << QStringList{"f.tdf", "-platform"} << QStringList{"f.tdf", "-platform"};
}

void DisplayCheckTest::withoutPlatformArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, left);
    QCOMPARE(WithoutPlatformArgument(arguments), left);
}

QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "tst_DisplayCheck.moc"
