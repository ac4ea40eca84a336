// The Database Search window and the choice dialog under a real window manager: tool windows
// without a control box, what the window manager's close does to each.
#include "FillTestSupport.h"
#include "LookupFixture.h"
#include "ModalWidget.h"
#include "WindowManagerProbe.h"
#include "fill/gui/DBForm.h"
#include "fill/gui/TooManyForm.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace scv;
using namespace scv::fill;

using namespace WindowManagerProbe;

namespace {

// A tool window asking for a title only: no close, minimise or maximise function.
void checkToolWindow(QWidget* window) {
    QVERIFY(managed(window));
    QVERIFY2(windowProperty(window, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_UTILITY"),
             qPrintable(windowProperty(window, "_NET_WM_WINDOW_TYPE")));
    const QString hints = windowProperty(window, "_MOTIF_WM_HINTS");
    const QStringList numbers = hints.section('=', 1).split(',', Qt::SkipEmptyParts);
    QVERIFY2(numbers.size() >= 3, qPrintable(hints));
    const unsigned flags = numbers[0].trimmed().toUInt(nullptr, 16);
    const unsigned functions = numbers[1].trimmed().toUInt(nullptr, 16);
    QVERIFY2(flags & FunctionsGiven, qPrintable(hints));
    QVERIFY2(!(functions & (FuncAll | FuncMinimise | FuncMaximise | FuncClose)), qPrintable(hints));
}

} // namespace

class TestGuiDatabaseSearchWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dbForm();
    void tooManyForm();
};

void TestGuiDatabaseSearchWindowManager::initTestCase() {
    const QString missing = WindowManagerProbe::missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void TestGuiDatabaseSearchWindowManager::dbForm() {
    FillHarness fill;
    fill.load(memoForm(1));
    QPointer<DBForm> form = new DBForm(fill.core->Memo.Search, nullptr);
    form->show();
    checkToolWindow(form);
    // No close box: the window manager's close leaves it open; a step closes it.
    WindowManagerProbe::close(form);
    QVERIFY(form && form->isVisible());
    form->close();
    QTRY_VERIFY(form.isNull());
}

void TestGuiDatabaseSearchWindowManager::tooManyForm() {
    TooManyForm form;
    form.setChoices(LookupMatches({QStringLiteral("b"), QStringLiteral("a")}));
    WidgetInteraction real;
    bool checked = false;
    const ModalWatch watch = onNextModal<TooManyForm>([&](TooManyForm* shown) {
        if (!shown)
            return;
        checkToolWindow(shown);
        checked = !QTest::currentTestFailed();
        // Closed by the window manager: counts as Cancel.
        WindowManagerProbe::close(shown);
        if (shown->isVisible())
            shown->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    real.execDialog(form);
    QVERIFY(checked);
    QCOMPARE(form.ReturnValue(), 2);
    QCOMPARE(form.ListValue(), QString());
}

QTEST_MAIN(TestGuiDatabaseSearchWindowManager)
#include "tst_gui_dbsearch_wm.moc"
