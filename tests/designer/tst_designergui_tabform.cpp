// The editor's main window driven through its menus and controls only: start-up, New, Open,
// Save and Save As through the seam, each tab's buttons and lists, help and about, the
// default button of the tabs, and the question to save on closing.
#include "DesignerTestSupport.h"
#include "GuiEditor.h"
#include "designer/gui/TabForm.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace scv;
using namespace scv::designer;

namespace {

// Test fixture for one editor window. It copies new.mdb, new.rtf and settings.txt into a fresh
// TestDir, builds a TabForm on that directory, and keeps the ScriptedInteraction that each test
// feeds its answers to. The form is destroyed before the seam and the directory, both by the
// destructor and by the reverse order of the members below.
class Window {
public:
    // The files are copied before the TabForm exists, so they are already in the directory the
    // form is given when it is built and started.
    Window() {
        dir.copyFromApp(QStringLiteral("new.mdb"));
        dir.copyFromApp(QStringLiteral("new.rtf"));
        dir.copyFromApp(QStringLiteral("settings.txt"));
        form = std::make_unique<TabForm>(dir.path());
    }
    ~Window() { form.reset(); }

    // Returns false without showing the window when startUp fails. Otherwise it shows the window
    // and returns whether the window was exposed in time, so a caller's QVERIFY fails on either
    // step.
    bool start() {
        if (!form->startUp())
            return false;
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }
    // Looks the action up by its object name and triggers it as a menu click would. The name must
    // belong to an existing QAction, because findChild returns null for an unknown name.
    void menu(const char* name) { form->findChild<QAction*>(QLatin1String(name))->trigger(); }
    // Opens a form of Foo and Zed with the steps Foo and Zed and the template letter.rtf.
    QString openFooForm() {
        // Writes foo.tdf in the test directory with the variables Foo and Zed, the steps Foo and
        // Zed, and the template letter.rtf.
        const QString path = dir.filePath(QStringLiteral("foo.tdf"));
        MakeForm(path, {Variable{"Foo"}, Variable{"Zed"}},
                 {Step{"Foo", "foo?"}, Step{"Zed", "zed?"}}, "letter.rtf");
        // The file name must be queued before Open is triggered, because the seam answers the Open
        // dialog from this queue while the menu action runs.
        seam.chooseFileName(path);
        menu("mnuOpen");
        // Forgets what the seam recorded during the open, so a test's later checks of boxes and
        // dialogs see only its own steps.
        seam.clearRecords();
        return path;
    }
    QString title() const { return form->windowTitle(); }
    // Adds an auto-save entry for this variable through the chooser.
    bool addAutoSave(const QString& name) {
        // The handler is queued before the click because the chooser opens inside Click. It
        // captures name by copy because it runs after this call has set it up.
        seam.onDialog([name](QDialog& dialog) {
            Choose(dialog, "cbxASD", name);
            Click(dialog, "cmdDone");
            return dialog.result();
        });
        // Returns Click's result, so a caller can verify that the Add button was found and
        // pressed.
        return Click(*form, "cmdASAdd");
    }

