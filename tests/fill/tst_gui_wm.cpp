/*
 * Checks the fill-in program's dialogs under a real window manager: the about box, a question box
 * from the seam and a file dialog. openDialog sets a one-shot watch for the next modal dialog
 * before the call that opens it, so each test's callback runs while the dialog is up and must
 * close it. The tests check the window manager's decoration hints and allowed actions, that
 * minimising a dialog or the main window can be undone, and that a pending question outlives a
 * minimise. Each test is skipped when no window manager is found.
 */
#include "ModalWidget.h"
#include "WindowManagerProbe.h"
#include "shared/widgets/AboutForm.h"
#include "shared/widgets/WidgetInteraction.h"
#include "tst_gui_support.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <functional>

using namespace scv;
using namespace scv::fill;

using namespace WindowManagerProbe;

namespace {

// The bits of the window manager hints the toolkit sets.
constexpr unsigned DecorationsGiven = 0x2;
constexpr unsigned DecorAll = 0x1;
constexpr unsigned DecorTitle = 0x8;
constexpr unsigned DecorMinimise = 0x20;
constexpr unsigned DecorMaximise = 0x40;

struct Decorations {
    QString hints;
    QString actions;
};

// An unmanaged window gives empty strings, which the caller reports as the window manager not
// taking the dialog on.
Decorations decorationsOf(QWidget* window) {
    if (!managed(window))
        return {};
    return {windowProperty(window, "_MOTIF_WM_HINTS"),
            windowProperty(window, "_NET_WM_ALLOWED_ACTIONS")};
}

} // namespace

// The fill-in program's windows and the seam's dialogs under a real window manager.
class TestGuiWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogDecorations_data();
    void dialogDecorations();
    void minimisingADialogKeepsTheProgram_data();
    void minimisingADialogKeepsTheProgram();
    void questionOutlivesMinimise_data();
    void questionOutlivesMinimise();
};

void TestGuiWindowManager::initTestCase() {
    // Skipping here skips every test of the class, since all of them need a managed window.
    const QString missing = WindowManagerProbe::missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void TestGuiWindowManager::dialogDecorations_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("about box") << "about";
    QTest::newRow("question") << "box";
    QTest::newRow("file dialog") << "file";
}

// Opens one of the dialogs over the main window and runs look on it; look must end it.
void openDialog(GuiWindow& w, WidgetInteraction& real, const QString& dialog,
                const std::function<void(QDialog*)>& look) {
    if (dialog == "about") {
        // The watch must be set before the trigger: the dialog runs its own event loop and the
        // trigger returns only after look has closed it. The watch lasts to the end of the branch.
        const ModalWatch watch = onNextModal<AboutForm>([look](AboutForm* about) { look(about); });
        w.trigger("mnuHelpItem_3");
    } else if (dialog == "box") {
        const ModalWatch watch = onNextModal<QMessageBox>([look](QMessageBox* box) { look(box); });
        real.messageBox("Save?", "Scrivana Wizard", MessageIcon::Question,
                        MessageButtons::YesNoCancel);
    } else {
        const ModalWatch watch =
            onNextModal<QFileDialog>([look](QFileDialog* file) { look(file); });
        FileDialogRequest request;
        request.title = "Open";
        request.cancelError = false;
        real.openFileName(request);
    }
}

void TestGuiWindowManager::dialogDecorations() {
    QFETCH(QString, dialog);
    GuiWindow w;
    QVERIFY(w.start());
    WidgetInteraction real;
    Decorations seen;
    // A null dialog leaves seen empty, so the hints check below fails instead of the callback
    // crashing.
    openDialog(w, real, dialog, [&](QDialog* modal) {
        if (!modal)
            return;
        seen = decorationsOf(modal);
        modal->reject();
    });
    QVERIFY2(!seen.hints.isEmpty(), "the window manager did not take the dialog on");
    // _MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, input mode, status
    const QStringList numbers = seen.hints.section('=', 1).split(',', Qt::SkipEmptyParts);
    QVERIFY2(numbers.size() >= 3, qPrintable(seen.hints));
    bool ok = false;
    const unsigned flags = numbers[0].trimmed().toUInt(&ok, 16);
    QVERIFY(ok);
    const unsigned decorations = numbers[2].trimmed().toUInt(&ok, 16);
    QVERIFY(ok);
    // Without the DecorationsGiven flag, the window manager would ignore the decoration bits
    // checked next.
    QVERIFY2(flags & DecorationsGiven, qPrintable(seen.hints));
    QVERIFY2(decorations & DecorTitle, qPrintable(seen.hints));
    QVERIFY2(!(decorations & (DecorAll | DecorMinimise | DecorMaximise)), qPrintable(seen.hints));
    // The window manager may still offer to minimise a dialog (openbox always does); what
    // follows is minimisingADialogKeepsTheProgram's.
    if (dialog != "file") // of a fixed size
        QVERIFY2(!seen.actions.contains("_NET_WM_ACTION_MAXIMIZE"), qPrintable(seen.actions));
    QVERIFY2(seen.actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(seen.actions));
}

