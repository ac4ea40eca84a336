// The editor's window and dialogs under a real window manager: the dialogs have a title but
// no buttons of their own and outlive the window manager's close; the main window cannot be
// maximised and its close box asks to save changes.
#include "GuiEditor.h"
#include "WindowManagerProbe.h"
#include "designer/core/DBUpdatesForm.h"
#include "designer/core/DialogForms.h"
#include "designer/core/VariableForm.h"
#include "designer/gui/AsDFormDialog.h"
#include "designer/gui/DBUpdatesFormDialog.h"
#include "designer/gui/DfChoicesFormDialog.h"
#include "designer/gui/EditFmFormDialog.h"
#include "designer/gui/GenListDialog.h"
#include "designer/gui/TabForm.h"
#include "designer/gui/VariableFormDialog.h"

#include "shared/tdf/TemplateDefinition.h"
#include "shared/widgets/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace scv;
using namespace scv::designer;

using namespace WindowManagerProbe;

namespace {

// Where the X server has the window, as xdotool reads it.
QRect screenGeometry(QWidget* window) {
    // xdotool's --shell output has one KEY=value line each; the text after the first '=' becomes
    // the number, so "X=120" maps X to 120, and a key that is missing reads as 0.
    const QStringList lines = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                   QString::number(window->winId())})
                                  .split(u'\n', Qt::SkipEmptyParts);
    QHash<QString, int> values;
    for (const QString& line : lines)
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

// Shows a dialog of the editor's own as a user meets it: the window manager takes it on and
// hands it the focus.
void showManaged(QDialog& dialog) {
    // open() returns at once; the window manager must take the dialog on before xdotool activates
    // it, and --sync waits for that activation, so keys sent next go to the dialog.
    dialog.open();
    QVERIFY(managed(&dialog));
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                    QString::number(dialog.winId())});
    QTRY_VERIFY(dialog.isActiveWindow());
}

} // namespace

// Every test here needs a running window manager; initTestCase skips them all without one.
class TestEditorWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogs_data();
    void dialogs();
    void mainWindow();
    void variableTypedByKeys_data();
    void variableTypedByKeys();
    void tableChooserOverTheDialog();
};

// missingWindowManager returns why the tests cannot run, or an empty text; any reason skips the
// whole class.
void TestEditorWindowManager::initTestCase() {
    const QString missing = WindowManagerProbe::missingWindowManager();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

// Each kind of dialog, with the button of its own that closes it.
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
    // The models for every kind are built, but only the one the row picks gets a dialog; the
    // unique_ptr is declared after them, so the dialog is destroyed before the model it was given.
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
        // The variable dialog opens on Foo, the step editor on index 0 and the entry form after
        // Load.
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
    // The property reads as a name, '=', then comma-separated hex words: the first is the flags,
    // the second the functions, and at least three words are needed.
    QVERIFY2(numbers.size() >= 3, qPrintable(hints));
    const unsigned flags = numbers[0].trimmed().toUInt(nullptr, 16);
    const unsigned functions = numbers[1].trimmed().toUInt(nullptr, 16);
    // The flags must mark the functions word as given, otherwise a Motif-aware window manager
    // ignores it.
    QVERIFY2(flags & FunctionsGiven, qPrintable(hints));
    // FuncAll is checked too, since with it set the other function bits take the opposite meaning.
    QVERIFY2(!(functions & (FuncAll | FuncMinimise | FuncMaximise | FuncClose)), qPrintable(hints));
    const QString actions = windowProperty(dialog.get(), "_NET_WM_ALLOWED_ACTIONS");
    QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE"), qPrintable(actions));
    // The window manager's close leaves it open; its own button closes it.
    WindowManagerProbe::close(dialog.get());
    // The window manager's close is sent, and the dialog stays visible after it.
    QVERIFY(dialog->isVisible());
    QVERIFY(Click(*dialog, qPrintable(button)));
    QTRY_VERIFY(!dialog->isVisible());
    QVERIFY2(editor.seam.boxes.isEmpty(), qPrintable(editor.seam.boxTexts().join(u'\n')));
}

void TestEditorWindowManager::mainWindow() {
    TestDir dir;
    // The blank form files and the settings the main window needs to start up.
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
    // The main window still offers close, which the save question below depends on.
    QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions));
    // A changed document: the close box asks, Cancel keeps the window, No lets it close.
    form.designer().SetChanged();
    // Answers are queued before each close; Cancel keeps the window open.
    seam.answer(MessageResult::Cancel);
    WindowManagerProbe::close(&form);
    QCOMPARE(seam.boxTexts(), QStringList{"Do you want to save your changes?"});
    QVERIFY(form.isVisible());
    seam.answer(MessageResult::No);
    WindowManagerProbe::close(&form);
    QTRY_VERIFY(!form.isVisible());
    // With No, the working copy temp.mdb is gone once the window has closed.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("temp.mdb"))));
    // Both queued answers were used, one for each close.
    QCOMPARE(seam.pendingAnswers(), 0);
}

