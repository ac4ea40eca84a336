#include "shared/widgets/Twips.h"
#include "tst_gui_support.h"

#include <QPushButton>
#include <QTabWidget>

using namespace scv;
using namespace scv::fill;

namespace {

// The measures of a placement: left, top, width, height, or for a line X1, Y1, X2, Y2.
QList<int> measures(const ControlPlacement& placement) {
    if (placement.isLine)
        return {placement.line.x1(), placement.line.y1(), placement.line.x2(), placement.line.y2()};
    return {placement.rect.left(), placement.rect.top(), placement.rect.width(),
            placement.rect.height()};
}

const QStringList Controls = {
    "cbxJumplist",   "Picture1_0",      "Picture1_1",      "Picture1_2",
    "Picture1_3",    "cmdBack",         "cmdNext",         "FSSTab",
    "Line4",         "PartRect",        "TotalRect",       "lneDivider2",
    "lneDivider",    "Msg_lblMessage",  "Memo_lblMessage", "Memo_tbxData",
    "Memo_cmdClear", "List_lblMessage", "List_lbxChoices", "Date_lblMessage",
    "lblMonth",      "Date_lbxMonth",   "lblDay",          "Date_tbxDay",
    "lblYear",       "Date_tbxYear",    "Line1",           "Line2",
    "Line3"};

} // namespace

using Changes = QMap<QString, QList<int>>;

// The main window's controls follow its size as their Tags say.
class TestGuiResize : public QObject {
    Q_OBJECT

private slots:
    void edgeCases_data();
    void edgeCases();
    void minimumSize();
    void storedGeometry();
    void minimiseHidesToolWindows();
};

void TestGuiResize::edgeCases_data() {
    QTest::addColumn<bool>("wider"); // else taller
    // Per control, which of its four measures change by the window's change.
    QTest::addColumn<Changes>("changes");

    Changes wider;
    for (const char* name : {"cmdBack", "cmdNext", "Memo_cmdClear", "lblDay", "Date_tbxDay",
                             "lblYear", "Date_tbxYear", "Picture1_3"})
        wider[name] = {1, 0, 0, 0}; // further right
    for (const char* name : {"Line1", "Line3", "Line4"})
        wider[name] = {1, 0, 1, 0}; // both ends further right
    for (const char* name :
         {"cbxJumplist", "FSSTab", "Msg_lblMessage", "Memo_lblMessage", "List_lblMessage",
          "Date_lblMessage", "Memo_tbxData", "List_lbxChoices", "Date_lbxMonth", "PartRect",
          "TotalRect", "Picture1_0", "Picture1_1"})
        wider[name] = {0, 0, 1, 0}; // wider
    for (const char* name : {"lneDivider2", "Line2"})
        wider[name] = {0, 0, 1, 0}; // the second end further right
    QTest::newRow("1000 wider") << true << wider;

    Changes taller;
    for (const char* name :
         {"cmdBack", "cmdNext", "Memo_cmdClear", "PartRect", "TotalRect", "Picture1_1"})
        taller[name] = {0, 1, 0, 0}; // lower
    taller["lneDivider2"] = {0, 1, 0, 1};
    for (const char* name : {"FSSTab", "Msg_lblMessage", "Memo_tbxData", "List_lbxChoices",
                             "Date_lbxMonth", "Picture1_2", "Picture1_3"})
        taller[name] = {0, 0, 0, 1}; // taller
    for (const char* name : {"Line1", "Line3"})
        taller[name] = {0, 0, 0, 1}; // the lower end further down
    QTest::newRow("500 taller") << false << taller;
}