void TestGuiWindowManager::minimisingADialogKeepsTheProgram_data() {
    // Runs on the same three dialogs as the decoration test.
    dialogDecorations_data();
}

void TestGuiWindowManager::minimisingADialogKeepsTheProgram() {
    QFETCH(QString, dialog);
    GuiWindow w;
    QVERIFY(w.start());
    QVERIFY(managed(w.form.get()));
    WidgetInteraction real;
    bool dialogManaged = false;
    bool wentAway = false;
    bool cameBack = false;
    openDialog(w, real, dialog, [&](QDialog* modal) {
        if (!modal)
            return;
        dialogManaged = managed(modal);
        // This asks the window manager, not Qt, to minimise the dialog, so iconic reports the
        // window manager's view.
        minimise(modal);
        // The window manager minimises the dialog and, with it, the window it stands on.
        wentAway = QTest::qWaitFor([&] { return iconic(w.form.get()) || iconic(modal); }, 3000);
        cameBack = QTest::qWaitFor(
            [&] {
                // The window manager's state and Qt's state must both show the windows back, with
                // the dialog still shown.
                return !iconic(w.form.get()) && !iconic(modal) && modal->isVisible() &&
                       !w.form->isMinimized();
            },
            5000);
        modal->reject();
    });
    QVERIFY(dialogManaged);
    // Not being minimised is only reported; what the test requires is that everything is shown
    // again within the time.
    if (!wentAway)
        qInfo("the window manager did not minimise the dialog");
    QVERIFY(cameBack);
}

void TestGuiWindowManager::questionOutlivesMinimise_data() {
    QTest::addColumn<bool>("minimiseBox"); // else the main window
    QTest::newRow("main window minimised") << false;
    QTest::newRow("question minimised") << true;
}

void TestGuiWindowManager::questionOutlivesMinimise() {
    QFETCH(bool, minimiseBox);
    GuiWindow w;
    QVERIFY(w.start());
    QVERIFY(managed(w.form.get()));
    // Choosing item 2 and typing an answer changes the answers, so the menu item triggered below
    // puts up the question that the watch catches.
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(2);
    QTest::keyClicks(w.get<QPlainTextEdit>("Memo_tbxData"), "Miller");
    WidgetInteraction real;
    bool boxManaged = false;
    bool boxStayed = false;
    const ModalWatch watch = onNextModal<QMessageBox>([&](QMessageBox* box) {
        if (!box)
            return;
        boxManaged = managed(box);
        // The row decides which window is minimised; either way, the question box must stay
        // visible.
        minimise(minimiseBox ? static_cast<QWidget*>(box) : w.form.get());
        if (!QTest::qWaitFor([&] { return iconic(w.form.get()); }, 3000))
            qInfo("the window manager did not minimise the program");
        // A short wait lets a box hidden by the minimise be seen as hidden before boxStayed is
        // read.
        QTest::qWait(200);
        boxStayed = box->isVisible();
        // The main window is shown again in both rows, so the box can be cancelled on a restored
        // program.
        w.form->showNormal();
        if (!QTest::qWaitFor([&] { return !iconic(w.form.get()) && !iconic(box); }, 5000))
            qWarning("the program was not restored");
        // Cancel should leave the program open with the answer still unsaved, which the checks
        // after the trigger confirm: the answers are still changed and still show Miller.
        if (box->isVisible())
            box->button(QMessageBox::Cancel)->click();
    });
    w.trigger("mnuFileItem_11");
    QVERIFY(boxManaged);
    QVERIFY(boxStayed);
    QVERIFY(w.form->isVisible());
    QVERIFY(w.changed());
    QCOMPARE(w.shownValue(), QStringLiteral("Miller"));
}

QTEST_MAIN(TestGuiWindowManager)
#include "tst_gui_wm.moc"
