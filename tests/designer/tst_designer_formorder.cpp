// The Field Order tab: adding after the selected step, editing, removing and moving steps,
// with the IDs kept 0 to n-1 in list order.
#include "DesignerTestSupport.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QTest>

using namespace scv;
using namespace scv::designer;

namespace {

// The steps of the working copy as "ID:Variable".
QStringList steps(EditorFixture& editor) {
    QStringList result;
    // Each row comes back pipe-joined, as in "1|<message>|Just a note\r\nfor you" checked in
    // editDialog; only the ID and the variable are kept, so the messages of the steps are not
    // compared by this helper.
    for (const QString& row : Rows(editor.dir.filePath("temp.mdb"), tdf::FormOrderTable)) {
        const QStringList fields = row.split(u'|');
        result << fields.at(0) + u':' + fields.at(1);
    }
    return result;
}

// Afterwards steps() reads 0:A, 1:B, 2:C, 3:D, 4:E. OpenCode takes its file name from the scripted
// chooseFileName, so that answer has to be queued before the call.
void openFiveSteps(EditorFixture& editor) {
    editor.start();
    const QString form = editor.dir.filePath(QStringLiteral("steps.tdf"));
    MakeForm(form, {Variable{"A"}, Variable{"B"}, Variable{"C"}, Variable{"D"}, Variable{"E"}},
             {Step{"A", "a"}, Step{"B", "b"}, Step{"C", "c"}, Step{"D", "d"}, Step{"E", "e"}},
             "letter.rtf");
    editor.seam.chooseFileName(form);
    editor.designer->OpenCode();
}

} // namespace

class TestFormOrder : public QObject {
    Q_OBJECT

private slots:
    void add_data();
    void add();
    void remove_data();
    void remove();
    void move_data();
    void move();
    void lineOf_data();
    void lineOf();
    void editDialog();
    void unknownVariableSelectsFirstEntry();
    void okWithoutVariableRefused();
};

void TestFormOrder::add_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("nothing selected: at the top")
        << -1 << true << QStringList{"0:B", "1:A", "2:B", "3:C", "4:D", "5:E"} << 0;
    QTest::newRow("after line 2") << 2 << true
                                  << QStringList{"0:A", "1:B", "2:C", "3:B", "4:D", "5:E"} << 3;
    QTest::newRow("after the last")
        << 4 << true << QStringList{"0:A", "1:B", "2:C", "3:D", "4:E", "5:B"} << 5;
    QTest::newRow("cancelled: removed, old selection back")
        << 2 << false << QStringList{"0:A", "1:B", "2:C", "3:D", "4:E"} << 2;
    QTest::newRow("cancelled at the top: nothing selected")
        << -1 << false << QStringList{"0:A", "1:B", "2:C", "3:D", "4:E"} << -1;
}

void TestFormOrder::add() {
    QFETCH(int, selected);
    QFETCH(bool, confirm);
    QFETCH(QStringList, expected);
    QFETCH(int, selectedAfter);
    EditorFixture editor;
    openFiveSteps(editor);
    FormOrder& tab = editor.designer->FormOrderTab;
    tab.lbxFormOrder_Click(selected);
    // -2 is neither a list index nor the -1 of no selection, so the check after cmdAdd_Click fails
    // if the dialog never opens.
    int shownFor = -2;
    // The handler queued on editFmForms runs when cmdAdd_Click shows the edit dialog. It picks B
    // by its place in lbxVariables rather than by a fixed index.
    editor.view.editFmForms << [&](EditFmForm& form) {
        shownFor = form.ListIndex;
        QCOMPARE(form.tbxMessage, QString());
        if (!confirm)
            return form.cmdCancel_Click();
        form.lbxVariables_Click(int(form.lbxVariables.indexOf("B")));
        form.tbxMessage = QStringLiteral("new");
        form.cmdDone_Click();
    };
    tab.cmdAdd_Click();
    QCOMPARE(shownFor, 0); // a new step names no variable: the first entry is selected
    QCOMPARE(steps(editor), expected);
    QCOMPARE(tab.ListIndex, selectedAfter);
    // The buttons follow the selection: enabled exactly when a line is selected afterwards.
    QCOMPARE(tab.ButtonsEnabled, selectedAfter >= 0);
    // Checked for every row, so even a cancelled add leaves the document marked changed.
    QVERIFY(editor.designer->Changed);
    QVERIFY(editor.view.unexpected.isEmpty());
}