void TestGuiResize::edgeCases() {
    QFETCH(bool, wider);
    QFETCH(Changes, changes);
    GuiWindow w;
    QVERIFY(w.start());
    QMap<QString, QList<int>> before;
    QMap<QString, QRect> pixelsBefore;
    for (const QString& name : Controls) {
        before[name] = measures(w.form->placement(name));
        pixelsBefore[name] = w.get<QWidget>(name)->geometry();
    }
    const QRect old = w.form->geometryTwips();
    const QSize step = wider ? QSize(TwipsToPixelsX(1000), 0) : QSize(0, TwipsToPixelsY(500));
    w.form->resize(w.form->size() + step);
    const QRect now = w.form->geometryTwips();
    // The change as the window measures it, in twips (1000 and 500 up to a pixel).
    const int change = wider ? now.width() - old.width() : now.height() - old.height();
    QVERIFY(qAbs(change - (wider ? 1000 : 500)) <= 15);
    QCOMPARE(wider ? now.height() : now.width(), wider ? old.height() : old.width());

    for (const QString& name : Controls) {
        const QList<int> factors = changes.value(name, {0, 0, 0, 0});
        QList<int> expected = before[name];
        for (int k = 0; k < 4; ++k)
            expected[k] += factors[k] * change;
        QCOMPARE(measures(w.form->placement(name)), expected);
        // The widget follows on screen: moved or grown by the window's change in pixels.
        const QRect pixels = w.get<QWidget>(name)->geometry();
        const QRect was = pixelsBefore[name];
        const int dx = pixels.left() - was.left();
        const int dwidth = pixels.right() - was.right();
        const int dy = pixels.top() - was.top();
        const int dheight = pixels.bottom() - was.bottom();
        const int shift = wider ? step.width() : step.height();
        const bool moves = factors[0] || factors[1];
        const bool grows = factors[2] || factors[3];
        const int near = wider ? dx : dy;
        const int far = wider ? dwidth : dheight;
        QVERIFY2(qAbs(near - (moves ? shift : 0)) <= 1, qPrintable(name));
        QVERIFY2(qAbs(far - ((moves || grows) ? shift : 0)) <= 1, qPrintable(name));
    }
    // The normal window's place and size are recorded for the next run.
    const std::array<int, 6>& stored = w.form->controller().State.Settings.Geometry;
    QCOMPARE(stored[UserSettings::MainWidth], now.width());
    QCOMPARE(stored[UserSettings::MainHeight], now.height());
}

void TestGuiResize::minimumSize() {
    GuiWindow w;
    QVERIFY(w.start());
    // The design size is below the minimum height: the window starts at 6000 high.
    QCOMPARE(w.form->geometryTwips().height(), 6000);
    const QString fsstabWidth = QString::number(w.form->placement("FSSTab").rect.width());
    w.form->resize(TwipsToPixelsX(3000), TwipsToPixelsY(2000));
    QCOMPARE(w.form->geometryTwips().size(), QSize(6000, 6000));
    // The controls followed the window down to its minimum, not below.
    const int shrink = w.form->placement("FSSTab").rect.width() - fsstabWidth.toInt();
    QCOMPARE(shrink, 6000 - PixelsToTwipsX(TwipsToPixelsX(7008)));
    QCOMPARE(w.form->controller().State.Settings.Geometry[UserSettings::MainWidth], 6000);
}

void TestGuiResize::storedGeometry() {
    GuiWindow w;
    UserSettings settings;
    ReadSettings(w.dir.filePath("settings.txt"), settings);
    settings.Geometry = {300, 600, 9000, 7500, -1, -1};
    WriteSettings(w.dir.filePath("settings.txt"), settings);
    QVERIFY(w.start());
    QCOMPARE(w.form->geometryTwips(), QRect(300, 600, 9000, 7500));
    // The controls were adjusted by the difference from the design size.
    const int designWidth = PixelsToTwipsX(TwipsToPixelsX(7008));
    QCOMPARE(w.form->placement("FSSTab").rect.width(), 6732 + 9000 - designWidth);
    QCOMPARE(w.form->placement("cmdNext").rect.left(), 5400 + 9000 - designWidth);
    QCOMPARE(w.form->placement("lneDivider").line, QLine(120, 360, 4080, 360));
    // Unset Defaults measures are left to the Defaults window.
    QCOMPARE(w.form->controller().State.Settings.Geometry[UserSettings::DefaultsWidth], -1);
}

void TestGuiResize::minimiseHidesToolWindows() {
    GuiWindow w;
    QVERIFY(w.start());
    auto* tool = new QWidget(w.form.get(), Qt::Tool);
    tool->setObjectName("ToolWindow");
    tool->show();
    const QRect placed = w.form->geometryTwips();
    const QRect fsstab = w.form->placement("FSSTab").rect;
    w.form->showMinimized();
    QVERIFY(w.form->isMinimized());
    QVERIFY(!tool->isVisible());
    // Minimised: no control moves, no geometry is recorded.
    QCOMPARE(w.form->placement("FSSTab").rect, fsstab);
    QCOMPARE(w.form->controller().State.Settings.Geometry[UserSettings::MainWidth], placed.width());
    w.form->showNormal();
    QVERIFY(!w.form->isMinimized());
    QVERIFY(tool->isVisible());
    QVERIFY(w.form->isVisible());
}

QTEST_MAIN(TestGuiResize)
#include "tst_gui_resize.moc"
