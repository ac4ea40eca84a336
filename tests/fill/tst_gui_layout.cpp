/*
 * Tests the anchored-layout arithmetic without any window, with every placement given in twips.
 * TagLayout moves or stretches a control or line by a four-character tag, builds four frame panels
 * around a rectangle, finds where the tool column starts, and fills unset stored window geometry
 * from the main window. ResizeTracker turns each size and state change into size differences, a
 * decision whether to store geometry, and whether to hide or show the sub-windows.
 */
#include "fill/gui/TagLayout.h"

#include <QTest>

using namespace scv::fill;

// The anchored resizing without a window: placements in twips.
class TestGuiLayout : public QObject {
    Q_OBJECT

private slots:
    void adjustByTag_data();
    void adjustByTag();
    void adjustLineByTag_data();
    void adjustLineByTag();
    void createFrame();
    void toolColumnOrigin();
    void adjustWindows_data();
    void adjustWindows();
    void resize_data();
    void resize();
    void subWindows();
};

// The four tag characters mean, in order: move right by the width difference, move down by the
// height difference, widen, and heighten. Only '1' counts, so "2011" acts like "0011". A tag that
// is not exactly four characters long, including an empty tag, changes nothing.
void TestGuiLayout::adjustByTag_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QRect>("expected"); // from 100, 200, 300 x 400 by +1000 wide, +500 tall

    QTest::newRow("0000 stays") << "0000" << QRect(100, 200, 300, 400);
    QTest::newRow("1000 right") << "1000" << QRect(1100, 200, 300, 400);
    QTest::newRow("0100 lower") << "0100" << QRect(100, 700, 300, 400);
    QTest::newRow("0010 wider") << "0010" << QRect(100, 200, 1300, 400);
    QTest::newRow("0001 taller") << "0001" << QRect(100, 200, 300, 900);
    QTest::newRow("0011 both") << "0011" << QRect(100, 200, 1300, 900);
    QTest::newRow("0110 lower wider") << "0110" << QRect(100, 700, 1300, 400);
    QTest::newRow("1001 right taller") << "1001" << QRect(1100, 200, 300, 900);
    QTest::newRow("1100 right lower") << "1100" << QRect(1100, 700, 300, 400);
    QTest::newRow("2011 only 1 counts") << "2011" << QRect(100, 200, 1300, 900);
    QTest::newRow("three characters") << "111" << QRect(100, 200, 300, 400);
    QTest::newRow("five characters") << "11111" << QRect(100, 200, 300, 400);
    QTest::newRow("no tag") << "" << QRect(100, 200, 300, 400);
}

void TestGuiLayout::adjustByTag() {
    QFETCH(QString, tag);
    QFETCH(QRect, expected);
    // The rectangle (100, 200, 300 × 400) is adjusted by +1000 in width and +500 in height.
    ControlPlacement control = ControlPlacement::control(tag, 100, 200, 300, 400);
    TagLayout::AdjustByTag(control, 1000, 500);
    QCOMPARE(control.rect, expected);
}

// For lines, moving shifts both ends, and stretching extends only the second end. For example,
// "1001" moves x from 2520 to 3520 and moves y2 from 2640 to 3140, while y1 stays at 960.
void TestGuiLayout::adjustLineByTag_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QLine>("line");
    QTest::addColumn<QLine>("expected"); // by +1000 wide, +500 tall

    // Line4, lneDivider2, lneDivider, Line1, Line2 with their own Tags.
    QTest::newRow("Line4 1000") << "1000" << QLine(4440, 1440, 4440, 3240)
                                << QLine(5440, 1440, 5440, 3240);
    QTest::newRow("lneDivider2 0110")
        << "0110" << QLine(120, 4320, 6840, 4320) << QLine(120, 4820, 7840, 4820);
    QTest::newRow("lneDivider 0000")
        << "0000" << QLine(120, 360, 4080, 360) << QLine(120, 360, 4080, 360);
    QTest::newRow("Line1 1001") << "1001" << QLine(2520, 960, 2520, 2640)
                                << QLine(3520, 960, 3520, 3140);
    QTest::newRow("Line2 0010") << "0010" << QLine(240, 1320, 6480, 1320)
                                << QLine(240, 1320, 7480, 1320);
}

void TestGuiLayout::adjustLineByTag() {
    QFETCH(QString, tag);
    QFETCH(QLine, line);
    QFETCH(QLine, expected);
    ControlPlacement control =
        ControlPlacement::lineFrom(tag, line.x1(), line.y1(), line.x2(), line.y2());
    TagLayout::AdjustByTag(control, 1000, 500);
    QCOMPARE(control.line, expected);
}

void TestGuiLayout::createFrame() {
    // FSSTab at its design place.
    const std::array<QRect, 4> panels = TagLayout::CreateFrame(QRect(120, 480, 6732, 3492));
    QCOMPARE(panels[0], QRect(70, 430, 6832, 300));
    QCOMPARE(panels[1], QRect(70, 3922, 6832, 250));
    QCOMPARE(panels[2], QRect(70, 430, 250, 3592));
    QCOMPARE(panels[3], QRect(6802, 430, 250, 3592));
}

