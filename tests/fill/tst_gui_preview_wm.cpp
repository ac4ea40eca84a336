// File > "Pre&view" under a real window manager: the window is put on screen beside the main
// window, shows the sample letter's pages, and its keys work while a new preview is made.
#include "WindowManagerProbe.h"
#include "tst_gui_support.h"

#include "shared/widgets/PreviewWindow.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>

using namespace scv;
using namespace scv::fill;
using namespace WindowManagerProbe;

class TestGuiPreviewWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void previewOfTheSampleForm();

private:
    QTemporaryDir m_cache;
};

void TestGuiPreviewWindowManager::initTestCase() {
    const QString missing = missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(m_cache.isValid());
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
}

void TestGuiPreviewWindowManager::previewOfTheSampleForm() {
    GuiWindow w;
    QVERIFY(w.start());
    QVERIFY(managed(w.form.get()));
    w.form->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(w.form->isActiveWindow(), 10000);
    w.form->controller().cbxJumplist_Click(2);
    QTest::keyClicks(w.get<QPlainTextEdit>("Memo_tbxData"), QStringLiteral("Miller"));

    // The key of the menu item, as a person presses it.
    typeKeys({"F5"});
    PreviewWindow* preview = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (preview = w.window<PreviewWindow>(QStringLiteral("PreviewForm"))) != nullptr, 10000);
    QVERIFY(managed(preview));
    QVERIFY(normalState(preview));
    QTRY_VERIFY_WITH_TIMEOUT(preview->document()->pageCount() > 0, 180000);
    QVERIFY(preview->document()->getAllText(0).text().contains(QStringLiteral("Ms. Miller")));
    // The tools fit the window: none is pushed into the toolbar's overflow.
    auto* tools = preview->findChild<QToolBar*>(QStringLiteral("tlbPreview"));
    for (QAction* action : tools->actions()) {
        if (QWidget* button = tools->widgetForAction(action))
            QVERIFY2(button->isVisible(), qPrintable(action->text()));
    }
    // The preview has the keys: F5 there refreshes.
    preview->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(preview->isActiveWindow(), 10000);
    // The kept LibreOffice may answer before a look at the status could see it busy: the
    // document loaded anew tells that the refresh ran.
    QSignalSpy reloaded(preview->document(), &QPdfDocument::statusChanged);
    typeKeys({"F5"});
    QTRY_VERIFY_WITH_TIMEOUT(!reloaded.isEmpty() && !preview->statusText().startsWith("Making"),
                             180000);
    QCOMPARE(preview->document()->status(), QPdfDocument::Status::Ready);
    QVERIFY(preview->document()->pageCount() > 0);

    // A picture of the screen for a person to look at, when one is asked for.
    const QString shot = qEnvironmentVariable("SCV_PREVIEW_SHOT");
    if (!shot.isEmpty()) {
        QTest::qWait(1000);
        // The root window: both windows with the window manager's frames.
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
    }
    QVERIFY(w.ui.boxes.isEmpty());
}

QTEST_MAIN(TestGuiPreviewWindowManager)
#include "tst_gui_preview_wm.moc"
