// The memo tool windows under a real window manager: the column beside the main window with
// the frames the window manager draws, minimising, and the tools used by keys as a person
// types them.
#include "MemoToolSteps.h"
#include "ModalWidget.h"
#include "WindowManagerProbe.h"
#include "fill/gui/DefaultForm.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>

using namespace scv;
using namespace scv::fill;

using namespace WindowManagerProbe;

namespace {

// Keys as the X server delivers them to the window that has the focus.
void typeKeys(const QStringList& keys) {
    for (const QString& key : keys) {
        run("xdotool", {"key", "--clearmodifiers", key});
        QTest::qWait(150);
    }
}

} // namespace

class TestGuiMemoToolsWindowManager : public QObject {
    Q_OBJECT

private slots:
    void columnOfFramedWindows();
    void minimisingHidesTheTools();
    void keysTypedForReal();
};

void TestGuiMemoToolsWindowManager::columnOfFramedWindows() {
    ToolSteps w;
    QWidget* defaults = w.window(QStringLiteral("DefaultForm"));
    QWidget* files = w.window(QStringLiteral("FileForm"));
    QVERIFY(managed(w.form.get()));
    QVERIFY(managed(defaults));
    QVERIFY(managed(files));
    const QRect main = w.form->frameGeometry();
    const QRect top = defaults->frameGeometry();
    const QRect below = files->frameGeometry();
    // Against the main window's right edge from its top, no gap and no overlap between them.
    QCOMPARE(top.topLeft(), QPoint(main.right() + 1, main.top()));
    QCOMPARE(below.topLeft(), QPoint(main.right() + 1, top.bottom() + 1));
    // The memo keeps the focus.
    QTRY_VERIFY(w.form->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);
}

void TestGuiMemoToolsWindowManager::minimisingHidesTheTools() {
    ToolSteps w;
    QWidget* defaults = w.window(QStringLiteral("DefaultForm"));
    QVERIFY(managed(w.form.get()));
    QVERIFY(managed(defaults));
    const QPoint place = defaults->frameGeometry().topLeft();
    run("xdotool", {"windowminimize", QString::number(w.form->winId())});
    QTRY_VERIFY(w.form->isMinimized());
    QTRY_VERIFY(!defaults->isVisible());
    QVERIFY(!w.window(QStringLiteral("FileForm")));
    w.form->showNormal();
    w.form->activateWindow();
    QTRY_VERIFY(defaults->isVisible());
    QVERIFY(w.window(QStringLiteral("FileForm")));
    QVERIFY(managed(defaults));
    QCOMPARE(defaults->frameGeometry().topLeft(), place);
}

// A hot key, Alt+D and Enter in the Defaults list, Alt+G with a real file dialog: the keys
// the window manager's focus hands to each window.
void TestGuiMemoToolsWindowManager::keysTypedForReal() {
    ToolSteps w(QStringLiteral("2A<referenced to>Sincerely"));
    w.dir.write(QStringLiteral("lines.txt"), "one\ntwo\n");
    QVERIFY(managed(w.form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);
    typeKeys({"H", "i", "space", "ctrl+a"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("Hi Sincerely"));

    typeKeys({"alt+d"});
    QTRY_COMPARE(QApplication::focusWidget(), w.choices());
    typeKeys({"Return"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("Hi SincerelyAlpha"));
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);

    // Alt+G opens the real file dialog, in the field's folder; the file name is typed into it.
    WidgetInteraction real;
    InteractionScope realDialogs(&real);
    QString startedIn;
    onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        startedIn = dialog->directory().absolutePath();
        managed(dialog);
        run("xdotool", {"type", "--delay", "30", "lines.txt"});
        typeKeys({"Return"});
        if (!QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000))
            dialog->reject();
    });
    typeKeys({"alt+g"});
    QTRY_COMPARE(startedIn, QDir(w.dir.path()).absolutePath());
    QTRY_COMPARE(w.shownValue(), QStringLiteral("Hi SincerelyAlphaone\r\ntwo\r\n"));
    // Typing goes on in the memo.
    typeKeys({"x"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("Hi SincerelyAlphaone\r\ntwo\r\nx"));
}

QTEST_MAIN(TestGuiMemoToolsWindowManager)
#include "tst_gui_memotools_wm.moc"