void TestFormOrder::remove_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("line 0") << 0 << int(MessageResult::Yes)
                            << QStringList{"0:B", "1:C", "2:D", "3:E"} << -1;
    QTest::newRow("line 3") << 3 << int(MessageResult::Yes)
                            << QStringList{"0:A", "1:B", "2:C", "3:E"} << 2;
    QTest::newRow("No keeps it") << 3 << int(MessageResult::No)
                                 << QStringList{"0:A", "1:B", "2:C", "3:D", "4:E"} << 3;
}

void TestFormOrder::remove() {
    QFETCH(int, selected);
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    QFETCH(int, selectedAfter);
    EditorFixture editor;
    openFiveSteps(editor);
    // Clearing the records made while opening makes boxes.at(0) the delete question.
    editor.seam.clearRecords();
    FormOrder& tab = editor.designer->FormOrderTab;
    tab.lbxFormOrder_Click(selected);
    // The answer has to be queued before cmdRemove_Click, which asks while it runs.
    editor.seam.answer(MessageResult(answer));
    tab.cmdRemove_Click();
    QCOMPARE(editor.seam.boxes.at(0).text, QStringLiteral("are you sure you want to delete this?"));
    QCOMPARE(editor.seam.boxes.at(0).buttons, MessageButtons::YesNo);
    QCOMPARE(steps(editor), expected);
    QCOMPARE(tab.ListIndex, selectedAfter);
    QCOMPARE(tab.ButtonsEnabled, selectedAfter >= 0);
    QVERIFY(editor.designer->Changed);
}

// A move swaps the selected step with its neighbour and the selection follows it. At either end,
// and with nothing selected, the list and the selection stay as they are.
void TestFormOrder::move_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("up from 2") << 2 << true << QStringList{"0:A", "1:C", "2:B", "3:D", "4:E"} << 1;
    QTest::newRow("down from 2") << 2 << false << QStringList{"0:A", "1:B", "2:D", "3:C", "4:E"}
                                 << 3;
    QTest::newRow("up on line 0 does nothing")
        << 0 << true << QStringList{"0:A", "1:B", "2:C", "3:D", "4:E"} << 0;
    QTest::newRow("down on the last does nothing")
        << 4 << false << QStringList{"0:A", "1:B", "2:C", "3:D", "4:E"} << 4;
    QTest::newRow("nothing selected")
        << -1 << false << QStringList{"0:A", "1:B", "2:C", "3:D", "4:E"} << -1;
}

void TestFormOrder::move() {
    QFETCH(int, selected);
    QFETCH(bool, up);
    QFETCH(QStringList, expected);
    QFETCH(int, selectedAfter);
    EditorFixture editor;
    openFiveSteps(editor);
    FormOrder& tab = editor.designer->FormOrderTab;
    tab.lbxFormOrder_Click(selected);
    if (up)
        tab.MoveUp();
    else
        tab.MoveDown();
    QCOMPARE(steps(editor), expected);
    QCOMPARE(tab.ListIndex, selectedAfter);
    // The list box shows only the variable, so "2:B" becomes "B". mid(2) is enough because every
    // ID here is a single digit.
    QStringList lines;
    for (const QString& step : expected)
        lines << step.mid(2);
    QCOMPARE(tab.lbxFormOrder, lines);
    QVERIFY(editor.designer->Changed); // the arrows always mark the document
}

// LineOf shows the variable of a variable step. A step marked "<message>" shows its message
// instead, cut to 75 characters with "..." added and CR LF shown as a space.
void TestFormOrder::lineOf_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    // 73 characters plus CR LF make 75. The cut keeps all 75, the break becomes a space, and "..."
    // follows, giving 73 m's and " ...".
    const QString seventyFive = QString(73, u'm') + QStringLiteral("\r\n");
    QTest::newRow("variable step") << "Name"
                                   << "Who?"
                                   << "Name";
    QTest::newRow("message with a line break") << "<message>"
                                               << "Hello\r\nthere"
                                               << "Hello there";
    QTest::newRow("exactly 75") << "<message>" << QString(75, u'x') << QString(75, u'x');
    QTest::newRow("76") << "<message>" << QString(76, u'x') << QString(75, u'x') + "...";
    QTest::newRow("break within the first 75, longer")
        << "<message>" << seventyFive + "tail" << QString(73, u'm') + " ...";
    // The marker is matched with case, so "<Message>" counts as a variable name and is shown as it
    // stands.
    QTest::newRow("marker compared with case") << "<Message>"
                                               << "text"
                                               << "<Message>";
}

