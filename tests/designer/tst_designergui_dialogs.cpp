// The small dialogs of the template editor as real forms, driven through the scripted seam:
// the default choice, the generic chooser, the database update pair, the step editor and the
// auto-save entry chooser; none of them closes but through its own buttons.
#include "DesignerTestSupport.h"
#include "GuiEditor.h"
#include "designer/core/DBUpdatesForm.h"
#include "designer/core/DialogForms.h"
#include "designer/core/VariableForm.h"
#include "designer/gui/DBUpdatesFormDialog.h"
#include "designer/gui/DfChoicesFormDialog.h"
#include "designer/gui/GenListDialog.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QApplication>
#include <QTest>

using namespace scv;
using namespace scv::designer;

namespace {

// Reads the working copy's form-order rows, which are compared against strings such as
// "0|Foo|foo?".
QStringList steps(GuiEditor& editor) {
    return Rows(editor.dir.filePath(QStringLiteral("temp.mdb")), tdf::FormOrderTable);
}

} // namespace

// Each test scripts its dialog through seam.onDialog. The callback gets the real QDialog, works
// its controls and returns dialog.result() as the dialog's outcome. The checks sit inside a lambda
// invoked at once, because QCOMPARE and QVERIFY end their function with a plain return. That needs
// a void function, while the callback has to return an int.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void dfChoices_data();
    void dfChoices();
    void genList_data();
    void genList();
    void dbUpdates();
    void editField_data();
    void editField();
    void autoSaveEntry_data();
    void autoSaveEntry();
    void onlyTheButtonsClose_data();
    void onlyTheButtonsClose();
};

// Data is stored with CR LF, and the box shows it with LF only. Lines typed with LF are stored
// with CR LF. A null typed value leaves the box as shown.
void TestDialogs::dfChoices_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("kept as it was") << "a\r\nb"
                                    << "a\nb" << QString() << "a\r\nb";
    QTest::newRow("typed lines are stored with CR LF") << ""
                                                       << ""
                                                       << "one\ntwo"
                                                       << "one\r\ntwo";
    QTest::newRow("emptied") << "x"
                             << "x"
                             << ""
                             << "";
}

void TestDialogs::dfChoices() {
    QFETCH(QString, data);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    ScriptedInteraction seam;
    DesignerDialogs dialogs;
    DfChoicesForm form;
    form.Data = data;
    seam.onDialog([&](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.objectName(), QStringLiteral("DfChoicesForm"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Default Choice"));
            auto* box = Control<QPlainTextEdit>(dialog, "tbxData");
            QCOMPARE(box->toPlainText(), shown);
            if (!typed.isNull())
                box->setPlainText(typed);
            QCOMPARE(Control<QAbstractButton>(dialog, "cmdDone")->text(), QStringLiteral("&Done"));
            QVERIFY(Click(dialog, "cmdDone"));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }();
        return dialog.result();
    });
    dialogs.showDfChoicesForm(form);
    QVERIFY(form.Closed);
    QCOMPARE(form.Data, result);
    QVERIFY(seam.unexpected.isEmpty());
}

// Entries are expected sorted without regard to case, with the first one preselected. For {"Jet",
// "DBASE IV"}, "DBASE IV" sorts first, so it is the preselected entry.
void TestDialogs::genList_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("choice"); // "" clears the selection first
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("data");
    QTest::newRow("preselected first entry")
        << QStringList{"Jet", "DBASE IV"} << "DBASE IV" << false << "DBASE IV";
    QTest::newRow("another entry") << QStringList{"Jet", "DBASE IV"} << "Jet" << false << "Jet";
    QTest::newRow("double-click presses Ok") << QStringList{"b", "a", "c"} << "c" << true << "c";
    QTest::newRow("empty list insists on a selection") << QStringList{} << "" << false << "";
}