void TestGuiLayout::toolColumnOrigin() {
    // The column of tool windows starts at the main window's top right corner.
    QCOMPARE(TagLayout::ToolColumnOrigin(QRect(252, 972, 7008, 6000)), QPoint(7260, 972));
}

// Each row holds six stored values. −1 means unset and takes the given window's value, while 0
// counts as set.
void TestGuiLayout::adjustWindows_data() {
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("all set") << QList<int>{100, 200, 8000, 7000, 3000, 2000}
                             << QRect(100, 200, 8000, 7000);
    QTest::newRow("none set") << QList<int>{-1, -1, -1, -1, -1, -1} << QRect(252, 972, 7008, 5256);
    QTest::newRow("size only") << QList<int>{-1, -1, 9000, 6500, -1, -1}
                               << QRect(252, 972, 9000, 6500);
    QTest::newRow("zero is set") << QList<int>{0, 0, -1, -1, -1, -1} << QRect(0, 0, 7008, 5256);
}

void TestGuiLayout::adjustWindows() {
    QFETCH(QList<int>, stored);
    QFETCH(QRect, expected);
    // The array starts zeroed, and then the row's six values are copied in.
    std::array<int, 6> geometry{};
    std::copy(stored.begin(), stored.end(), geometry.begin());
    QCOMPARE(TagLayout::AdjustWindows(geometry, QRect(252, 972, 7008, 5256)), expected);
    // The values not set take the window's own; the Defaults size is not the main window's.
    QCOMPARE(geometry[0], expected.left());
    QCOMPARE(geometry[3], expected.height());
    // Slots 4 and 5 keep their stored values, even −1.
    QCOMPARE(geometry[4], stored[4]);
    QCOMPARE(geometry[5], stored[5]);
}

// The tracker has a 6000 × 6000 minimum and was last 7008 × 6500. A size below the minimum is
// raised to 6000 × 6000, giving differences of 6000 − 7008 = −1008 and 6000 − 6500 = −500. A
// maximised window gives 12192 and 7500 but stores no geometry. A minimised window adjusts
// nothing.
void TestGuiLayout::resize_data() {
    QTest::addColumn<int>("state"); // ResizeTracker::WindowState
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("adjust");
    QTest::addColumn<QSize>("result");
    QTest::addColumn<int>("difWidth");
    QTest::addColumn<int>("difHeight");
    QTest::addColumn<bool>("store");

    using S = ResizeTracker::WindowState;
    QTest::newRow("wider") << int(S::Normal) << QSize(8008, 6500) << true << QSize(8008, 6500)
                           << 1000 << 0 << true;
    QTest::newRow("taller") << int(S::Normal) << QSize(7008, 7000) << true << QSize(7008, 7000) << 0
                            << 500 << true;
    QTest::newRow("below minimum") << int(S::Normal) << QSize(3000, 2000) << true
                                   << QSize(6000, 6000) << -1008 << -500 << true;
    QTest::newRow("maximised") << int(S::Maximised) << QSize(19200, 14000) << true
                               << QSize(19200, 14000) << 12192 << 7500 << false;
    QTest::newRow("minimised") << int(S::Minimised) << QSize(2000, 300) << false << QSize(2000, 300)
                               << 0 << 0 << false;
}

void TestGuiLayout::resize() {
    QFETCH(int, state);
    QFETCH(QSize, size);
    QFETCH(bool, adjust);
    QFETCH(QSize, result);
    QFETCH(int, difWidth);
    QFETCH(int, difHeight);
    QFETCH(bool, store);
    ResizeTracker tracker(QSize(6000, 6000));
    tracker.load(QSize(7008, 6500));
    const ResizeTracker::Outcome outcome = tracker.resized(ResizeTracker::WindowState(state), size);
    QCOMPARE(outcome.adjust, adjust);
    QCOMPARE(outcome.size, result);
    QCOMPARE(outcome.difWidth, difWidth);
    QCOMPARE(outcome.difHeight, difHeight);
    QCOMPARE(outcome.storeGeometry, store);
    // The next change counts from the size now seen (the old one after a minimise).
    const QSize seen = adjust ? result : QSize(7008, 6500);
    QCOMPARE(tracker.lastSize(), seen);
    QCOMPARE(tracker.resized(ResizeTracker::WindowState::Normal, seen + QSize(15, 30)).difHeight,
             30);
}

// Entering the minimised state hides the sub-windows, and leaving it, whether to maximised or
// normal, shows them. A repeated minimise and every other change keep them as they are.
void TestGuiLayout::subWindows() {
    using S = ResizeTracker::WindowState;
    using W = ResizeTracker::SubWindows;
    ResizeTracker tracker(QSize(6000, 6000));
    tracker.load(QSize(7008, 6000));
    const QList<QPair<S, W>> sequence = {{S::Normal, W::Keep},    {S::Maximised, W::Keep},
                                         {S::Minimised, W::Hide}, {S::Minimised, W::Keep},
                                         {S::Maximised, W::Show}, {S::Normal, W::Keep},
                                         {S::Minimised, W::Hide}, {S::Normal, W::Show}};
    for (const auto& [state, expected] : sequence)
        QCOMPARE(tracker.AdjustSubWindows(state), expected);
}

// These tests need no GUI application.
QTEST_GUILESS_MAIN(TestGuiLayout)
#include "tst_gui_layout.moc"
