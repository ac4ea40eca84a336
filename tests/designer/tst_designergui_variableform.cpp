// The variable editor as a real form, driven through the scripted seam: Ok and its refusals,
// Cancel, default choices in their own dialog, a dBASE IV link with a database update pair,
// and the File Insertion tab's boxes and lists.
#include "DesignerTestSupport.h"
#include "GuiEditor.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace scv;
using namespace scv::designer;

namespace {

// The editor's working copy of the form; every check reads the declarations back from this file.
QString tempMdb(GuiEditor& editor) {
    return editor.dir.filePath(QStringLiteral("temp.mdb"));
}

// A dBASE IV table file with the fields LASTNAME and CITY.
} // namespace

// Each test starts the editor on the Foo form, queues a handler for each dialog it expects in the
// order they open, then calls the declarations tab as the user would.
class TestVariableFormDialog : public QObject {
    Q_OBJECT

private slots:
    void okAndRefusals_data();
    void okAndRefusals();
    void cancelOfANewVariable();
    void typedAtOnceAndReturn_data();
    void typedAtOnceAndReturn();
    void defaultChoices();
    void dbaseLinkWithUpdatePair();
    void fileInsertion_data();
    void fileInsertion();
};

void TestVariableFormDialog::okAndRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // "" accepted
    QTest::newRow("new date variable") << "When"
                                       << "Date"
                                       << "";
    QTest::newRow("new list variable") << "Pick"
                                       << "List"
                                       << "";
    QTest::newRow("empty name") << ""
                                << "List"
                                << "Must have a variable name";
    // The form already has Foo, so "foo" is refused: names are compared without regard to case.
    QTest::newRow("differs only in case") << "foo"
                                          << "List"
                                          << "Heh! This variable name is already being used.";
    // The placeholder text shown for a new variable counts as a name in use as well.
    QTest::newRow("placeholder name") << "<New Variable>"
                                      << "List"
                                      << "Heh! This variable name is already being used.";
}