    TestDir dir;
    ScriptedInteraction seam;
    std::unique_ptr<TabForm> form;
};

// Lists a menu's entries by text and writes each separator as "-", so a whole menu, separators
// included, compares as one QStringList. The name must be a QMenu's object name.
QStringList menuItems(TabForm& form, const char* name) {
    QStringList items;
    for (QAction* item : form.findChild<QMenu*>(QLatin1String(name))->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return items;
}

} // namespace

class TestTabForm : public QObject {
    Q_OBJECT

private slots:
    void startUp();
    void startUpOnAForm_data();
    void startUpOnAForm();
    void saveOfANewDocumentIsSaveAs();
    void openShowsTheFile();
    void openCancelledKeepsEverything();
    void declarationsButtons();
    void fieldOrderButtons();
    void buttonsFollowTheSelection_data();
    void buttonsFollowTheSelection();
    void templateTab();
    void letterLanguageList();
    void autoSaveTab();
    void helpAndAbout();
    void defaultButtonFollowsTheTab();
    void closeQuestion_data();
    void closeQuestion();
};

// A window that starts with no form is titled "new database". It has four tabs, a File and a Help
// menu, and no message boxes or unplanned dialogs.
void TestTabForm::startUp() {
    Window window;
    QVERIFY(window.start());
    QCOMPARE(window.title(), QStringLiteral("Scrivana Editor - new database"));
    auto* tabs = Control<QTabWidget>(*window.form, "SSTab");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    QCOMPARE(captions,
             (QStringList{"Declarations", "Field Order", "Template", "AutoSave Settings"}));
    QCOMPARE(window.form->menuBar()->actions().at(0)->text(), QStringLiteral("&File"));
    QCOMPARE(window.form->menuBar()->actions().at(1)->text(), QStringLiteral("&Help"));
    QCOMPARE(menuItems(*window.form, "mnuFile"),
             (QStringList{"&New", "&Open...", "-", "&Save", "Save &As...", "-", "&Try This Form",
                          "-", "&Exit"}));
    QCOMPARE(menuItems(*window.form, "mnuHelp"),
             (QStringList{"&Contents", "&Search for Help On...", "-", "About Scrivana Editor..."}));
    // Edit is the default button on the Declarations tab but stays disabled, because no variable
    // exists yet to edit.
    QVERIFY(Control<QPushButton>(*window.form, "cmdDecEdit")->isDefault());
    QVERIFY(!Control<QPushButton>(*window.form, "cmdDecEdit")->isEnabled());
    QVERIFY(!Control<QPushButton>(*window.form, "cmdASEdit")->isEnabled());
    // Fixed size, no maximise button.
    QCOMPARE(window.form->minimumSize(), window.form->maximumSize());
    QVERIFY(!(window.form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.seam.unexpected.isEmpty());
    QVERIFY(window.seam.boxes.isEmpty());
}

// scvdesign FORM.tdf: the window starts on the form as File > Open would leave it; a form
// that cannot be loaded is reported and the window starts with a new document.
void TestTabForm::startUpOnAForm_data() {
    // The same check runs twice: once with foo.tdf written and once with no file at that path.
    QTest::addColumn<bool>("exists");
    QTest::newRow("a form") << true;
    QTest::newRow("no such form") << false;
}

void TestTabForm::startUpOnAForm() {
    QFETCH(bool, exists);
    Window window;
    const QString path = window.dir.filePath(QStringLiteral("foo.tdf"));
    if (exists)
        MakeForm(path, {Variable{"Foo"}, Variable{"Zed"}},
                 {Step{"Foo", "foo?"}, Step{"Zed", "zed?"}}, "letter.rtf");
    // startUp(path) is expected to return true even when the file is missing. Failing to load is
    // reported in a box, not through the return value.
    QVERIFY(window.form->startUp(path));
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    // The path is passed in directly, so no file dialog is shown.
    QVERIFY(window.seam.fileDialogs.isEmpty());
    if (exists) {
        QVERIFY(window.seam.boxes.isEmpty());
        QCOMPARE(window.title(), "Scrivana Editor - " + path);
        QCOMPARE(Lines(*window.form, "lbxDecVariables"), (QStringList{"Foo", "Zed"}));
        QCOMPARE(Control<QLineEdit>(*window.form, "tbxFileSource")->text(),
                 QStringLiteral("letter.rtf"));
    } else {
        // A missing form gives exactly one box, and its text contains the path.
        QCOMPARE(window.seam.boxes.size(), 1);
        QVERIFY(window.seam.boxTexts().constFirst().contains(path));
        QCOMPARE(window.title(), QStringLiteral("Scrivana Editor - new database"));
        QVERIFY(Lines(*window.form, "lbxDecVariables").isEmpty());
    }
    // In both cases the document starts unchanged, so closing it at once would not ask to save.
    QVERIFY(!window.form->designer().Changed);
    QVERIFY(window.seam.unexpected.isEmpty());
}

// A document that has never been saved treats Save as Save As. One save dialog titled "Save As"
// appears, the file is written, and the title takes the new path.
void TestTabForm::saveOfANewDocumentIsSaveAs() {
    Window window;
    QVERIFY(window.start());
    const QString target = window.dir.filePath(QStringLiteral("saved.tdf"));
    window.seam.chooseFileName(target);
    window.menu("mnuSave");
    QCOMPARE(window.seam.fileDialogs.size(), 1);
    QVERIFY(window.seam.fileDialogs.constFirst().save);
    QCOMPARE(window.seam.fileDialogs.constFirst().request.title, QStringLiteral("Save As"));
    QVERIFY(QFile::exists(target));
    QCOMPARE(window.title(), "Scrivana Editor - " + target);
    // Save As again, cancelled: nothing changes.
    window.seam.cancelFileDialog();
    window.menu("mnuSaveAs");
    QCOMPARE(window.title(), "Scrivana Editor - " + target);
    QVERIFY(window.seam.unexpected.isEmpty());
}

void TestTabForm::openShowsTheFile() {
    Window window;
    QVERIFY(window.start());
    const QString path = window.openFooForm();
    QCOMPARE(window.title(), "Scrivana Editor - " + path);
    QCOMPARE(Lines(*window.form, "lbxDecVariables"), (QStringList{"Foo", "Zed"}));
    QCOMPARE(Lines(*window.form, "lbxFOFormOrder"), (QStringList{"Foo", "Zed"}));
    QCOMPARE(Control<QLineEdit>(*window.form, "tbxFileSource")->text(),
             QStringLiteral("letter.rtf"));
    QVERIFY(!window.form->designer().Changed);
}

// After foo.tdf is open, a second Open is cancelled. The title, the lists and the box record stay
// as the first open left them.
void TestTabForm::openCancelledKeepsEverything() {
    Window window;
    QVERIFY(window.start());
    const QString path = window.openFooForm();
    window.seam.cancelFileDialog();
    window.menu("mnuOpen");
    QCOMPARE(window.title(), "Scrivana Editor - " + path);
    QCOMPARE(Lines(*window.form, "lbxDecVariables"), (QStringList{"Foo", "Zed"}));
    QVERIFY(window.seam.boxes.isEmpty());
}

void TestTabForm::declarationsButtons() {
    Window window;
    QVERIFY(window.start());
    window.openFooForm();
    TabForm& form = *window.form;
    // Add through the variable editor.
    window.seam.onDialog([](QDialog& dialog) {
        Control<QLineEdit>(dialog, "tbxVariable")->setText(QStringLiteral("Amount"));
        Choose(dialog, "cbxKindofVariable", QStringLiteral("List"));
        Click(dialog, "cmdDone");
        return dialog.result();
    });
    // The new variable appears at row 0 and is selected, which enables Edit and marks the document
    // as changed.
    QVERIFY(Click(form, "cmdDecAdd"));
    QCOMPARE(Lines(form, "lbxDecVariables"), (QStringList{"Amount", "Foo", "Zed"}));
    QCOMPARE(Control<QListWidget>(form, "lbxDecVariables")->currentRow(), 0);
    QVERIFY(Control<QPushButton>(form, "cmdDecEdit")->isEnabled());
    QVERIFY(form.designer().Changed);
    // Remove asks first: No keeps it, Yes removes it.
    QVERIFY(Choose(form, "lbxDecVariables", QStringLiteral("Foo")));
    // The answer is queued before the click because the question is asked inside it. No leaves the
    // list as it was.
    window.seam.answer(MessageResult::No);
    QVERIFY(Click(form, "cmdDecRemove"));
    QCOMPARE(Lines(form, "lbxDecVariables"), (QStringList{"Amount", "Foo", "Zed"}));
    window.seam.answer(MessageResult::Yes);
    QVERIFY(Click(form, "cmdDecRemove"));
    // The question that was answered Yes is the last box recorded.
    QCOMPARE(window.seam.boxTexts().last(),
             QStringLiteral("are you sure you want to delete this?"));
    QCOMPARE(Lines(form, "lbxDecVariables"), (QStringList{"Amount", "Zed"}));
    // After Foo is removed, the selection is on Amount.
    QCOMPARE(Control<QListWidget>(form, "lbxDecVariables")->currentItem()->text(),
             QStringLiteral("Amount"));
    // A double-click edits the selected variable.
    window.seam.onDialog([](QDialog& dialog) {
        // QCOMPARE returns from the function it is in when it fails. The immediately called lambda
        // keeps that early return away from the handler, which must still close the dialog and
        // return its result.
        [&] {
            QCOMPARE(Control<QLineEdit>(dialog, "tbxVariable")->text(), QStringLiteral("Amount"));
        }();
        Control<QLineEdit>(dialog, "tbxVariable")->setText(QStringLiteral("Total"));
        Click(dialog, "cmdDone");
        return dialog.result();
    });
    // Double-clicking opens the variable editor on the selected Amount. The rename to Total then
    // replaces that line.
    DoubleClick(form, "lbxDecVariables");
    QCOMPARE(Lines(form, "lbxDecVariables"), (QStringList{"Total", "Zed"}));
    QVERIFY(window.seam.unexpected.isEmpty());
}

void TestTabForm::fieldOrderButtons() {
    Window window;
    QVERIFY(window.start());
    window.openFooForm();
    TabForm& form = *window.form;
    Control<QTabWidget>(form, "SSTab")->setCurrentIndex(1);
    // Edit stays disabled until a step is selected.
    QVERIFY(!Control<QPushButton>(form, "cmdFOEdit")->isEnabled());
    // Add after Foo: a message step.
    QVERIFY(Choose(form, "lbxFOFormOrder", QStringLiteral("Foo")));
    QVERIFY(Control<QPushButton>(form, "cmdFOEdit")->isEnabled());
    window.seam.onDialog([](QDialog& dialog) {
        // The "<message>" entry makes a step that only shows text. Its line in the list shows the
        // message, Hello.
        Choose(dialog, "lbxVariables", QStringLiteral("<message>"));
        Control<QPlainTextEdit>(dialog, "tbxMessage")->setPlainText(QStringLiteral("Hello"));
        Click(dialog, "cmdDone");
        return dialog.result();
    });
    // The new step is inserted after the selected Foo, at row 1, and becomes the selection.
    QVERIFY(Click(form, "cmdFOAdd"));
    QCOMPARE(Lines(form, "lbxFOFormOrder"), (QStringList{"Foo", "Hello", "Zed"}));
    QCOMPARE(Control<QListWidget>(form, "lbxFOFormOrder")->currentRow(), 1);
    // The arrows.
    QVERIFY(Click(form, "imgUp"));
    QCOMPARE(Lines(form, "lbxFOFormOrder"), (QStringList{"Hello", "Foo", "Zed"}));
    QCOMPARE(Control<QListWidget>(form, "lbxFOFormOrder")->currentRow(), 0);
    QVERIFY(Click(form, "imgUp")); // the first line stays
    QCOMPARE(Lines(form, "lbxFOFormOrder"), (QStringList{"Hello", "Foo", "Zed"}));
    // Down twice moves Hello from row 0 to row 2, the last row.
    QVERIFY(Click(form, "imgDown"));
    QVERIFY(Click(form, "imgDown"));
    QCOMPARE(Lines(form, "lbxFOFormOrder"), (QStringList{"Foo", "Zed", "Hello"}));
    // The working copy temp.mdb already holds the new order, with each row written as
    // index|variable|prompt and numbered from 0.
    QCOMPARE(Rows(window.dir.filePath("temp.mdb"), tdf::FormOrderTable),
             (QStringList{"0|Foo|foo?", "1|Zed|zed?", "2|<message>|Hello"}));
    // Remove, answered Yes.
    window.seam.answer(MessageResult::Yes);
    QVERIFY(Click(form, "cmdFORemove"));
    QCOMPARE(Lines(form, "lbxFOFormOrder"), (QStringList{"Foo", "Zed"}));
    // Removing the last row moves the selection to the row that is now last, row 1.
    QCOMPARE(Control<QListWidget>(form, "lbxFOFormOrder")->currentRow(), 1);
    QVERIFY(window.seam.unexpected.isEmpty());
}

void TestTabForm::buttonsFollowTheSelection_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("remove");
    // Only the variable and step lists ask before removing. For auto-save entries no Yes is
    // queued, since no question comes.
    QTest::addColumn<bool>("asks"); // Remove asks before it removes
    QTest::newRow("variables") << 0 << "lbxDecVariables"
                               << "cmdDecEdit"
                               << "cmdDecRemove" << true;
    QTest::newRow("steps") << 1 << "lbxFOFormOrder"
                           << "cmdFOEdit"
                           << "cmdFORemove" << true;
    QTest::newRow("auto-save entries") << 3 << "lbxAutoSave"
                                       << "cmdASEdit"
                                       << "cmdASRemove" << false;
}

// After every change of a list, its Edit and Remove buttons are enabled exactly while a line
// is selected.
void TestTabForm::buttonsFollowTheSelection() {
    QFETCH(int, tab);
    QFETCH(QString, list);
    QFETCH(QString, edit);
    QFETCH(QString, remove);
    QFETCH(bool, asks);
    Window window;
    QVERIFY(window.start());
    window.openFooForm();
    TabForm& form = *window.form;
    Control<QTabWidget>(form, "SSTab")->setCurrentIndex(tab);
    // The auto-save list starts empty for foo.tdf, so two entries are added. The other two lists
    // already hold Foo and Zed from the form, so each case starts with two lines.
    if (tab == 3) {
        QVERIFY(window.addAutoSave(QStringLiteral("Zed")));
        QVERIFY(window.addAutoSave(QStringLiteral("Foo")));
    }
    auto* lines = Control<QListWidget>(form, qPrintable(list));
    // True only when Edit and Remove both have the given enabled state.
    const auto buttonsAre = [&](bool enabled) {
        return Control<QPushButton>(form, qPrintable(edit))->isEnabled() == enabled &&
               Control<QPushButton>(form, qPrintable(remove))->isEnabled() == enabled;
    };
    QCOMPARE(lines->count(), 2);
    QVERIFY(buttonsAre(!lines->selectedItems().isEmpty()));
    // Removes the top line each round until the list is empty. After each removal, both buttons
    // must be enabled exactly when a line is still selected.
    while (lines->count() > 0) {
        QVERIFY(Choose(form, qPrintable(list), lines->item(0)->text()));
        QVERIFY(buttonsAre(true));
        if (asks)
            window.seam.answer(MessageResult::Yes);
        QVERIFY(Click(form, qPrintable(remove)));
        QVERIFY(buttonsAre(!lines->selectedItems().isEmpty()));
    }
    QVERIFY(buttonsAre(false));
    QVERIFY(window.seam.unexpected.isEmpty());
}

void TestTabForm::templateTab() {
    Window window;
    QVERIFY(window.start());
    window.openFooForm();
    TabForm& form = *window.form;
    auto* box = Control<QLineEdit>(form, "tbxFileSource");
    // Typing writes the Templates row and marks the document.
    box->clear();
    QTest::keyClicks(box, "x.rtf");
    QVERIFY(form.designer().Changed);
    QCOMPARE(Rows(window.dir.filePath("temp.mdb"), tdf::TemplatesTable), QStringList{"x.rtf"});
    // Check on x.rtf reports "Select a file first." as the only box.
    QVERIFY(Click(form, "cmdCheck"));
    QCOMPARE(window.seam.boxTexts(), QStringList{"Select a file first."});
    // A new template from new.rtf, then checked.
    const QString chosen = window.dir.filePath(QStringLiteral("made.rtf"));
    // The file name answers the save dialog and Yes answers the question asked during Select. Both
    // are queued before the click, since both arise inside it.
    window.seam.chooseFileName(chosen);
    window.seam.answer(MessageResult::Yes);
    QVERIFY(Click(form, "cmdSelectFile"));
    QVERIFY(QFile::exists(chosen));
    // It lies beside the open form, so it is kept relative to the form.
    QCOMPARE(box->text(), QStringLiteral("made.rtf"));
    // Clears the earlier box, so the next comparison sees only the Check result.
    window.seam.clearRecords();
    QVERIFY(Click(form, "cmdCheck"));
    QCOMPARE(window.seam.boxTexts(), QStringList{"Look's good."});
    QVERIFY(window.seam.unexpected.isEmpty());
}

// The Letter Language list: none first, then the languages; a choice goes into the working
// copy, and an opened form shows its own.
void TestTabForm::letterLanguageList() {
    Window window;
    QVERIFY(window.start());
    const QString path = window.openFooForm();
    TabForm& form = *window.form;
    auto* list = Control<QComboBox>(form, "cboLanguage");
    // Row 0 is the "none" entry, and its data is an empty string. Language codes are stored as
    // item data, and the visible text is a name followed by the code.
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->itemData(0).toString(), QString());
    QVERIFY(list->count() > 100);
    QVERIFY(list->findData(QStringLiteral("fr-CH")) > 0);
    // A language first, its regions after it.
    QCOMPARE(list->itemText(list->findData(QStringLiteral("de")) + 1),
             QStringLiteral("German, de-AT (Austria)"));
    QVERIFY(Choose(form, "cboLanguage", QStringLiteral("German, de")));
    // Choosing the text "German, de" stores only the code "de" in the designer's state and in the
    // working copy's Letter table.
    QCOMPARE(form.designer().TemplateTab.cboLanguage, QStringLiteral("de"));
    QVERIFY(form.designer().Changed);
    QCOMPARE(Rows(window.dir.filePath("temp.mdb"), tdf::LetterTable), QStringList{"de"});
    // Save writes the code into the form file itself.
    window.menu("mnuSave");
    QCOMPARE(Rows(path, tdf::LetterTable), QStringList{"de"});
    // Another form, then this one again.
    window.menu("mnuNew");
    // New resets the list to the "none" row. Reopening the form brings back its own stored
    // language.
    QCOMPARE(list->currentIndex(), 0);
    window.seam.chooseFileName(path);
    window.menu("mnuOpen");
    QCOMPARE(list->currentData().toString(), QStringLiteral("de"));
    QCOMPARE(list->currentText(), QStringLiteral("German, de"));
    QVERIFY(window.seam.unexpected.isEmpty());
}

