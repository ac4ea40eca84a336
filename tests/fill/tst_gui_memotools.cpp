// The memo tool windows of the real main window, offscreen: their stack beside the window, the
// keys typed into the memo, the Defaults list and the File Insertion button.
#include "MemoToolSteps.h"
#include "fill/gui/ButtonToolWindow.h"
#include "fill/gui/DefaultForm.h"
#include "shared/text/TextCodecs.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/Twips.h"
#include "tst_gui_support.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace scv;
using namespace scv::fill;

class TestGuiMemoTools : public QObject {
    Q_OBJECT

private slots:
    void windowsStackBesideTheMainWindow();
    void keysInTheMemo();
    void defaultsList();
    void defaultsDownAfterAChoice_data();
    void defaultsDownAfterAChoice();
    void grabFile();
    void defaultsSizeIsKept();
    void defaultsResize();
};

void TestGuiMemoTools::windowsStackBesideTheMainWindow() {
    ToolSteps w;
    QWidget* defaults = w.window(QStringLiteral("DefaultForm"));
    QWidget* files = w.window(QStringLiteral("FileForm"));
    QVERIFY(defaults);
    QVERIFY(files);
    QVERIFY(!w.window(QStringLiteral("DBForm")));
    QCOMPARE(defaults->windowTitle(), QStringLiteral("Defaults - Alt + D"));
    QCOMPARE(files->windowTitle(), QStringLiteral("File Insertion - Alt + G"));
    QCOMPARE(files->findChild<QPushButton*>("cmdGrabFile")->text(), QStringLiteral("&Grab File"));
    QCOMPARE(defaults->findChild<QLabel*>("lblMessage")->text(),
             QStringLiteral("Double click on a list entry to select it."));
    for (QWidget* tool : {defaults, files}) {
        QVERIFY(tool->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!tool->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!tool->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    }
    // The title bar has room for the caption beside its buttons; the button spans the window.
    QFont bold = files->font();
    bold.setBold(true);
    QVERIFY(files->width() > QFontMetrics(bold).horizontalAdvance(files->windowTitle()) + 60);
    const QRect grab = files->findChild<QPushButton*>("cmdGrabFile")->geometry();
    QCOMPARE(files->width() - 1 - grab.right(), grab.left());
    // Defaults at the main window's top right, File Insertion right below it.
    const QRect main = w.form->frameGeometry();
    QCOMPARE(defaults->frameGeometry().topLeft(), QPoint(main.right() + 1, main.top()));
    QCOMPARE(files->frameGeometry().top(), defaults->frameGeometry().bottom() + 1);
    QCOMPARE(files->frameGeometry().left(), main.right() + 1);
    // The focus stays in the memo.
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);

    // The next step closes them; the step without tools opens none.
    w.get<QPushButton>(QStringLiteral("cmdNext"))->click();
    QTRY_VERIFY(!w.window(QStringLiteral("DefaultForm")));
    QVERIFY(!w.window(QStringLiteral("FileForm")));
    w.get<QPushButton>(QStringLiteral("cmdBack"))->click();
    QVERIFY(w.window(QStringLiteral("DefaultForm")));
}

// Real key presses in the memo box: a hot key inserts and nothing more happens with the key.
void TestGuiMemoTools::keysInTheMemo() {
    ToolSteps w(QStringLiteral("2A<referenced to>Sincerely"));
    w.memo->setFocus();
    QTest::keyClicks(w.memo, "Yours ");
    QTest::keyClick(w.memo, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A would have selected all; the next key would have replaced everything.
    QTest::keyClicks(w.memo, "!");
    QCOMPARE(w.memo->toPlainText(), QStringLiteral("Yours Sincerely!"));
    QCOMPARE(w.shownValue(), QStringLiteral("Yours Sincerely!"));

    // Alt+D gives the Defaults list the focus, swallowing the key.
    QTest::keyClick(w.memo, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), w.choices());
    QCOMPARE(w.memo->toPlainText(), QStringLiteral("Yours Sincerely!"));

    // Alt+G presses "&Grab File"; a cancelled dialog inserts nothing and says nothing.
    w.ui.cancelFileDialog();
    QTest::keyClick(w.memo, Qt::Key_G, Qt::AltModifier);
    QCOMPARE(w.ui.fileDialogs.size(), 1);
    QVERIFY(w.ui.boxes.isEmpty());

    // Alt+A without a Database Search window: swallowed, nothing happens.
    QTest::keyClick(w.memo, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.memo->toPlainText(), QStringLiteral("Yours Sincerely!"));
    QVERIFY(w.ui.boxes.isEmpty());
    QVERIFY(w.ui.unexpected.isEmpty());
}

void TestGuiMemoTools::defaultsList() {
    ToolSteps w;
    QListWidget* list = w.choices();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Alpha"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Zeta"));
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), QStringLiteral("Alpha"));

    // Enter inserts the selected entry at the caret and hands the focus back to the memo.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w.shownValue(), QStringLiteral("Alpha"));
    QVERIFY(w.changed());
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);
    // Right after a choice nothing is selected: Enter inserts nothing.
    QVERIFY(list->selectedItems().isEmpty());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w.shownValue(), QStringLiteral("Alpha"));
    // Esc goes back to the memo without inserting.
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Escape);
    QCOMPARE(w.shownValue(), QStringLiteral("Alpha"));
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);
    // A double-click inserts the entry clicked.
    QListWidgetItem* zeta = list->item(1);
    const QPoint centre = list->visualItemRect(zeta).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(w.shownValue(), QStringLiteral("AlphaZeta"));
}

