// The editor's window and dialogs under a real window manager: the dialogs have a title but
// no buttons of their own and outlive the window manager's close; the main window cannot be
// maximised and its close box asks to save changes.
#include "GuiEditor.h"
#include "WindowManagerProbe.h"
#include "designer/core/DialogForms.h"
#include "designer/core/VariableForm.h"
#include "designer/gui/AsDFormDialog.h"
#include "designer/gui/DBUpdatesFormDialog.h"
#include "designer/gui/DfChoicesFormDialog.h"
#include "designer/gui/EditFmFormDialog.h"
#include "designer/gui/GenListDialog.h"
#include "designer/gui/TabForm.h"
#include "designer/gui/VariableFormDialog.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace scv;
using namespace scv::designer;

using namespace WindowManagerProbe;

namespace {} // namespace

class TestEditorWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogs_data();
    void dialogs();
    void mainWindow();
};

void TestEditorWindowManager::initTestCase() {
    const QString missing = WindowManagerProbe::missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void TestEditorWindowManager::dialogs_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button");
    QTest::newRow("VariableForm") << "VariableForm"
                                  << "cmdCancel";
    QTest::newRow("DfChoicesForm") << "DfChoicesForm"
                                   << "cmdDone";
    QTest::newRow("GenList") << "GenList"
                             << "cmdOk";
    QTest::newRow("DBUpdatesForm") << "DBUpdatesForm"
                                   << "cmdDone";
    QTest::newRow("EditFmForm") << "EditFmForm"
                                << "cmdCancel";
    QTest::newRow("AsDForm") << "AsDForm"
                             << "cmdDone";
}

void TestEditorWindowManager::dialogs() {
    QFETCH(QString, kind);
    QFETCH(QString, button);
    GuiEditor editor;
    editor.startWithFooForm();
    Designer& designer = *editor.designer;
    VariableForm variable(designer);
    DfChoicesForm choices;
    GenList list;
    list.Caption = QStringLiteral("Get Table");
    list.Fill({QStringLiteral("Clients")});
    DBUpdatesForm updates;
    EditFmForm step(designer);
    AsDForm entry(designer);
    std::unique_ptr<QDialog> dialog;
    if (kind == "VariableForm") {
        variable.Update(QStringLiteral("Foo"), false);
        dialog = std::make_unique<VariableFormDialog>(variable, nullptr);
    } else if (kind == "DfChoicesForm") {
        dialog = std::make_unique<DfChoicesFormDialog>(choices, nullptr);
    } else if (kind == "GenList") {
        dialog = std::make_unique<GenListDialog>(list, nullptr);
    } else if (kind == "DBUpdatesForm") {
        dialog = std::make_unique<DBUpdatesFormDialog>(updates, nullptr);
    } else if (kind == "EditFmForm") {
        step.Update(0, false);
        dialog = std::make_unique<EditFmFormDialog>(step, nullptr);
    } else {
        entry.Load();
        dialog = std::make_unique<AsDFormDialog>(entry, nullptr);
    }
    dialog->open();
    QVERIFY(managed(dialog.get()));
    const QString hints = windowProperty(dialog.get(), "_MOTIF_WM_HINTS");
    // A title and no buttons: the toolkit asks for moving and resizing only, without the
    // close, minimise and maximise functions (openbox offers close all the same).
    const QStringList numbers = hints.section('=', 1).split(',', Qt::SkipEmptyParts);
    QVERIFY2(numbers.size() >= 3, qPrintable(hints));
    const unsigned flags = numbers[0].trimmed().toUInt(nullptr, 16);
    const unsigned functions = numbers[1].trimmed().toUInt(nullptr, 16);
    QVERIFY2(flags & FunctionsGiven, qPrintable(hints));
    QVERIFY2(!(functions & (FuncAll | FuncMinimise | FuncMaximise | FuncClose)), qPrintable(hints));
    const QString actions = windowProperty(dialog.get(), "_NET_WM_ALLOWED_ACTIONS");
    QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE"), qPrintable(actions));
    // The window manager's close leaves it open; its own button closes it.
    WindowManagerProbe::close(dialog.get());
    QVERIFY(dialog->isVisible());
    QVERIFY(Click(*dialog, qPrintable(button)));
    QTRY_VERIFY(!dialog->isVisible());
    QVERIFY2(editor.seam.boxes.isEmpty(), qPrintable(editor.seam.boxTexts().join(u'\n')));
}

void TestEditorWindowManager::mainWindow() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("new.mdb"));
    dir.copyFromApp(QStringLiteral("new.rtf"));
    dir.copyFromApp(QStringLiteral("settings.txt"));
    ScriptedInteraction seam;
    TabForm form(dir.path());
    QVERIFY(form.startUp());
    form.show();
    QVERIFY(managed(&form));
    const QString actions = windowProperty(&form, "_NET_WM_ALLOWED_ACTIONS");
    QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE"), qPrintable(actions));
    QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions));
    // A changed document: the close box asks, Cancel keeps the window, No lets it close.
    form.designer().SetChanged();
    seam.answer(MessageResult::Cancel);
    WindowManagerProbe::close(&form);
    QCOMPARE(seam.boxTexts(), QStringList{"Do you want to save your changes?"});
    QVERIFY(form.isVisible());
    seam.answer(MessageResult::No);
    WindowManagerProbe::close(&form);
    QTRY_VERIFY(!form.isVisible());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("temp.mdb"))));
    QCOMPARE(seam.pendingAnswers(), 0);
}

QTEST_MAIN(TestEditorWindowManager)
#include "tst_designergui_wm.moc"