void TestTabForm::autoSaveTab() {
    Window window;
    // The folder base, with one file in it, exists in the test directory before the window starts.
    QDir(window.dir.path()).mkdir(QStringLiteral("base"));
    QFile(window.dir.filePath("base/a.ans")).open(QIODevice::WriteOnly);
    QVERIFY(window.start());
    window.openFooForm();
    TabForm& form = *window.form;
    Control<QTabWidget>(form, "SSTab")->setCurrentIndex(3);
    auto* useCurrent = Control<QCheckBox>(form, "chbUseCurrent");
    auto* directories = Control<QListWidget>(form, "XDir");
    // With "use current" checked, the directory list is hidden. Unchecking it shows the directory
    // list and the drive box.
    QCOMPARE(useCurrent->checkState(), Qt::Checked);
    QVERIFY(directories->isHidden());
    useCurrent->click();
    QCOMPARE(useCurrent->checkState(), Qt::Unchecked);
    QVERIFY(!directories->isHidden());
    QVERIFY(!Control<QComboBox>(form, "XDrive")->isHidden());
    // Two entries through the chooser, then ordered with the arrows.
    QVERIFY(window.addAutoSave(QStringLiteral("Zed")));
    QVERIFY(window.addAutoSave(QStringLiteral("Foo")));
    QCOMPARE(Lines(form, "lbxAutoSave"), (QStringList{"Zed", "Foo"}));
    QVERIFY(Click(form, "imgASUp"));
    QCOMPARE(Lines(form, "lbxAutoSave"), (QStringList{"Foo", "Zed"}));
    QVERIFY(Click(form, "imgASDown"));
    QCOMPARE(Lines(form, "lbxAutoSave"), (QStringList{"Zed", "Foo"}));
    QVERIFY(Control<QPushButton>(form, "cmdASRemove")->isEnabled());
    // Remove on the auto-save list acts without a question, so no answer is queued.
    QVERIFY(Click(form, "cmdASRemove"));
    QCOMPARE(Lines(form, "lbxAutoSave"), (QStringList{"Zed"}));
    // A directory chosen in the list is saved as the base directory.
    directories->setCurrentRow(-1);
    // Finds the line whose trimmed text is "base", or returns null when there is none.
    const auto line = [&] {
        for (int i = 0; i < directories->count(); ++i)
            if (directories->item(i)->text().trimmed() == QStringLiteral("base"))
                return directories->item(i);
        return static_cast<QListWidgetItem*>(nullptr);
    };
    // The list shows the program directory; its folder base must be offered.
    QVERIFY(line());
    // Emits the double-click signal directly instead of simulating mouse input on the item.
    emit directories->itemDoubleClicked(line());
    const QString target = window.dir.filePath(QStringLiteral("auto.tdf"));
    window.seam.chooseFileName(target);
    window.menu("mnuSaveAs");
    QVERIFY2(window.seam.boxes.isEmpty(), qPrintable(window.seam.boxTexts().join(u'\n')));
    // The saved auto-save row holds the full path of base followed by |Zed, and saving raised no
    // box.
    QCOMPARE(Rows(target, tdf::AutoSaveTable),
             QStringList{window.dir.filePath(QStringLiteral("base")) + "|Zed"});
    QVERIFY(window.seam.unexpected.isEmpty());
}