void TestGuiMemoTools::defaultsDownAfterAChoice_data() {
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the first entry chosen") << 0 << QStringLiteral("Alpha");
    QTest::newRow("the second entry chosen") << 1 << QStringLiteral("Zeta");
}

// After a choice nothing is selected, and the first Down selects the first entry: none is
// passed over.
void TestGuiMemoTools::defaultsDownAfterAChoice() {
    QFETCH(int, downs);
    QFETCH(QString, chosen);
    ToolSteps w;
    QListWidget* list = w.choices();
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);
    const auto selected = [list] {
        QStringList texts;
        for (const QListWidgetItem* item : list->selectedItems())
            texts << item->text();
        return texts;
    };
    const auto toTheList = [&] {
        QTest::keyClick(w.memo, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), list);
    };
    toTheList();
    for (int k = 0; k < downs; ++k)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w.shownValue(), chosen);
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);

    toTheList();
    QCOMPARE(selected(), QStringList());
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(selected(), QStringList{QStringLiteral("Alpha")});
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(selected(), QStringList{QStringLiteral("Zeta")});
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w.shownValue(), chosen + QStringLiteral("Zeta"));
}

void TestGuiMemoTools::grabFile() {
    ToolSteps w;
    w.dir.write(QStringLiteral("two.txt"), "a\nb");
    w.ui.chooseFileName(w.dir.filePath(QStringLiteral("two.txt")));
    w.window(QStringLiteral("FileForm"))->findChild<QPushButton*>("cmdGrabFile")->click();
    QCOMPARE(w.shownValue(), QStringLiteral("a\r\nb\r\n"));
    QCOMPARE(w.memo->toPlainText(), QStringLiteral("a\nb\n"));
    const FileDialogRequest& request = w.ui.fileDialogs.at(0).request;
    QCOMPARE(request.initialDir, w.dir.path());
    QCOMPARE(request.filterIndex, 2);
    QTRY_COMPARE(QApplication::focusWidget(), w.memo);
}

// Closing the Defaults window keeps its size; the next run opens it at that size.
void TestGuiMemoTools::defaultsSizeIsKept() {
    ToolSteps w;
    auto* defaults = w.window<DefaultForm>(QStringLiteral("DefaultForm"));
    // The design size, widened where the window manager would cut the title short.
    const int titleWidth = PixelsToTwipsX(TitleBarWidth(defaults));
    QCOMPARE(defaults->sizeTwips(),
             QSize(std::max(int(DefaultForm::DesignWidth), titleWidth), DefaultForm::DesignHeight));
    defaults->resize(TwipsToPixelsX(4500), TwipsToPixelsY(3000));
    const QSize kept = defaults->sizeTwips();
    // Moving to the next step closes it, and the program's end writes what it kept.
    w.get<QPushButton>(QStringLiteral("cmdNext"))->click();
    QVERIFY(w.form->close());
    UserSettings stored;
    ReadSettings(w.dir.filePath(QStringLiteral("settings.txt")), stored);
    QCOMPARE(stored.Geometry[UserSettings::DefaultsWidth], kept.width());
    QCOMPARE(stored.Geometry[UserSettings::DefaultsHeight], kept.height());

    w.restart();
    defaults = w.window<DefaultForm>(QStringLiteral("DefaultForm"));
    QCOMPARE(defaults->sizeTwips(), kept);
    // Still open at the program's end: its current size is written.
    defaults->resize(TwipsToPixelsX(5100), TwipsToPixelsY(2700));
    QVERIFY(w.form->close());
    ReadSettings(w.dir.filePath(QStringLiteral("settings.txt")), stored);
    QCOMPARE(stored.Geometry[UserSettings::DefaultsWidth], 5100);
    QCOMPARE(stored.Geometry[UserSettings::DefaultsHeight], 2700);
}

void TestGuiMemoTools::defaultsResize() {
    ToolSteps w;
    auto* defaults = w.window<DefaultForm>(QStringLiteral("DefaultForm"));
    QListWidget* list = w.choices();
    auto* label = defaults->findChild<QLabel*>("lblMessage");
    const QRect listBefore = list->geometry();
    const QRect labelBefore = label->geometry();
    defaults->resize(defaults->width() + 60, defaults->height() + 30);
    QCOMPARE(list->geometry().size(), listBefore.size() + QSize(60, 30));
    QCOMPARE(label->geometry().topLeft(), labelBefore.topLeft() + QPoint(0, 30));

    // Below the minimum it snaps back to 2000 x 1100 twips (to the next whole pixel) or to
    // the width its title needs; the prompt stays inside and whole.
    defaults->resize(10, 10);
    const QSize minimum(DefaultForm::MinimumWidth, DefaultForm::MinimumHeight);
    QCOMPARE(defaults->sizeTwips().expandedTo(minimum), defaults->sizeTwips());
    QVERIFY(defaults->width() <=
            std::max(TwipsToPixelsX(DefaultForm::MinimumWidth) + 1, TitleBarWidth(defaults)));
    QVERIFY(defaults->height() <= TwipsToPixelsY(DefaultForm::MinimumHeight) + 1);
    QVERIFY(defaults->rect().contains(label->geometry()));
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    QVERIFY(defaults->rect().contains(list->geometry()));
}

QTEST_MAIN(TestGuiMemoTools)
#include "tst_gui_memotools.moc"