void TestVariableFormDialog::okAndRefusals() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    GuiEditor editor;
    editor.startWithFooForm();
    // The declarations rows before the dialog, to show that a refused Ok stores nothing.
    const QStringList before = Rows(tempMdb(editor), tdf::DeclarationsTable);
    editor.seam.onDialog([&](QDialog& dialog) {
        // The checks run in an inner lambda because QCOMPARE and QVERIFY return from the function
        // they are in; a failed check then leaves only the inner lambda, and the handler still
        // returns the dialog's result.
        [&] {
            QCOMPARE(dialog.objectName(), QStringLiteral("VariableForm"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Variable"));
            auto* tabs = Control<QTabWidget>(dialog, "VSSTab");
            QCOMPARE(tabs->count(), 3);
            QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
            QCOMPARE(tabs->tabText(1), QStringLiteral("Database"));
            QCOMPARE(tabs->tabText(2), QStringLiteral("File Insertion"));
            // A new variable: empty name, Memo Insert, no choices, no link.
            QCOMPARE(Control<QLineEdit>(dialog, "tbxVariable")->text(), QString());
            QCOMPARE(Lines(dialog, "cbxKindofVariable"),
                     (QStringList{"Date", "List", "Memo Insert", "Memo Overwrite"}));
            QCOMPARE(Control<QComboBox>(dialog, "cbxKindofVariable")->currentText(),
                     QStringLiteral("Memo Insert"));
            // With no choices there is nothing to edit, so the choices' Edit button starts
            // disabled.
            QVERIFY(!Control<QAbstractButton>(dialog, "cmdDCEdit")->isEnabled());
            QCOMPARE(Control<QLabel>(dialog, "lblInfo")->text(),
                     QStringLiteral("Database link not setup"));
            Control<QLineEdit>(dialog, "tbxVariable")->setText(name);
            QVERIFY(Choose(dialog, "cbxKindofVariable", kind));
            // Set on each row, so an accepted variable must come back with "dflt" stored.
            Control<QLineEdit>(dialog, "tbxDefaultValue")->setText(QStringLiteral("dflt"));
            QVERIFY(Click(dialog, "cmdDone"));
            if (refusal.isEmpty()) {
                QCOMPARE(dialog.result(), int(QDialog::Accepted));
                QVERIFY(editor.seam.boxes.isEmpty());
                return;
            }
            // Refused: the box, and the dialog stays open until Cancel.
            QCOMPARE(editor.seam.boxTexts(), QStringList{refusal});
            QCOMPARE(editor.seam.boxes.constFirst().title, QStringLiteral("Scrivana Editor"));
            // A result of 0 means the refused Ok did not end the dialog.
            QCOMPARE(dialog.result(), 0);
            // Cancel ends the dialog here with the result Accepted; the table check below shows
            // the refused name was not stored.
            QVERIFY(Click(dialog, "cmdCancel"));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }();
        return dialog.result();
    });
    // Opens the variable dialog for a new variable; the queued handler runs inside this call.
    editor.designer->DeclarationsTab.cmdAdd_Click();
    // A dialog opened without a queued handler would be listed in unexpected.
    QVERIFY(editor.seam.unexpected.isEmpty());
    if (refusal.isEmpty()) {
        QCOMPARE(DeclaredField(tempMdb(editor), name, tdf::KindOfVariableField), kind);
        QCOMPARE(DeclaredField(tempMdb(editor), name, tdf::DefaultValueField),
                 QStringLiteral("dflt"));
        QVERIFY(editor.designer->DeclarationsTab.lbxVariables.contains(name));
    } else {
        QCOMPARE(Rows(tempMdb(editor), tdf::DeclarationsTable), before);
    }
}

// Cancel of a new variable leaves the declarations rows as they were, while the test expects the
// designer's Changed flag set all the same.
void TestVariableFormDialog::cancelOfANewVariable() {
    GuiEditor editor;
    editor.startWithFooForm();
    const QStringList before = Rows(tempMdb(editor), tdf::DeclarationsTable);
    editor.seam.onDialog([&](QDialog& dialog) {
        Control<QLineEdit>(dialog, "tbxVariable")->setText(QStringLiteral("Gone"));
        Click(dialog, "cmdCancel");
        return dialog.result();
    });
    editor.designer->DeclarationsTab.cmdAdd_Click();
    QCOMPARE(Rows(tempMdb(editor), tdf::DeclarationsTable), before);
    QVERIFY(editor.designer->Changed);
}

void TestVariableFormDialog::typedAtOnceAndReturn_data() {
    QTest::addColumn<QString>("returnIn"); // the box Return is pressed in
    QTest::addColumn<QString>("defaultValue");
    // With no default value typed, Return in the Name box accepts the name alone.
    QTest::newRow("Return in Name") << "tbxVariable"
                                    << "";
    QTest::newRow("Return in Default Value") << "tbxDefaultValue"
                                             << "dflt";
}

void TestVariableFormDialog::typedAtOnceAndReturn() {
    QFETCH(QString, returnIn);
    QFETCH(QString, defaultValue);
    GuiEditor editor;
    editor.startWithFooForm();
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            // Shown and waited for until active, so the focus and the key events below are those a
            // user gets.
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            // What is typed at once goes into the Name box.
            auto* name = Control<QLineEdit>(dialog, "tbxVariable");
            QCOMPARE(QApplication::focusWidget(), name);
            // Keys go to whatever has the focus, so "Typed" arriving in the Name box proves the
            // dialog opens with the focus there.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed"));
            QCOMPARE(name->text(), QStringLiteral("Typed"));
            auto* box = Control<QLineEdit>(dialog, qPrintable(returnIn));
            box->setFocus();
            // In the "Return in Name" row the default value is empty and nothing is typed here.
            QTest::keyClicks(box, defaultValue);
            // Return is Ok: the default choices' dialog does not open.
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
        }();
        // If a check failed while the dialog was still up, Cancel closes it so the handler can
        // return.
        if (dialog.isVisible())
            Click(dialog, "cmdCancel");
        return dialog.result();
    });
    editor.designer->DeclarationsTab.cmdAdd_Click();
    QVERIFY2(editor.seam.unexpected.isEmpty(), qPrintable(editor.seam.unexpected.join(u'\n')));
    QCOMPARE(DeclaredField(tempMdb(editor), QStringLiteral("Typed"), tdf::DefaultValueField),
             defaultValue);
    // Empty choices show that Return did not also add a default choice.
    QCOMPARE(DeclaredField(tempMdb(editor), QStringLiteral("Typed"), tdf::DefaultChoicesField),
             QString());
}