void TestTabForm::helpAndAbout() {
    Window window;
    QVERIFY(window.start());
    window.menu("mnuContents");
    window.menu("mnuSearch");
    // Both help items go through the seam. Contents and Search each name SCVDES.html in the test
    // directory, and Search is given no keyword.
    QCOMPARE(window.seam.helpRequests.size(), 2);
    QCOMPARE(window.seam.helpRequests.at(0).helpFile, window.dir.filePath("SCVDES.html"));
    QCOMPARE(window.seam.helpRequests.at(0).command, HelpCommand::Contents);
    QCOMPARE(window.seam.helpRequests.at(1).command, HelpCommand::Search);
    QCOMPARE(window.seam.helpRequests.at(1).keyword, QString());
    window.seam.onDialog([](QDialog& dialog) {
        // Checks run inside a lambda so a failed QCOMPARE cannot skip the handler's return.
        // Clicking Ok closes the About dialog before its result is returned.
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
            QCOMPARE(Control<QLabel>(dialog, "Label1")->text(), QStringLiteral("Scrivana Editor"));
            QCOMPARE(Control<QLabel>(dialog, "lblVersion")->text(),
                     QStringLiteral("32-bit, version 1.1"));
            QVERIFY(!Control<QLabel>(dialog, "Picture1")->pixmap().isNull());
            QCOMPARE(Control<QPushButton>(dialog, "cmdOk")->text(), QStringLiteral("&Ok"));
            QVERIFY(Click(dialog, "cmdOk"));
        }();
        return dialog.result();
    });
    window.menu("mnuAbout");
    QVERIFY(window.seam.unexpected.isEmpty());
}