// An empty choice stands for the empty-list row. There, Ok shows "select an entry first!" and
// leaves the dialog open. The test then adds "only" to both the form and the widget so that Ok can
// close it, which is why "only" is the expected Data.
void TestDialogs::genList() {
    QFETCH(QStringList, items);
    QFETCH(QString, choice);
    QFETCH(bool, doubleClick);
    QFETCH(QString, data);
    ScriptedInteraction seam;
    DesignerDialogs dialogs;
    GenList form;
    form.Caption = QStringLiteral("Get Field");
    form.Fill(items);
    seam.onDialog([&](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Get Field"));
            QStringList sorted = items;
            std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
            QCOMPARE(Lines(dialog, "cbxList"), sorted);
            if (!sorted.isEmpty())
                QCOMPARE(Control<QListWidget>(dialog, "cbxList")->currentRow(), 0);
            if (choice.isEmpty()) {
                QVERIFY(Click(dialog, "cmdOk"));
                QCOMPARE(seam.boxTexts(), QStringList{"select an entry first!"});
                QCOMPARE(dialog.result(), 0);
                QVERIFY(!form.Closed);
                // The only way out is an entry: give it one.
                form.cbxList = {QStringLiteral("only")};
                Control<QListWidget>(dialog, "cbxList")->addItem(QStringLiteral("only"));
                QVERIFY(Choose(dialog, "cbxList", QStringLiteral("only")));
            } else {
                QVERIFY(Choose(dialog, "cbxList", choice));
            }
            if (doubleClick)
                DoubleClick(dialog, "cbxList");
            else
                QVERIFY(Click(dialog, "cmdOk"));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }();
        return dialog.result();
    });
    dialogs.showGenList(form);
    QVERIFY(form.Closed);
    QCOMPARE(form.Data, data.isEmpty() ? QStringLiteral("only") : data);
}

// TableIndex 0 and MyIndex 1 must preselect "CITY" and "Zed". After Done, the entries chosen in
// the dialog land in tablevar and myvar.
void TestDialogs::dbUpdates() {
    ScriptedInteraction seam;
    DesignerDialogs dialogs;
    DBUpdatesForm form;
    form.cbxTableVariable = {"CITY", "LASTNAME"};
    form.cbxMyVariable = {"Foo", "Zed"};
    form.TableIndex = 0;
    form.MyIndex = 1;
    seam.onDialog([&](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Database Update"));
            QCOMPARE(Control<QComboBox>(dialog, "cbxTableVariable")->currentText(),
                     QStringLiteral("CITY"));
            QCOMPARE(Control<QComboBox>(dialog, "cbxMyVariable")->currentText(),
                     QStringLiteral("Zed"));
            QVERIFY(Choose(dialog, "cbxTableVariable", QStringLiteral("LASTNAME")));
            QVERIFY(Choose(dialog, "cbxMyVariable", QStringLiteral("Foo")));
            QVERIFY(Click(dialog, "cmdDone"));
        }();
        return dialog.result();
    });
    dialogs.showDBUpdatesForm(form);
    QVERIFY(form.Closed);
    QCOMPARE(form.tablevar, QStringLiteral("LASTNAME"));
    QCOMPARE(form.myvar, QStringLiteral("Foo"));
}

// Each row gives the form-order rows after adding a step to the Foo form. The new step goes in at
// index 0, ahead of "1|Foo|foo?". A message typed with LF is stored with CR LF. Cancel on a new
// step removes it again.
void TestDialogs::editField_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Ok writes variable and message")
        << "Zed"
        << "Who?\nReally?" << true << QStringList{"0|Zed|Who?\r\nReally?", "1|Foo|foo?"};
    QTest::newRow("message step") << "<message>"
                                  << "Hello" << true
                                  << QStringList{"0|<message>|Hello", "1|Foo|foo?"};
    QTest::newRow("Cancel of a new step removes it") << "Zed"
                                                     << "x" << false << QStringList{"0|Foo|foo?"};
}

