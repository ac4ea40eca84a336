// The memo tool windows under a real window manager: the column beside the main window with
// the frames the window manager draws, minimising, and the tools used by keys as a person
// types them.
#include "ChoiceByKeys.h"
#include "LookupFixture.h"
#include "MemoToolSteps.h"
#include "ModalWidget.h"
#include "WindowManagerProbe.h"
#include "fill/gui/DefaultForm.h"
#include "shared/widgets/WidgetInteraction.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

using namespace scv;
using namespace scv::fill;

using namespace WindowManagerProbe;

class TestGuiMemoToolsWindowManager : public QObject {
    Q_OBJECT

private slots:
    void columnOfFramedWindows();
    void minimisingHidesTheTools();
    void restoredByTheWindowManager_data();
    void restoredByTheWindowManager();
    void keysTypedForReal();
    void tabTypedForReal();
    void memoStepToTheLetter();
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

enum class Tools { DatabaseSearch, DefaultsAndFiles, AllThree };

void TestGuiMemoToolsWindowManager::restoredByTheWindowManager_data() {
    QTest::addColumn<Tools>("tools");
    QTest::newRow("Database Search (the sample's last name)") << Tools::DatabaseSearch;
    QTest::newRow("Defaults and File Insertion") << Tools::DefaultsAndFiles;
    QTest::newRow("all three") << Tools::AllThree;
}

// Minimised and brought back from the window manager's window list, twice: the main window
// stays normal and its tool windows come back where they were.
void TestGuiMemoToolsWindowManager::restoredByTheWindowManager() {
    QFETCH(Tools, tools);
    GuiWindow w;
    switch (tools) {
    case Tools::DatabaseSearch:
        QVERIFY(w.start());
        w.get<QComboBox>(QStringLiteral("cbxJumplist"))->setCurrentIndex(2);
        break;
    case Tools::DefaultsAndFiles:
        QVERIFY(w.form->start({toolForm(w.dir, w.dir.path())}));
        break;
    case Tools::AllThree:
        WriteSqliteLookup(w.dir.filePath(QStringLiteral("lookup.db")), LookupPeople());
        QVERIFY(w.form->start(
            {makeLookupStepForm(w.dir, QStringLiteral("/current//lookup.db"), QString())}));
        break;
    }
    QVERIFY(managed(w.form.get()));
    QMap<QString, QPoint> places;
    for (const char* name : {"DefaultForm", "DBForm", "FileForm"}) {
        if (QWidget* tool = w.window(QLatin1String(name))) {
            QVERIFY(managed(tool));
            places.insert(QLatin1String(name), tool->frameGeometry().topLeft());
        }
    }
    QCOMPARE(places.contains(QStringLiteral("DBForm")), tools != Tools::DefaultsAndFiles);
    QCOMPARE(places.size(), tools == Tools::DatabaseSearch     ? 1
                            : tools == Tools::DefaultsAndFiles ? 2
                                                               : 3);
    const auto toolsShown = [&] {
        for (auto place = places.cbegin(); place != places.cend(); ++place) {
            QWidget* tool = w.window(place.key());
            if (!tool || !normalState(tool))
                return false;
        }
        return true;
    };
    for (int round = 0; round < 2; ++round) {
        minimise(w.form.get());
        QTRY_VERIFY(iconic(w.form.get()));
        QTRY_VERIFY(w.form->isMinimized());
        for (auto place = places.cbegin(); place != places.cend(); ++place)
            QTRY_VERIFY(!w.window(place.key()));

        activate(w.form.get());
        QTRY_VERIFY(normalState(w.form.get()));
        QTRY_VERIFY(toolsShown());
        // The window manager has taken each tool window on again (a minimised one would have
        // taken the main window back to the window list).
        for (auto place = places.cbegin(); place != places.cend(); ++place)
            QVERIFY(managed(w.window(place.key())));
        QVERIFY2(!iconic(w.form.get()), "the main window went back to the window list");
        QVERIFY(normalState(w.form.get()));
        QTRY_VERIFY(!w.form->isMinimized());
        QVERIFY(toolsShown());
        for (auto place = places.cbegin(); place != places.cend(); ++place)
            QTRY_COMPARE(w.window(place.key())->frameGeometry().topLeft(), place.value());
    }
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
    const ModalWatch watch = onNextModal<QFileDialog>([&](QFileDialog* dialog) {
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

// Tab typed as the X server delivers it goes round the memo, the buttons and the step list and
// back; from the step list the arrow keys move to another step.
void TestGuiMemoToolsWindowManager::tabTypedForReal() {
    ToolSteps w;
    QVERIFY(managed(w.form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);
    const auto focusName = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    // The first step: "< &Back" is disabled and passed over.
    const QStringList round{"Memo_cmdClear", "cmdNext", "cbxJumplist", "Memo_tbxData"};
    for (const QString& next : round) {
        typeKeys({"Tab"});
        QTRY_COMPARE(focusName(), next);
    }
    const QStringList back{"cbxJumplist", "cmdNext", "Memo_cmdClear", "Memo_tbxData"};
    for (const QString& next : back) {
        typeKeys({"shift+Tab"});
        QTRY_COMPARE(focusName(), next);
    }
    QCOMPARE(w.shownValue(), QString());

    typeKeys({"shift+Tab", "Down"});
    QTRY_COMPARE(w.get<QComboBox>(QStringLiteral("cbxJumplist"))->currentIndex(), 1);
    QTRY_VERIFY(!w.window(QStringLiteral("DefaultForm")));
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);
    typeKeys({"x"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("x"));
}

// One memo step with all three tool windows, used as a person would, to the generated letter:
// a look-up with two matches chosen in the dialog (its updates fill the next step), a hot key,
// a default taken with Enter and a file grabbed through the real file dialog.
void TestGuiMemoToolsWindowManager::memoStepToTheLetter() {
    GuiWindow w;
    UserSettings settings;
    ReadSettings(w.dir.filePath(QStringLiteral("settings.txt")), settings);
    settings.HotKeyBlock = QStringLiteral("2A<referenced to>Sincerely");
    WriteSettings(w.dir.filePath(QStringLiteral("settings.txt")), settings);
    w.form = std::make_unique<MainForm>(w.dir.path());
    WriteSqliteLookup(w.dir.filePath(QStringLiteral("lookup.db")), LookupPeople());
    w.dir.write(QStringLiteral("lines.txt"), "one\ntwo\n");
    QVERIFY(w.form->start(
        {makeLookupStepForm(w.dir, QStringLiteral("/current//lookup.db"), QString())}));
    QVERIFY(managed(w.form.get()));
    auto* memo = w.get<QPlainTextEdit>(QStringLiteral("Memo_tbxData"));
    QWidget* defaults = w.window(QStringLiteral("DefaultForm"));
    QWidget* search = w.window(QStringLiteral("DBForm"));
    QWidget* files = w.window(QStringLiteral("FileForm"));
    QVERIFY(defaults && search && files);
    for (QWidget* tool : {defaults, search, files})
        QVERIFY(managed(tool));
    // Stacked in that order against the main window's right edge, framed by the window manager.
    const QRect main = w.form->frameGeometry();
    QTRY_COMPARE(defaults->frameGeometry().topLeft(), QPoint(main.right() + 1, main.top()));
    QTRY_COMPARE(search->frameGeometry().topLeft(),
                 QPoint(main.right() + 1, defaults->frameGeometry().bottom() + 1));
    QTRY_COMPARE(files->frameGeometry().topLeft(),
                 QPoint(main.right() + 1, search->frameGeometry().bottom() + 1));
    QTRY_COMPARE(QApplication::focusWidget(), memo);

    WidgetInteraction real;
    InteractionScope realDialogs(&real);
    // The look-up: two matches offered in the dialog, each with the value its choice fills in
    // so that two alike can be told apart; the second taken with the keys.
    chooseSmithersByKeys(memo, [&w] { return w.shownValue(); });
    if (QTest::currentTestFailed())
        return;
    // The caret is after the name the look-up put there: typing goes on behind it.

    // A hot key, then the second default (Zeta comes after Alpha) taken with Enter.
    typeKeys({"space", "ctrl+a", "space", "alt+d"});
    QTRY_COMPARE(QApplication::focusWidget(),
                 defaults->findChild<QListWidget*>(QStringLiteral("lbxChoices")));
    typeKeys({"Down", "Return"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("SMITHERS Sincerely Zeta"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);

    // A file grabbed: its name typed into the real dialog.
    const ModalWatch fileDialog = onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        managed(dialog);
        run("xdotool", {"type", "--delay", "30", "lines.txt"});
        typeKeys({"Return"});
        if (!QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000))
            dialog->reject();
    });
    typeKeys({"space", "alt+g"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("SMITHERS Sincerely Zeta one\r\ntwo\r\n"));
    // Typing goes on in the memo.
    typeKeys({"x"});
    QTRY_COMPARE(w.shownValue(), QStringLiteral("SMITHERS Sincerely Zeta one\r\ntwo\r\nx"));
    QTRY_COMPARE(QApplication::focusWidget(), memo);

    // The next step holds the look-up's update; the letter has both.
    typeKeys({"alt+n"});
    QTRY_VERIFY(!w.window(QStringLiteral("DBForm")));
    QCOMPARE(w.shownValue(), QStringLiteral("Leeds"));
    {
        InteractionScope scripted(&w.ui);
        w.trigger(QStringLiteral("mnuFileItem_9"));
    }
    QVERIFY2(w.ui.boxes.isEmpty(), qPrintable(w.ui.boxTexts().join('\n')));
    QCOMPARE(w.ui.startedPrograms.size(), 1);
    const QByteArray letter = w.dir.read(QStringLiteral("temp.rtf"));
    QVERIFY2(letter.contains("Name: SMITHERS Sincerely Zeta one\r\n\\par two\r\n\\par x\\par Town: "
                             "Leeds\\par }"),
             letter.constData());
}

QTEST_MAIN(TestGuiMemoToolsWindowManager)
#include "tst_gui_memotools_wm.moc"