void TestTabForm::defaultButtonFollowsTheTab() {
    Window window;
    QVERIFY(window.start());
    window.openFooForm();
    TabForm& form = *window.form;
    // The window is made active and awaited, so the Return key below reaches a window with a
    // default button.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* tabs = Control<QTabWidget>(form, "SSTab");
    auto* decEdit = Control<QPushButton>(form, "cmdDecEdit");
    auto* foEdit = Control<QPushButton>(form, "cmdFOEdit");
    tabs->setCurrentIndex(1);
    QVERIFY(foEdit->isDefault());
    QVERIFY(!decEdit->isDefault());
    // Return presses the default button: the step editor opens on the selected step.
    QVERIFY(Choose(form, "lbxFOFormOrder", QStringLiteral("Zed")));
    bool opened = false;
    window.seam.onDialog([&](QDialog& dialog) {
        opened = true;
        Click(dialog, "cmdCancel");
        return dialog.result();
    });
    // Return in the step list presses Edit, the default button, which opens the step editor. The
    // handler cancels it and records that it opened.
    QTest::keyClick(Control<QListWidget>(form, "lbxFOFormOrder"), Qt::Key_Return);
    QVERIFY(opened);
    // The Template tab has no default button. Its focus goes to the file box, and QTRY_VERIFY
    // waits for that focus change to arrive.
    tabs->setCurrentIndex(2);
    QVERIFY(!foEdit->isDefault());
    QVERIFY(!decEdit->isDefault());
    QTRY_VERIFY(Control<QLineEdit>(form, "tbxFileSource")->hasFocus());
    tabs->setCurrentIndex(0);
    QVERIFY(decEdit->isDefault());
    QVERIFY(window.seam.unexpected.isEmpty());
}