// The dialog's result is expected to be Accepted whichever button is clicked; only the rows in the
// working copy tell Done from Cancel.
void TestDialogs::editField() {
    QFETCH(QString, variable);
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QFETCH(QStringList, rows);
    GuiEditor editor;
    editor.startWithFooForm();
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Field"));
            QCOMPARE(Lines(dialog, "lbxVariables"), (QStringList{"<message>", "Foo", "Zed"}));
            // A new step names no variable: the first entry is selected.
            QCOMPARE(Control<QListWidget>(dialog, "lbxVariables")->currentRow(), 0);
            QVERIFY(Choose(dialog, "lbxVariables", variable));
            Control<QPlainTextEdit>(dialog, "tbxMessage")->setPlainText(message);
            QVERIFY(Click(dialog, ok ? "cmdDone" : "cmdCancel"));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }();
        return dialog.result();
    });
    editor.designer->FormOrderTab.cmdAdd_Click();
    QVERIFY(editor.seam.unexpected.isEmpty());
    QCOMPARE(steps(editor), rows);
}

// An empty choice clicks Done with nothing selected, and no entry is added.
void TestDialogs::autoSaveEntry_data() {
    QTest::addColumn<QString>("choice"); // "" chooses nothing
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("a variable") << "Zed" << QStringList{"Zed"};
    QTest::newRow("nothing chosen removes the entry") << "" << QStringList{};
}

// The combo opens with no current index, so nothing is chosen unless the test chooses it. The
// visible list and AutoSaveList.Items must agree after Done.
void TestDialogs::autoSaveEntry() {
    QFETCH(QString, choice);
    QFETCH(QStringList, entries);
    GuiEditor editor;
    editor.startWithFooForm();
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Autosave Directory"));
            QCOMPARE(Lines(dialog, "cbxASD"), (QStringList{"Foo", "Zed"}));
            QCOMPARE(Control<QComboBox>(dialog, "cbxASD")->currentIndex(), -1);
            if (!choice.isEmpty())
                QVERIFY(Choose(dialog, "cbxASD", choice));
            QVERIFY(Click(dialog, "cmdDone"));
        }();
        return dialog.result();
    });
    editor.designer->AutoSaveTab.cmdASAdd_Click();
    QVERIFY(editor.seam.unexpected.isEmpty());
    QCOMPARE(editor.designer->AutoSaveTab.lbxAutoSave, entries);
    QCOMPARE(editor.designer->AutoSaveTab.AutoSaveList.Items, entries);
}

// One row for each of the three dialogs whose closing is limited to its own button.
void TestDialogs::onlyTheButtonsClose_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("DfChoicesForm") << "DfChoicesForm";
    QTest::newRow("GenList") << "GenList";
    QTest::newRow("DBUpdatesForm") << "DBUpdatesForm";
}

// Shown for real: Escape and the window manager's close leave the dialog open, its button
// closes it.
void TestDialogs::onlyTheButtonsClose() {
    // GenList closes on cmdOk, and the other two close on cmdDone. The list gets one entry so that
    // Ok has a selection and is not refused, as the empty-list case of genList shows.
    QFETCH(QString, kind);
    DfChoicesForm choices;
    GenList list;
    list.Caption = QStringLiteral("Get Table");
    list.Fill({QStringLiteral("Clients")});
    DBUpdatesForm updates;
    std::unique_ptr<QDialog> dialog;
    const char* button = "cmdDone";
    if (kind == QStringLiteral("DfChoicesForm")) {
        dialog = std::make_unique<DfChoicesFormDialog>(choices, nullptr);
    } else if (kind == QStringLiteral("GenList")) {
        dialog = std::make_unique<GenListDialog>(list, nullptr);
        button = "cmdOk";
    } else {
        dialog = std::make_unique<DBUpdatesFormDialog>(updates, nullptr);
    }
    // The dialog must have no window-manager close button.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    // open() shows the dialog and returns at once, so the test can keep sending keys and clicks,
    // whereas exec() would block here.
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    // close() returns false because the close was refused, and the dialog stays visible.
    QVERIFY(!dialog->close());
    QVERIFY(dialog->isVisible());
    QVERIFY(Click(*dialog, button));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// The full application object is created, since these dialogs are real widgets shown on screen.
QTEST_MAIN(TestDialogs)
#include "tst_designergui_dialogs.moc"