void TestFormOrder::lineOf() {
    QFETCH(QString, variable);
    QFETCH(QString, message);
    QFETCH(QString, line);
    QCOMPARE(FormOrder::LineOf(variable, message), line);
}

// The dialog lists "<message>" first and then the form's variables. It preselects the step's
// variable, and choosing entry 0 turns the step into a message step.
void TestFormOrder::editDialog() {
    EditorFixture editor;
    openFiveSteps(editor);
    FormOrder& tab = editor.designer->FormOrderTab;
    tab.lbxFormOrder_Click(1);
    // Reset here so that the final check proves the edit itself marked the document.
    editor.designer->Changed = false;
    editor.view.editFmForms << [](EditFmForm& form) {
        QCOMPARE(form.lbxVariables, (QStringList{"<message>", "A", "B", "C", "D", "E"}));
        QCOMPARE(form.lbxVariables.at(form.ListIndex), QStringLiteral("B"));
        QCOMPARE(form.tbxMessage, QStringLiteral("b"));
        form.lbxVariables_Click(0);
        form.tbxMessage = QStringLiteral("Just a note\r\nfor you");
        form.cmdDone_Click();
    };
    tab.lbxFormOrder_DblClick();
    // The list line joins the broken message with a space, while the stored row in the next check
    // keeps the CR LF.
    QCOMPARE(tab.lbxFormOrder.at(1), QStringLiteral("Just a note for you"));
    QVERIFY(editor.designer->Changed);
    const QStringList rows = Rows(editor.dir.filePath("temp.mdb"), tdf::FormOrderTable);
    QCOMPARE(rows.at(1), QStringLiteral("1|<message>|Just a note\r\nfor you"));
}

// The step names "Gone", which the form does not declare. The dialog falls back to entry 0, so
// Done without other input saves it as a message step, and its message "?" is kept.
void TestFormOrder::unknownVariableSelectsFirstEntry() {
    EditorFixture editor;
    editor.start();
    const QString form = editor.dir.filePath(QStringLiteral("steps.tdf"));
    MakeForm(form, {Variable{"Beta"}}, {Step{"Gone", "?"}}, "letter.rtf");
    editor.seam.chooseFileName(form);
    editor.designer->OpenCode();
    editor.designer->FormOrderTab.lbxFormOrder_Click(0);
    editor.view.editFmForms << [](EditFmForm& edit) {
        QCOMPARE(edit.ListIndex, 0);
        edit.cmdDone_Click();
    };
    editor.designer->FormOrderTab.cmdEdit_Click();
    QCOMPARE(Rows(editor.dir.filePath("temp.mdb"), tdf::FormOrderTable),
             QStringList{"0|<message>|?"});
}

// lbxVariables_Click(-1) clears the choice. Done then shows an exclamation box and leaves the
// dialog open, so the handler must cancel, and the steps stay unchanged.
void TestFormOrder::okWithoutVariableRefused() {
    EditorFixture editor;
    openFiveSteps(editor);
    // Only the refusal should be left in the boxes, so the records made while opening are dropped.
    editor.seam.clearRecords();
    editor.designer->FormOrderTab.lbxFormOrder_Click(0);
    editor.view.editFmForms << [&](EditFmForm& form) {
        form.lbxVariables_Click(-1);
        form.cmdDone_Click();
        QVERIFY(!form.Closed);
        QCOMPARE(editor.seam.boxTexts(), QStringList{"Enter a valid variable!"});
        QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Exclamation);
        form.cmdCancel_Click();
    };
    editor.designer->FormOrderTab.cmdEdit_Click();
    QCOMPARE(steps(editor), (QStringList{"0:A", "1:B", "2:C", "3:D", "4:E"}));
}

QTEST_GUILESS_MAIN(TestFormOrder)
#include "tst_designer_formorder.moc"