void TestEditorWindowManager::variableTypedByKeys_data() {
    QTest::addColumn<QStringList>("keys"); // after the name, before Return
    QTest::addColumn<QString>("returnIn");
    QTest::addColumn<QString>("defaultValue");
    QTest::newRow("Return in Name") << QStringList() << "tbxVariable"
                                    << "";
    // Two Tabs move the focus from the Name box to the default value box, then four letters type
    // "dflt".
    QTest::newRow("Return in Default Value")
        << QStringList{"Tab", "Tab", "d", "f", "l", "t"} << "tbxDefaultValue"
        << "dflt";
}

// A new variable typed as soon as the dialog opens, and Return for Ok.
void TestEditorWindowManager::variableTypedByKeys() {
    QFETCH(QStringList, keys);
    QFETCH(QString, returnIn);
    QFETCH(QString, defaultValue);
    GuiEditor editor;
    editor.startWithFooForm();
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            showManaged(dialog);
            // Sent after showManaged, so the keys reach the active dialog; QTRY_COMPARE is used
            // because they arrive through the event loop.
            typeKeys({"T", "y", "p", "e", "d"});
            QTRY_COMPARE(Control<QLineEdit>(dialog, "tbxVariable")->text(),
                         QStringLiteral("Typed"));
            if (!keys.isEmpty()) {
                // keys.mid(0, 2) is the two Tabs and keys.mid(2) the letters, so the focus is
                // checked between them.
                typeKeys(keys.mid(0, 2));
                QTRY_COMPARE(QApplication::focusWidget()->objectName(), returnIn);
                typeKeys(keys.mid(2));
            }
            typeKeys({"Return"});
            QTRY_VERIFY(!dialog.isVisible());
        }();
        // If a check failed while the dialog was still up, Cancel closes it so the handler can
        // return.
        if (dialog.isVisible())
            Click(dialog, "cmdCancel");
        return dialog.result();
    });
    editor.designer->DeclarationsTab.cmdAdd_Click();
    // Ok, not the default choices' Add: no other dialog opened.
    QVERIFY2(editor.seam.unexpected.isEmpty(), qPrintable(editor.seam.unexpected.join(u'\n')));
    const QString form = editor.dir.filePath(QStringLiteral("temp.mdb"));
    QCOMPARE(DeclaredField(form, QStringLiteral("Typed"), tdf::DefaultValueField), defaultValue);
    // No default choice stored: Return was Ok, not the choices' Add.
    QCOMPARE(DeclaredField(form, QStringLiteral("Typed"), tdf::DefaultChoicesField), QString());
}

// Setup database on a SQLite look-up: "Get Table" opens over the variable dialog like "Get
// Field", a little right and down of it.
void TestEditorWindowManager::tableChooserOverTheDialog() {
    GuiEditor editor;
    editor.startWithFooForm();
    editor.dir.copyFromApp(QStringLiteral("clients.db"));
    const QString lookup = editor.dir.filePath(QStringLiteral("clients.db"));
    QRect variable;
    QMap<QString, QRect> choosers;
    // Shared by the choosers: records each one's place on screen under its window title, then
    // presses Ok.
    const auto chooser = [&](QDialog& dialog) {
        [&] {
            showManaged(dialog);
            choosers.insert(dialog.windowTitle(), screenGeometry(&dialog));
        }();
        Click(dialog, "cmdOk");
        return dialog.result();
    };
    // Handlers are queued in the order the dialogs open: the variable dialog, the type chooser,
    // the file dialog, then two choosers.
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            showManaged(dialog);
            variable = screenGeometry(&dialog);
            QVERIFY(Click(dialog, "cmdSetupDB"));
        }();
        // After the setup the variable dialog is cancelled; only the choosers' places are checked.
        Click(dialog, "cmdCancel");
        return dialog.result();
    });
    editor.seam.onDialog([&](QDialog& dialog) {
        // Jet is picked on the type chooser before its place is recorded.
        Choose(dialog, "cbxList", QStringLiteral("Jet"));
        return chooser(dialog);
    });
    editor.seam.chooseFileName(lookup);
    editor.seam.onDialog(chooser);
    editor.seam.onDialog(chooser);
    editor.designer->DeclarationsTab.cmdAdd_Click();
    QVERIFY2(editor.seam.unexpected.isEmpty(), qPrintable(editor.seam.unexpected.join(u'\n')));
    // QMap keeps its keys sorted, so this order is alphabetical, not the order in which the
    // choosers opened.
    QCOMPARE(choosers.keys(), (QStringList{"Enter database type: ", "Get Field", "Get Table"}));
    const QRect field = choosers.value(QStringLiteral("Get Field"));
    const QRect table = choosers.value(QStringLiteral("Get Table"));
    // An empty rectangle would mean the variable dialog's place was never read.
    QVERIFY(!variable.isEmpty());
    // Each chooser's centre must fall inside the variable dialog's rectangle as xdotool reports
    // it.
    for (const QRect& place : {field, table})
        QVERIFY2(variable.contains(place.center()),
                 qPrintable(QStringLiteral("%1,%2 outside %3,%4 %5x%6")
                                .arg(place.x())
                                .arg(place.y())
                                .arg(variable.x())
                                .arg(variable.y())
                                .arg(variable.width())
                                .arg(variable.height())));
    // The table chooser's corner sits TwipsPoint(25, 25) right and down of the field chooser's.
    QCOMPARE(table.topLeft(), field.topLeft() + TwipsPoint(25, 25));
}

QTEST_MAIN(TestEditorWindowManager)
#include "tst_designergui_wm.moc"