// The variable dialog's handler is queued first; each click on cmdDCAdd then opens the choice
// dialog, answered by the next of the three handlers queued in the loop.
void TestVariableFormDialog::defaultChoices() {
    GuiEditor editor;
    editor.startWithFooForm();
    // Foo: three choices added in their own dialog, the second removed again.
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            QCOMPARE(Control<QLineEdit>(dialog, "tbxVariable")->text(), QStringLiteral("Foo"));
            // Three clicks, answered by the three handlers queued below, in the order they were
            // queued.
            for (int i = 0; i < 3; ++i)
                QVERIFY(Click(dialog, "cmdDCAdd"));
            QCOMPARE(Lines(dialog, "lbxDefaultChoices"),
                     (QStringList{"say \"hi\"", "two\nlines", "third"}));
            // After the third add the newest choice, row 2, is current.
            QCOMPARE(Control<QListWidget>(dialog, "lbxDefaultChoices")->currentRow(), 2);
            QVERIFY(Choose(dialog, "lbxDefaultChoices", QStringLiteral("two\nlines")));
            QVERIFY(Click(dialog, "cmdDCRemove"));
            QCOMPARE(Lines(dialog, "lbxDefaultChoices"), (QStringList{"say \"hi\"", "third"}));
            // Removing row 1 leaves row 0 current.
            QCOMPARE(Control<QListWidget>(dialog, "lbxDefaultChoices")->currentRow(), 0);
            QVERIFY(Click(dialog, "cmdDone"));
        }();
        return dialog.result();
    });
    for (const QString& typed :
         {QStringLiteral("say \"hi\""), QStringLiteral("two\nlines"), QStringLiteral("third")}) {
        // typed is captured by value because the handler runs after the loop has ended and its
        // variable is gone.
        editor.seam.onDialog([typed](QDialog& dialog) {
            auto* box = Control<QPlainTextEdit>(dialog, "tbxData");
            // Each choice dialog opens with an empty box; the inner lambda lets QCOMPARE fail
            // without leaving the handler.
            [&] { QCOMPARE(box->toPlainText(), QString()); }();
            box->setPlainText(typed);
            Click(dialog, "cmdDone");
            return dialog.result();
        });
    }
    editor.designer->DeclarationsTab.lbxVariables_Click(
        int(editor.designer->DeclarationsTab.lbxVariables.indexOf(QStringLiteral("Foo"))));
    editor.designer->DeclarationsTab.cmdEdit_Click();
    QVERIFY2(editor.seam.unexpected.isEmpty(), qPrintable(editor.seam.unexpected.join(u'\n')));
    // The two choices left are stored as one text joined by "\r\n", with each double quote written
    // as the marker shown: ["say \"hi\"", "third"] becomes the string below.
    QCOMPARE(DeclaredField(tempMdb(editor), QStringLiteral("Foo"), tdf::DefaultChoicesField),
             QStringLiteral("say |||CODEQUOTE|||hi|||CODEQUOTE|||\r\nthird"));
}

void TestVariableFormDialog::dbaseLinkWithUpdatePair() {
    GuiEditor editor;
    editor.startWithFooForm();
    QDir(editor.dir.path()).mkdir(QStringLiteral("data"));
    // The table file sits in a data directory of its own; the file dialog is answered with its
    // path below.
    const QString table = editor.dir.filePath(QStringLiteral("data/CLIENTS.DBF"));
    MakeClientsTable(table);
    // The variable editor, then in this order: the type chooser, the file dialog, the field
    // chooser, and the pair dialog.
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            QVERIFY(Click(dialog, "cmdSetupDB"));
            // The link shows as type, directory with a trailing slash, table and field joined by
            // dots: with the directory at /tmp/x/data it reads "DBASE
            // IV./tmp/x/data/.CLIENTS.CITY".
            QCOMPARE(Control<QLabel>(dialog, "lblInfo")->text(),
                     "DBASE IV." + editor.dir.filePath("data") + "/.CLIENTS.CITY");
            // Opens the pair dialog, answered by the last handler queued below.
            QVERIFY(Click(dialog, "cmdDBUAdd"));
            // A pair shows as the table field, " >> ", then the form's variable.
            QCOMPARE(Lines(dialog, "lbxDBUpdates"), QStringList{"LASTNAME >> Foo"});
            QVERIFY(Click(dialog, "cmdDone"));
        }();
        return dialog.result();
    });
    AnswerChooser(editor.seam, QStringLiteral("Enter database type: "),
                  QStringList{"DBASE IV", "Jet", "POSTGRESQL"});
    editor.seam.chooseFileName(table);
    AnswerChooser(editor.seam, QStringLiteral("Get Field"), QStringList{"CITY", "LASTNAME"},
                  QStringLiteral("CITY"));
    editor.seam.onDialog([](QDialog& dialog) {
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Database Update"));
            // Foo and Zed are the form's variables, offered as the side the table field is paired
            // with.
            QCOMPARE(Lines(dialog, "cbxMyVariable"), (QStringList{"Foo", "Zed"}));
            QVERIFY(Choose(dialog, "cbxTableVariable", QStringLiteral("LASTNAME")));
            QVERIFY(Choose(dialog, "cbxMyVariable", QStringLiteral("Foo")));
        }();
        Click(dialog, "cmdDone");
        return dialog.result();
    });
    Declarations& tab = editor.designer->DeclarationsTab;
    tab.lbxVariables_Click(int(tab.lbxVariables.indexOf(QStringLiteral("Foo"))));
    // Here the editor is opened by double-click on the list rather than by Edit.
    tab.lbxVariables_DblClick();
    QVERIFY2(editor.seam.unexpected.isEmpty(), qPrintable(editor.seam.unexpected.join(u'\n')));
    // No file names left: the queued table path was used by the file dialog.
    QCOMPARE(editor.seam.pendingFiles(), 0);
    const QString mdb = tempMdb(editor);
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseTypeField), QStringLiteral("DBASE IV"));
    // The file name field keeps only the directory, with a trailing slash; the table is the file
    // name CLIENTS without its .DBF.
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseFilenameField),
             editor.dir.filePath("data") + "/");
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseTableField), QStringLiteral("CLIENTS"));
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseFieldField), QStringLiteral("CITY"));
    // The pair is stored with "<referenced to>" in place of the shown " >> ".
    QCOMPARE(DeclaredField(mdb, "Foo", tdf::DatabaseUpdatesField),
             QStringLiteral("LASTNAME<referenced to>Foo"));
}