void TestTabForm::closeQuestion_data() {
    QTest::addColumn<int>("answer");
    // "out.tdf" saves into the test directory. No folder named missing is made there, so the last
    // row's save fails and the window stays open.
    QTest::addColumn<QString>("saveAs"); // "" cancels the Save As dialog; "-" none shown
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("error");
    QTest::newRow("Cancel keeps the window") << int(MessageResult::Cancel) << "-" << false << "";
    QTest::newRow("No closes without saving") << int(MessageResult::No) << "-" << true << "";
    QTest::newRow("Yes saves, then closes") << int(MessageResult::Yes) << "out.tdf" << true << "";
    QTest::newRow("Yes, Save As cancelled: stays") << int(MessageResult::Yes) << "" << false << "";
    QTest::newRow("Yes whose save fails: stays")
        << int(MessageResult::Yes) << "missing/out.tdf" << false << "Error saving file: ";
}

void TestTabForm::closeQuestion() {
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(QString, error);
    Window window;
    QVERIFY(window.start());
    // A change: a new variable.
    window.seam.onDialog([](QDialog& dialog) {
        Control<QLineEdit>(dialog, "tbxVariable")->setText(QStringLiteral("Kept"));
        Click(dialog, "cmdDone");
        return dialog.result();
    });
    QVERIFY(Click(*window.form, "cmdDecAdd"));
    // The answer and any Save As reply are queued before Exit, because the question, and the save
    // dialog that follows Yes on a new document, both come up inside the menu action.
    window.seam.answer(MessageResult(answer));
    if (saveAs.isEmpty())
        window.seam.cancelFileDialog();
    else if (saveAs != QStringLiteral("-"))
        window.seam.chooseFileName(window.dir.filePath(saveAs));
    window.menu("mnuExit");
    const QStringList boxes = window.seam.boxTexts();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.constFirst(), QStringLiteral("Do you want to save your changes?"));
    QCOMPARE(window.seam.boxes.constFirst().title, QStringLiteral("Scrivana Wizard"));
    QCOMPARE(window.seam.boxes.constFirst().buttons, MessageButtons::YesNoCancel);
    // The window is hidden and temp.mdb is gone exactly when the window closed. Both stay when it
    // did not.
    QCOMPARE(window.form->isVisible(), !closes);
    QCOMPARE(QFile::exists(window.dir.filePath("temp.mdb")), !closes);
    // Every row shows only the question, except the failed save, which adds a second box starting
    // with "Error saving file: ".
    if (error.isEmpty())
        QCOMPARE(boxes.size(), 1);
    else
        QVERIFY2(boxes.size() == 2 && boxes.at(1).startsWith(error), qPrintable(boxes.join(u'\n')));
    if (saveAs == QStringLiteral("out.tdf"))
        QVERIFY(Rows(window.dir.filePath(saveAs), tdf::DeclarationsTable)
                    .constFirst()
                    .startsWith(QStringLiteral("Kept|")));
    // A window that stays keeps the new document unsaved and still changed, with Kept in its list.
    if (!closes) {
        QCOMPARE(window.title(), QStringLiteral("Scrivana Editor - new database"));
        QVERIFY(window.form->designer().Changed);
        QCOMPARE(Lines(*window.form, "lbxDecVariables"), QStringList{"Kept"});
    }
    // Every queued answer and file name was used. For example, when Cancel was answered no file
    // name was queued, and after Yes the queued cancel was taken by the Save As dialog.
    QCOMPARE(window.seam.pendingAnswers(), 0);
    QCOMPARE(window.seam.pendingFiles(), 0);
    QVERIFY(window.seam.unexpected.isEmpty());
}

QTEST_MAIN(TestTabForm)
#include "tst_designergui_tabform.moc"
