// The seam's real message boxes under a window manager: each is wide enough for the title bar
// the window manager draws to show its whole title.
#include "ModalWidget.h"
#include "WindowManagerProbe.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>

using namespace scv;
using namespace WindowManagerProbe;

namespace {

// The width of the window as the X server has it once the window manager has placed it.
int serverWidth(QWidget* window) {
    // xdotool prints a line such as "Geometry: 320x140"; the first capture is the width, so that
    // line gives 320. Output without such a line, as when the window is unknown, gives -1.
    const QString geometry = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                             QString::number(window->winId())});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    return size.hasMatch() ? size.captured(1).toInt() : -1;
}

} // namespace

// Each data row shows one real message box through WidgetInteraction and checks, after it closes,
// what the window manager made of it.
class WidgetInteractionWindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shortBoxShowsItsWholeTitle_data();
    void shortBoxShowsItsWholeTitle();
};

void WidgetInteractionWindowManagerTest::initTestCase() {
    // A non-empty answer names what is missing, and it is used as the reason for skipping every
    // test.
    const QString missing = missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

// The box texts are short, so in most rows the title is at least as long as the text. Only "alone,
// look-up" shows the box without a window under it, and only "question" has two buttons.
void WidgetInteractionWindowManagerTest::shortBoxShowsItsWholeTitle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<MessageButtons>("buttons");
    // The box stands over a program's window, as it does in the programs, or on its own.
    QTest::addColumn<bool>("overWindow");
    QTest::newRow("fill-in, look-up")
        << "No match found!"
        << "Database Search" << MessageIcon::Information << MessageButtons::Ok << true;
    QTest::newRow("fill-in, auto-save")
        << "Town is empty!"
        << "Scrivana Wizard" << MessageIcon::Information << MessageButtons::Ok << true;
    QTest::newRow("fill-in, command error")
        << "Error: x 5"
        << "Scrivana Wizard 32" << MessageIcon::None << MessageButtons::Ok << true;
    QTest::newRow("editor, check")
        << "Look's good."
        << "Scrivana Editor" << MessageIcon::Information << MessageButtons::Ok << true;
    QTest::newRow("settings, saved")
        << "Settings saved."
        << "Scrivana Profile" << MessageIcon::Information << MessageButtons::Ok << true;
    QTest::newRow("error box") << "Overflow: 6"
                               << "Error!" << MessageIcon::Stop << MessageButtons::Ok << true;
    QTest::newRow("alone, look-up")
        << "No match found!"
        << "Database Search" << MessageIcon::Information << MessageButtons::Ok << false;
    QTest::newRow("question") << "Save?"
                              << "Scrivana Wizard" << MessageIcon::Question << MessageButtons::YesNo
                              << true;
}

void WidgetInteractionWindowManagerTest::shortBoxShowsItsWholeTitle() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(MessageIcon, icon);
    QFETCH(MessageButtons, buttons);
    QFETCH(bool, overWindow);
    // The program's window lives for the whole test but is shown only for rows that ask for it. It
    // must be managed and active before the box opens, so the box stands over a placed window.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Scrivana"));
    window.resize(600, 400);
    if (overWindow) {
        window.show();
        QVERIFY(managed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    WidgetInteraction interaction;
    // The action fills these, and the checks read them after messageBox has returned. Their
    // starting values fail those checks when the box never shows or the window manager never takes
    // it.
    int shownWidth = -1;
    int titleWidth = 0;
    QString shownTitle;
    bool wholeOnScreen = false;
    // The watch must outlive messageBox, because its action runs inside the box's own event loop
    // and writes into this function's variables.
    const ModalWatch watch = onNextModal<QMessageBox>([&](QMessageBox* box) {
        // No box came within ten seconds, so there is nothing to measure or close.
        if (!box)
            return;
        // Measuring is done only once the window manager has placed the box; before that the
        // server's width and title are not the ones it drew.
        if (managed(box)) {
            shownWidth = serverWidth(box);
            titleWidth = TitleBarWidth(box);
            shownTitle = windowProperty(box, QStringLiteral("_NET_WM_NAME"));
            // The frame geometry takes in the title bar and borders, so the check fails when any
            // of the decoration lies off the screen.
            wholeOnScreen = box->screen()->geometry().contains(box->frameGeometry());
            // Where asked to, what a person sees is kept to be looked at.
            const QString shots = qEnvironmentVariable("SCV_SCREENSHOTS");
            // The file is named after the data tag, with each run of non-word characters turned
            // into one dash: "fill-in, look-up" becomes "fill-in-look-up.png".
            if (!shots.isEmpty())
                run(QStringLiteral("import"),
                    {QStringLiteral("-window"), QStringLiteral("root"),
                     QDir(shots).filePath(QString::fromLatin1(QTest::currentDataTag())
                                              .replace(QRegularExpression(QStringLiteral("\\W+")),
                                                       QStringLiteral("-")) +
                                          QStringLiteral(".png"))});
        }
        // Clicking a button ends the box's event loop, which lets messageBox return. For Yes/No
        // this is whichever button the box lists first.
        box->buttons().constFirst()->click();
    });
    interaction.messageBox(text, title, icon, buttons);
    // The title read back from the server must contain the box's title in double quotes.
    QVERIFY2(shownTitle.contains(QLatin1Char('"') + title + QLatin1Char('"')),
             qPrintable(shownTitle));
    QVERIFY(wholeOnScreen);
    // The width the server reports must reach at least the width the title bar needs for the whole
    // title.
    QVERIFY2(
        shownWidth >= titleWidth,
        qPrintable(QStringLiteral("%1 wide, the title needs %2").arg(shownWidth).arg(titleWidth)));
}

QTEST_MAIN(WidgetInteractionWindowManagerTest)
#include "tst_WidgetInteraction_wm.moc"
