// File > "Generate PDF" under a real window manager, typed as a person types: the menu closes
// and the window keeps taking keys while LibreOffice converts.
#include "BatchTestSupport.h"
#include "WindowManagerProbe.h"
#include "tst_gui_support.h"

#include <QComboBox>
#include <QMenu>

using namespace scv;
using namespace scv::fill;

using namespace WindowManagerProbe;

namespace {

// Whether the X server shows the window: a window unmapped or destroyed is not shown.
bool viewable(WId window) {
    return run("xwininfo", {"-id", QString::number(window)}).contains("Map State: IsViewable");
}

} // namespace

class TestGuiPdfWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void menuClosesAndWindowTakesKeys();
};

void TestGuiPdfWindowManager::initTestCase() {
    const QString missing = WindowManagerProbe::missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void TestGuiPdfWindowManager::menuClosesAndWindowTakesKeys() {
    GuiWindow w;
    // The letter holds the user's name, which makes the stand-in wait for a file "go".
    UserSettings settings;
    settings.Name = QStringLiteral("WAITGO");
    settings.EditorFilename = w.dir.filePath(QStringLiteral("editor"));
    WriteSettings(w.dir.filePath(QStringLiteral("settings.txt")), settings);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", MakeFakeOffice(w.dir).toLocal8Bit());
    QVERIFY(w.start());
    QVERIFY(managed(w.form.get()));
    w.form->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(w.form->isActiveWindow(), 10000);

    auto* file = w.get<QMenu>("mnuFile");
    typeKeys({"alt+f"});
    QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), 10000);
    const WId menuWindow = file->winId();
    QTRY_VERIFY_WITH_TIMEOUT(viewable(menuWindow), 10000);
    typeKeys({"p"});
    qputenv("PATH", path);
    FillController& core = w.form->controller();
    QTRY_VERIFY_WITH_TIMEOUT(core.Fn.generatingPdf(), 10000);
    // The menu is gone from the screen, not only hidden in the toolkit's books.
    QVERIFY(!file->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!viewable(menuWindow), 10000);
    QVERIFY(!w.get<QAction>("mnuFileItemPDF")->isEnabled());

    // Keys still work the window while LibreOffice runs: "&Next >" steps on.
    typeKeys({"alt+n"});
    QTRY_COMPARE_WITH_TIMEOUT(w.get<QComboBox>("cbxJumplist")->currentIndex(), 1, 10000);
    QVERIFY(core.Fn.generatingPdf());

    w.dir.write("fake-office/go", "");
    QTRY_VERIFY_WITH_TIMEOUT(!core.Fn.generatingPdf(), 60000);
    QVERIFY(w.ui.boxes.isEmpty());
    QCOMPARE(w.ui.startedPrograms.size(), 1);
    QCOMPARE(w.ui.startedPrograms.at(0).arguments, QStringList{w.dir.filePath("temp.pdf")});
    QVERIFY(w.get<QAction>("mnuFileItemPDF")->isEnabled());
}

QTEST_MAIN(TestGuiPdfWindowManager)
#include "tst_gui_pdf_wm.moc"