void TestVariableFormDialog::fileInsertion_data() {
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("useCurrent");
    QTest::addColumn<QString>("subdirectory"); // "" keeps the directory shown
    QTest::addColumn<QString>("stored");       // "@" the chosen directory
    // Off stores an empty directory.
    QTest::newRow("off") << false << false << ""
                         << "";
    // Use Current Directory stores the literal text "/current/" rather than a path.
    QTest::newRow("current directory") << true << true << ""
                                       << "/current/";
    QTest::newRow("directory chosen in the list") << true << false << "texts"
                                                  << "@";
}

void TestVariableFormDialog::fileInsertion() {
    QFETCH(bool, insert);
    QFETCH(bool, useCurrent);
    QFETCH(QString, subdirectory);
    QFETCH(QString, stored);
    GuiEditor editor;
    editor.startWithFooForm();
    // The texts directory must exist so the directory list can offer it.
    QDir(editor.dir.path()).mkdir(QStringLiteral("texts"));
    editor.seam.onDialog([&](QDialog& dialog) {
        [&] {
            auto* fileInsert = Control<QCheckBox>(dialog, "chbFileInsert");
            auto* current = Control<QCheckBox>(dialog, "chbUseCurrent");
            auto* directories = Control<QListWidget>(dialog, "XDir");
            QCOMPARE(fileInsert->text(), QStringLiteral("File insertion support?"));
            // The check starts off, with the rest of the File Insertion boxes hidden.
            QCOMPARE(fileInsert->checkState(), Qt::Unchecked);
            QVERIFY(current->isHidden());
            QVERIFY(directories->isHidden());
            if (insert) {
                fileInsert->click();
                QCOMPARE(fileInsert->checkState(), Qt::Checked);
                QVERIFY(!current->isHidden());
                // Use Current Directory starts greyed: the lists stay as they were.
                QCOMPARE(current->checkState(), Qt::PartiallyChecked);
                // Each click moves the box on: greyed to checked with the list still hidden, then
                // checked to unchecked, which shows the directory list and the drive box.
                current->click();
                QCOMPARE(current->checkState(), Qt::Checked);
                QVERIFY(directories->isHidden());
                if (!useCurrent) {
                    current->click();
                    QCOMPARE(current->checkState(), Qt::Unchecked);
                    QVERIFY(!directories->isHidden());
                    QVERIFY(!Control<QComboBox>(dialog, "XDrive")->isHidden());
                    QListWidgetItem* line = nullptr;
                    // Lines are compared after trimming, so spacing around a name in the list does
                    // not matter; the last match wins.
                    for (int i = 0; i < directories->count(); ++i)
                        if (directories->item(i)->text().trimmed() == subdirectory)
                            line = directories->item(i);
                    QVERIFY(line);
                    // The signal is emitted directly, as a double-click on the line would, to
                    // choose that directory.
                    emit directories->itemDoubleClicked(line);
                }
            }
            QVERIFY(Click(dialog, "cmdDone"));
        }();
        return dialog.result();
    });
    Declarations& tab = editor.designer->DeclarationsTab;
    tab.lbxVariables_Click(int(tab.lbxVariables.indexOf(QStringLiteral("Foo"))));
    tab.cmdEdit_Click();
    QVERIFY2(editor.seam.unexpected.isEmpty(), qPrintable(editor.seam.unexpected.join(u'\n')));
    QVERIFY2(editor.seam.boxes.isEmpty(), qPrintable(editor.seam.boxTexts().join(u'\n')));
    // "@" stands for the chosen directory's full path: with "texts" the expected value is
    // editor.dir.filePath("texts"), with no trailing slash.
    const QString expected =
        stored == QStringLiteral("@") ? editor.dir.filePath(subdirectory) : stored;
    QCOMPARE(DeclaredField(tempMdb(editor), "Foo", tdf::FileDirectoryField), expected);
}

QTEST_MAIN(TestVariableFormDialog)
#include "tst_designergui_variableform.moc"
