#include "BatchTestSupport.h"
#include "FillTestSupport.h"
#include "ModalWidget.h"
#include "fill/gui/ShapeRect.h"
#include "shared/office/OfficeConverter.h"
#include "shared/text/LineBreaks.h"
#include "shared/widgets/AboutForm.h"
#include "shared/widgets/Twips.h"
#include "shared/widgets/WidgetInteraction.h"
#include "tst_gui_support.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace scv;
using namespace scv::fill;

// The main window driven by its controls' names, on the sample form.
class TestGuiMainForm : public QObject {
    Q_OBJECT

private slots:
    void startShowsFirstStep();
    void controlsAndTags_data();
    void controlsAndTags();
    void menus();
    void generatePdf_data();
    void generatePdf();
    void generateOtherFormats_data();
    void generateOtherFormats();
    void generatePdfLeavesWindowUsable();
    void closingEndsConversion();
    void hungConversionIsEnded();
    void escapeCancelsConversion();
    void buttonsAtBothEnds();
    void jumpList();
    void listStoresChoice();
    void memoStoresEveryChange();
    void memoLineBreaksAndCaret();
    void dateCarriesAndKeyPress();
    void dateTabIsNoKeyPress_data();
    void dateTabIsNoKeyPress();
    // QtTest pairs each test slot with its "_data" slot by name, so a data slot declared away from
    // its test still feeds it.
    void listFirstArrowSelectsFirst_data();
    void tabCyclesThroughTheWindow_data();
    void tabCyclesThroughTheWindow();
    void listFirstArrowSelectsFirst();
    void noFrameTakesNoInput_data();
    void noFrameTakesNoInput();
    void exitAsks_data();
    void exitAsks();
    void exitUnchangedAsksNothing();
    void questionOutlivesMinimise_data();
    void questionOutlivesMinimise();
    void autoSaveProposalReachesTheRealDialog();
    void aboutBox();
    void helpRequests();
    void autoSaveMenuHidden();
    void cancelledLoadFormEnds();
    void failedLoadFormEnds();
    void stepClosesToolWindows();
    void storeFailureIsReported();
};

// Before loading, both step buttons are disabled and the title carries no file; after start() the
// title names the sample and Next is enabled, because the first step has steps after it.
void TestGuiMainForm::startShowsFirstStep() {
    GuiWindow w;
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Scrivana Wizard"));
    QVERIFY(!w.get<QPushButton>("cmdBack")->isEnabled());
    QVERIFY(!w.get<QPushButton>("cmdNext")->isEnabled());
    QVERIFY(w.start());
    QVERIFY(w.ui.unexpected.isEmpty());
    QVERIFY(w.ui.boxes.isEmpty());
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Scrivana Wizard [%1]").arg(w.sample()));
    QVERIFY(!w.get<QPushButton>("cmdBack")->isEnabled());
    QVERIFY(w.get<QPushButton>("cmdNext")->isEnabled());
    auto* jump = w.get<QComboBox>("cbxJumplist");
    // The sample gives thirteen steps; entry 0 is a message step, whose text the jump list cuts
    // short with "...".
    QCOMPARE(jump->count(), 13);
    QCOMPARE(jump->currentIndex(), 0);
    QCOMPARE(jump->itemText(0), QStringLiteral("msg: This form writes a quotat..."));
    QCOMPARE(jump->itemText(9), QStringLiteral("ValidUntil"));
    QCOMPARE(w.get<QTabWidget>("FSSTab")->currentIndex(), 0);
    QVERIFY(w.get<QLabel>("Msg_lblMessage")->text().startsWith("This form writes"));
    // The bar is full and green after loading.
    auto* part = w.get<ShapeRect>("PartRect");
    auto* total = w.get<ShapeRect>("TotalRect");
    QCOMPARE(part->fillColour(), QColor(0, 128, 0));
    QCOMPARE(total->fillColour(), QColor(192, 192, 192));
    QCOMPARE(w.form->placement("PartRect").rect.width(),
             w.form->placement("TotalRect").rect.width());
    // SetBarValue rescales PartRect against TotalRect: with a total width of 201, 50 gives
    // qRound(100.5) = 101, so odd widths round up.
    QCOMPARE(w.form->controller().GetBarValue(), 100);
    w.form->controller().SetBarValue(50);
    QCOMPARE(w.form->placement("PartRect").rect.width(),
             qRound(w.form->placement("TotalRect").rect.width() / 2.0));
    // The tabs are never shown; each page fills the container.
    auto* tabs = w.get<QTabWidget>("FSSTab");
    // The tab bar stays hidden and the current page takes the tab widget's whole area, so the
    // steps are switched only through the index.
    QVERIFY(!tabs->tabBar()->isVisible());
    QCOMPARE(tabs->currentWidget()->geometry(), QRect(QPoint(0, 0), tabs->size()));
    QVERIFY(!w.get<QWidget>("picContainer")->isVisible());
}

// Each row names a control, the four-character Tag it must carry, and a caption. Every push-button
// row has a caption, because buttons are always compared.
void TestGuiMainForm::controlsAndTags_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("caption"); // "" = none to check

    QTest::newRow("cbxJumplist") << "cbxJumplist"
                                 << "0010"
                                 << "";
    QTest::newRow("Picture1_0") << "Picture1_0"
                                << "0010"
                                << "";
    QTest::newRow("Picture1_1") << "Picture1_1"
                                << "0110"
                                << "";
    QTest::newRow("Picture1_2") << "Picture1_2"
                                << "0001"
                                << "";
    QTest::newRow("Picture1_3") << "Picture1_3"
                                << "1001"
                                << "";
    QTest::newRow("cmdBack") << "cmdBack"
                             << "1100"
                             << "< &Back";
    QTest::newRow("cmdNext") << "cmdNext"
                             << "1100"
                             << "&Next >";
    QTest::newRow("FSSTab") << "FSSTab"
                            << "0011"
                            << "";
    QTest::newRow("Line4") << "Line4"
                           << "1000"
                           << "";
    QTest::newRow("PartRect") << "PartRect"
                              << "0110"
                              << "";
    QTest::newRow("TotalRect") << "TotalRect"
                               << "0110"
                               << "";
    QTest::newRow("lneDivider2") << "lneDivider2"
                                 << "0110"
                                 << "";
    QTest::newRow("lneDivider") << "lneDivider"
                                << "0000"
                                << "";
    QTest::newRow("Msg_lblMessage") << "Msg_lblMessage"
                                    << "0011"
                                    << "";
    QTest::newRow("Memo_lblMessage") << "Memo_lblMessage"
                                     << "0010"
                                     << "";
    QTest::newRow("Memo_tbxData") << "Memo_tbxData"
                                  << "0011"
                                  << "";
    QTest::newRow("Memo_cmdClear") << "Memo_cmdClear"
                                   << "1100"
                                   << "Clear";
    QTest::newRow("List_lblMessage") << "List_lblMessage"
                                     << "0010"
                                     << "";
    QTest::newRow("List_lbxChoices") << "List_lbxChoices"
                                     << "0011"
                                     << "";
    QTest::newRow("Date_lblMessage") << "Date_lblMessage"
                                     << "0010"
                                     << "";
    QTest::newRow("lblMonth") << "lblMonth"
                              << "0000"
                              << "Month";
    QTest::newRow("Date_lbxMonth") << "Date_lbxMonth"
                                   << "0011"
                                   << "";
    QTest::newRow("lblDay") << "lblDay"
                            << "1000"
                            << "Day";
    QTest::newRow("Date_tbxDay") << "Date_tbxDay"
                                 << "1000"
                                 << "";
    QTest::newRow("lblYear") << "lblYear"
                             << "1000"
                             << "Year";
    QTest::newRow("Date_tbxYear") << "Date_tbxYear"
                                  << "1000"
                                  << "";
    QTest::newRow("Line1") << "Line1"
                           << "1001"
                           << "";
    QTest::newRow("Line2") << "Line2"
                           << "0010"
                           << "";
    QTest::newRow("Line3") << "Line3"
                           << "1001"
                           << "";
}

// The Tag is checked twice: once as the widget's dynamic "Tag" property and once as the tag the
// form's placement table keeps for that name, so the two must agree.
void TestGuiMainForm::controlsAndTags() {
    QFETCH(QString, name);
    QFETCH(QString, tag);
    QFETCH(QString, caption);
    GuiWindow w;
    auto* control = w.get<QWidget>(name);
    QCOMPARE(control->property("Tag").toString(), tag);
    QCOMPARE(w.form->placement(name).tag, tag);
    // Buttons are compared even when the caption is empty; labels only when one is given.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);
    if (auto* label = qobject_cast<QLabel*>(control); label && !caption.isEmpty())
        QCOMPARE(label->text(), caption);
    // No caption is clipped by the screen's font.
    if (!caption.isEmpty()) {
        // The '&' that marks a mnemonic is not drawn, so it is taken out before measuring: "<
        // &Back" is measured as "< Back".
        QString shown = caption;
        shown.remove(QLatin1Char('&'));
        QVERIFY(control->width() >= control->fontMetrics().horizontalAdvance(shown));
    }
}

// Indices 0 to 11 of mnuFileItem_k follow the list in order; an empty string marks a separator,
// which must also have empty text.
void TestGuiMainForm::menus() {
    GuiWindow w;
    const QStringList file = {
        "&New",          "&Open...", "",          "&Save", "Save &As...", "A&uto Save", "",
        "&Load Form...", "",         "&Generate", "",      "&Exit"};
    for (int k = 0; k < file.size(); ++k) {
        auto* action = w.get<QAction>(QStringLiteral("mnuFileItem_%1").arg(k));
        QCOMPARE(action->isSeparator(), file.at(k).isEmpty());
        QCOMPARE(action->text(), file.at(k));
    }
    // The Auto Save item (index 5) carries a submenu; before any form is loaded, its item still
    // has the caption "&AS Filename".
    QVERIFY(w.get<QAction>("mnuFileItem_5")->menu());
    QCOMPARE(w.get<QAction>("mnuFileItemAS")->text(), QStringLiteral("&AS Filename"));
    // "Generate &PDF" stands right after "&Generate", under a name of its own.
    const QList<QAction*> order = w.get<QMenu>("mnuFile")->actions();
    // The PDF item is looked up by its position in the File menu's own action list, so it must sit
    // directly after "&Generate".
    const qsizetype generate = order.indexOf(w.get<QAction>("mnuFileItem_9"));
    QCOMPARE(order.value(generate + 1), w.get<QAction>("mnuFileItemPDF"));
    QCOMPARE(w.get<QAction>("mnuFileItemPDF")->text(), QStringLiteral("Generate &PDF"));
    const QStringList help = {"&Contents", "&Search for Help On...", "",
                              "&About Scrivana Wizard ..."};
    for (int k = 0; k < help.size(); ++k)
        QCOMPARE(w.get<QAction>(QStringLiteral("mnuHelpItem_%1").arg(k))->text(), help.at(k));
    QCOMPARE(w.get<QMenu>("mnuFile")->title(), QStringLiteral("&File"));
    QCOMPARE(w.get<QMenu>("mnuHelp")->title(), QStringLiteral("&Help"));

    // After loading, the auto-save item names the sample's two variables.
    QVERIFY(w.start());
    QVERIFY(w.get<QAction>("mnuFileItem_5")->isVisible());
    // After loading, the item's text is built from the sample's variables and joined with the
    // platform's directory separator.
    QCOMPARE(w.get<QAction>("mnuFileItemAS")->text(),
             QStringLiteral("LastName%1Subject.ans").arg(QDir::separator()));
}

// In each expected box, "%1" stands for the test directory's path and is filled in by the test.
// letterWritten says whether temp.rtf must exist afterwards: without LibreOffice the RTF letter is
// not written at all.
void TestGuiMainForm::generatePdf_data() {
    QTest::addColumn<QString>("office"); // "fake", "failing" (the letter cannot be converted),
                                         // "no viewer" (converted, the viewer fails), "none"
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("letterWritten");
    QTest::newRow("converted and opened") << "fake" << QStringList() << true;
    QTest::newRow("converted, the viewer fails")
        << "no viewer"
        << QStringList{"The PDF was written to %1temp.pdf, but the viewer could not be started: "
                       "The program xdg-open could not be started: 53"}
        << true;
    QTest::newRow("conversion fails")
        << "failing"
        << QStringList{"Error creating generated letter: LibreOffice could not convert "
                       "%1temp.rtf to PDF: 75"}
        << true;
    QTest::newRow("no LibreOffice")
        << "none"
        << QStringList{"Error creating generated letter: LibreOffice is needed for PDF, DOCX and "
                       "ODT and is "
                       "not installed (no soffice program on the PATH); install the package "
                       "libreoffice-writer-nogui: 53"}
        << false;
}

void TestGuiMainForm::generatePdf() {
    QFETCH(QString, office);
    QFETCH(QStringList, boxes);
    QFETCH(bool, letterWritten);
    GuiWindow w;
    if (office == "failing") {
        // The stand-in refuses a letter that holds FAILME: the user's name puts it there.
        UserSettings settings;
        settings.Name = QStringLiteral("FAILME");
        settings.EditorFilename = w.dir.filePath(QStringLiteral("editor"));
        WriteSettings(w.dir.filePath(QStringLiteral("settings.txt")), settings);
    }
    // PATH is swapped only around start() and the trigger, and put back straight after. The
    // conversion is then waited for with the original PATH in place.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH",
            (office == "none" ? MakeEmptyPath(w.dir) : MakeFakeOffice(w.dir)).toLocal8Bit());
    // The recorded start of xdg-open is made to fail with this code and message, so the viewer
    // step reports its own error after the PDF exists.
    if (office == "no viewer")
        w.ui.failStartProgram(53, "The program xdg-open could not be started");
    QVERIFY(w.start());
    w.trigger("mnuFileItemPDF");
    qputenv("PATH", path);
    // Generation runs asynchronously; whatever its outcome, the busy cursor must be gone and the
    // PDF item enabled again once generatingPdf() is false.
    QTRY_VERIFY_WITH_TIMEOUT(!w.form->controller().Fn.generatingPdf(), 60000);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(w.get<QAction>("mnuFileItemPDF")->isEnabled());

    QStringList expected;
    for (const QString& box : boxes)
        expected << QString(box).replace("%1", w.dir.path());
    QCOMPARE(w.ui.boxTexts(), expected);
    // Every failure box in this test has the title "Error!"; the success row has no boxes, so this
    // loop checks nothing there.
    for (const auto& box : w.ui.boxes)
        QCOMPARE(box.title, QStringLiteral("Error!"));
    QCOMPARE(QFileInfo::exists(w.dir.filePath("temp.rtf")), letterWritten);
    // The viewer failed after converting: the whole PDF is on disk, but no start was recorded,
    // because the recorded start itself failed.
    if (office == "no viewer") {
        QCOMPARE(w.dir.read("temp.pdf"), WholePdf());
        QVERIFY(w.ui.startedPrograms.isEmpty());
        return;
    }
    // Success opens exactly one program, xdg-open, with temp.pdf as its only argument.
    if (boxes.isEmpty()) {
        QCOMPARE(w.dir.read("temp.pdf"), WholePdf());
        QCOMPARE(w.ui.startedPrograms.size(), 1);
        QCOMPARE(w.ui.startedPrograms.at(0).program, QStringLiteral("xdg-open"));
        QCOMPARE(w.ui.startedPrograms.at(0).arguments, QStringList{w.dir.filePath("temp.pdf")});
    } else {
        QVERIFY(!QFileInfo::exists(w.dir.filePath("temp.pdf")));
        QVERIFY(w.ui.startedPrograms.isEmpty());
    }
    // "&Generate" itself is as it was: the word processor on temp.rtf.
    w.ui.clearRecords();
    w.trigger("mnuFileItem_9");
    QCOMPARE(w.ui.startedPrograms.size(), 1);
    QCOMPARE(w.ui.startedPrograms.at(0).program, w.dir.filePath("editor"));
}

void TestGuiMainForm::generateOtherFormats_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");
    QTest::newRow("docx") << "mnuFileItemDOCX"
                          << "Generate &DOCX"
                          << "temp.docx";
    QTest::newRow("odt") << "mnuFileItemODT"
                         << "Generate OD&T"
                         << "temp.odt";
}

void TestGuiMainForm::generateOtherFormats() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, file);
    GuiWindow w;
    // Beside "Generate &PDF", after it, under names of their own.
    const QList<QAction*> order = w.get<QMenu>("mnuFile")->actions();
    const qsizetype pdf = order.indexOf(w.get<QAction>("mnuFileItemPDF"));
    QVERIFY(order.indexOf(w.get<QAction>(item)) > pdf);
    QCOMPARE(w.get<QAction>(item)->text(), caption);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", MakeFakeOffice(w.dir).toLocal8Bit());
    QVERIFY(w.start());
    w.trigger(item);
    qputenv("PATH", path);
    // While it is made, no second letter of any format can be asked for.
    QVERIFY(w.form->controller().Fn.generatingPdf());
    for (const char* other : {"mnuFileItemPDF", "mnuFileItemDOCX", "mnuFileItemODT"})
        QVERIFY(!w.get<QAction>(QLatin1String(other))->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.form->controller().Fn.generatingPdf(), 60000);
    QVERIFY(w.get<QAction>(item)->isEnabled());
    QVERIFY(w.ui.boxes.isEmpty());
    QCOMPARE(w.dir.read(file), WholeZip());
    QVERIFY(QFileInfo::exists(w.dir.filePath("temp.rtf")));
    QCOMPARE(w.ui.startedPrograms.size(), 1);
    QCOMPARE(w.ui.startedPrograms.at(0).program, QStringLiteral("xdg-open"));
    QCOMPARE(w.ui.startedPrograms.at(0).arguments, QStringList{w.dir.filePath(file)});
}

namespace {

// Counts the paint events of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    // Every paint is counted, and false is returned so the event still reaches the window and
    // painting is not suppressed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A window whose letter makes the stand-in wait for a file "go" beside it before converting,
// or with marker "HANG" hang for ever.
void holdConversion(GuiWindow& w, const QString& marker = QStringLiteral("WAITGO")) {
    UserSettings settings;
    settings.Name = marker;
    settings.EditorFilename = w.dir.filePath(QStringLiteral("editor"));
    WriteSettings(w.dir.filePath(QStringLiteral("settings.txt")), settings);
}

} // namespace

void TestGuiMainForm::generatePdfLeavesWindowUsable() {
    GuiWindow w;
    holdConversion(w);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", MakeFakeOffice(w.dir).toLocal8Bit());
    QVERIFY(w.start());
    w.form->show();
    // Chosen from the open menu, as a person does.
    auto* file = w.get<QMenu>("mnuFile");
    // The menu pops up at a point inside the window and is waited for until it is on screen, so
    // the key press reaches an open menu.
    file->popup(w.form->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    // P is the mnemonic of "Generate &PDF"; the click starts generation at once, which the checks
    // below rely on.
    QTest::keyClick(file, Qt::Key_P);
    qputenv("PATH", path);
    FillController& core = w.form->controller();
    QVERIFY(core.Fn.generatingPdf());
    QVERIFY(!file->isVisible());
    QVERIFY(!w.get<QAction>("mnuFileItemPDF")->isEnabled());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // While LibreOffice works, the window's events go on: it paints, timers fire, the step
    // buttons step.
    PaintCounter counter;
    w.form->installEventFilter(&counter);
    w.form->update();
    bool fired = false;
    QTimer::singleShot(10, w.form.get(), [&fired] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired && counter.paints > 0, 20000);
    w.form->removeEventFilter(&counter);
    // Stepping still works during the conversion: Next moves the jump list from 0 to 1 while
    // generatingPdf() stays true.
    QTest::mouseClick(w.get<QPushButton>("cmdNext"), Qt::LeftButton);
    QCOMPARE(w.get<QComboBox>("cbxJumplist")->currentIndex(), 1);
    QVERIFY(core.Fn.generatingPdf());

    // A second request while one runs is refused, and no second LibreOffice started.
    QTRY_COMPARE_WITH_TIMEOUT(w.dir.read("fake-office/runs"), QByteArray("run\n"), 20000);
    core.GeneratePdfCode();
    QCOMPARE(w.ui.boxTexts(), QStringList{"A PDF of the letter is being made. Wait until it is "
                                          "shown, then try again."});
    QCOMPARE(w.ui.boxes.at(0).title, QStringLiteral("Scrivana Wizard"));
    QCOMPARE(w.dir.read("fake-office/runs"), QByteArray("run\n"));
    QVERIFY(w.ui.startedPrograms.isEmpty());

    w.dir.write("fake-office/go", "");
    QTRY_VERIFY_WITH_TIMEOUT(!core.Fn.generatingPdf(), 60000);
    QCOMPARE(w.dir.read("fake-office/runs"), QByteArray("run\n"));
    QCOMPARE(w.ui.boxes.size(), 1);
    QCOMPARE(w.ui.startedPrograms.size(), 1);
    QCOMPARE(w.ui.startedPrograms.at(0).arguments, QStringList{w.dir.filePath("temp.pdf")});
    QCOMPARE(w.dir.read("temp.pdf"), WholePdf());
    QVERIFY(w.get<QAction>("mnuFileItemPDF")->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestGuiMainForm::closingEndsConversion() {
    GuiWindow w;
    holdConversion(w);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", MakeFakeOffice(w.dir).toLocal8Bit());
    QVERIFY(w.start());
    w.trigger("mnuFileItemPDF");
    qputenv("PATH", path);
    QTRY_VERIFY_WITH_TIMEOUT(!w.dir.read("fake-office/child").trimmed().isEmpty(), 20000);
    const QByteArray child = w.dir.read("fake-office/child");
    QVERIFY(!ProcessGone(child));
    // Destroying the form while the conversion is held must end the child process, restore the
    // cursor and leave no temp.pdf behind.
    w.form.reset();
    QVERIFY2(ProcessGone(child), child.constData());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!QFileInfo::exists(w.dir.filePath("temp.pdf")));
}

void TestGuiMainForm::hungConversionIsEnded() {
    GuiWindow w;
    holdConversion(w, QStringLiteral("HANG"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", MakeFakeOffice(w.dir).toLocal8Bit());
    qputenv(OfficeConverter::IdleLimitVariable, "2");
    QVERIFY(w.start());
    w.trigger("mnuFileItemPDF");
    qputenv("PATH", path);
    qunsetenv(OfficeConverter::IdleLimitVariable);
    QVERIFY(w.form->controller().Fn.generatingPdf());
    QTRY_VERIFY_WITH_TIMEOUT(!w.form->controller().Fn.generatingPdf(), 60000);
    QCOMPARE(w.ui.boxTexts(), QStringList{"Error creating generated letter: LibreOffice "
                                          "converted no letter for 2 seconds and was stopped: 75"});
    QVERIFY(w.ui.startedPrograms.isEmpty());
    QVERIFY(!QFileInfo::exists(w.dir.filePath("temp.pdf")));
    const QByteArray child = w.dir.read("fake-office/child");
    const QByteArray grandchild = w.dir.read("fake-office/grandchild");
    QVERIFY(!child.trimmed().isEmpty() && !grandchild.trimmed().isEmpty());
    QVERIFY2(ProcessGone(child), child.constData());
    QVERIFY2(ProcessGone(grandchild), grandchild.constData());
    QVERIFY(w.get<QAction>("mnuFileItemPDF")->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestGuiMainForm::buttonsAtBothEnds() {
    GuiWindow w;
    QVERIFY(w.start());
    auto* back = w.get<QPushButton>("cmdBack");
    auto* next = w.get<QPushButton>("cmdNext");
    auto* jump = w.get<QComboBox>("cbxJumplist");
    // Twelve clicks walk entries 1 to 12; Back is enabled from the first click on, and Next only
    // while k < 12, so it turns off on the last step.
    for (int k = 1; k <= 12; ++k) {
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(jump->currentIndex(), k);
        QVERIFY(back->isEnabled());
        QCOMPARE(next->isEnabled(), k < 12);
    }
    // The last step is again a message step, on tab 0, with its own closing text.
    QCOMPARE(w.get<QTabWidget>("FSSTab")->currentIndex(), 0);
    QVERIFY(w.get<QLabel>("Msg_lblMessage")->text().startsWith("All values are filled in."));
    // Walking back from 11 to 0 mirrors the forward walk: Next stays enabled and Back turns off
    // only at entry 0.
    for (int k = 11; k >= 0; --k) {
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(jump->currentIndex(), k);
        QVERIFY(next->isEnabled());
        QCOMPARE(back->isEnabled(), k > 0);
    }
    QVERIFY(w.ui.boxes.isEmpty());
}

void TestGuiMainForm::jumpList() {
    GuiWindow w;
    QVERIFY(w.start());
    auto* jump = w.get<QComboBox>("cbxJumplist");
    auto* tabs = w.get<QTabWidget>("FSSTab");
    // Each pair is (jump entry, tab shown). With the sample, entry 9 is the date frame on tab 3,
    // entry 1 the list on tab 2, entry 4 the memo on tab 1, and entries 0 and 12 are messages on
    // tab 0.
    const QList<QPair<int, int>> jumps = {{9, 3}, {1, 2}, {4, 1}, {12, 0}, {0, 0}};
    for (const auto& [entry, tab] : jumps) {
        jump->setCurrentIndex(entry); // as the user's choice raises it
        QCOMPARE(tabs->currentIndex(), tab);
        QCOMPARE(w.get<QPushButton>("cmdBack")->isEnabled(), entry > 0);
        QCOMPARE(w.get<QPushButton>("cmdNext")->isEnabled(), entry < 12);
    }
    // Entries 4 and 5 both use the memo frame; its label text is swapped for each step, not kept
    // from the previous one.
    jump->setCurrentIndex(4);
    QCOMPARE(w.get<QLabel>("Memo_lblMessage")->text(),
             QStringLiteral("The subject of the letter:"));
    QTest::mouseClick(w.get<QPushButton>("cmdNext"), Qt::LeftButton);
    QCOMPARE(jump->currentIndex(), 5);
    QCOMPARE(w.get<QLabel>("Memo_lblMessage")->text(),
             QStringLiteral("The product or service you are quoting for:"));
}

void TestGuiMainForm::listStoresChoice() {
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(1);
    auto* list = w.get<QListWidget>("List_lbxChoices");
    QStringList items;
    for (int k = 0; k < list->count(); ++k)
        items << list->item(k)->text();
    QCOMPARE(items, (QStringList{"Dr.", "Mr.", "Mrs.", "Ms."}));
    // The default is selected and showing it changed nothing.
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Ms."));
    QVERIFY(!w.changed());
    // The click lands at the centre of row 0's rectangle in the viewport, as a mouse would; it
    // stores "Dr." and sets the changed flag.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(w.shownValue(), QStringLiteral("Dr."));
    QVERIFY(w.changed());
    // A selection made in code also stores the value, not only a mouse click.
    list->setCurrentRow(2);
    QCOMPARE(w.shownValue(), QStringLiteral("Mrs."));
    // Back on the step, the stored choice is selected.
    QTest::mouseClick(w.get<QPushButton>("cmdNext"), Qt::LeftButton);
    QTest::mouseClick(w.get<QPushButton>("cmdBack"), Qt::LeftButton);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Mrs."));
}

void TestGuiMainForm::memoStoresEveryChange() {
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(4); // Subject, default "Your enquiry"
    auto* memo = w.get<QPlainTextEdit>("Memo_tbxData");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Your enquiry"));
    QVERIFY(!w.changed());
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, " of May");
    QCOMPARE(w.shownValue(), QStringLiteral("Your enquiry of May"));
    QVERIFY(w.changed());
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Ref. 12");
    // Return is stored as CR LF, while the widget itself holds a single line break.
    QCOMPARE(w.shownValue(), QStringLiteral("Your enquiry of May\r\nRef. 12"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(w.shownValue(), QStringLiteral("Your enquiry of May\r\nRef. 1"));
    // A no-break space and a line separator are stored as typed, not as a space and CR LF.
    QTest::keyClicks(memo, "0");
    // The no-break space is sent as a key event carrying its text, so it arrives as typed input
    // and goes through the same storing path.
    QKeyEvent noBreakSpace(QEvent::KeyPress, Qt::Key_nobreakspace, Qt::NoModifier,
                           QStringLiteral("\u00A0"));
    QApplication::sendEvent(memo, &noBreakSpace);
    QTest::keyClicks(memo, "kg");
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier); // a line separator
    QTest::keyClicks(memo, "x");
    QCOMPARE(w.shownValue(), QStringLiteral("Your enquiry of May\r\nRef. 10\u00A0kg\u2028x"));

    // The flag is cleared by hand to prove that Clear sets it again on its own.
    w.form->controller().State.AnswersChanged = false;
    QTest::mouseClick(w.get<QPushButton>("Memo_cmdClear"), Qt::LeftButton);
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(w.shownValue(), QString());
    QVERIFY(w.changed());
    // The focus is only checked when the window is active; an inactive window may report no focus
    // widget.
    QVERIFY(memo->hasFocus() || QApplication::focusWidget() == memo || !w.form->isActiveWindow());

    // The next memo step writes its own variable only.
    QTest::mouseClick(w.get<QPushButton>("cmdNext"), Qt::LeftButton);
    QTest::keyClicks(memo, "Paper");
    QCOMPARE(w.shownValue(), QStringLiteral("Paper"));
    QTest::mouseClick(w.get<QPushButton>("cmdBack"), Qt::LeftButton);
    QCOMPARE(memo->toPlainText(), QString());
}

void TestGuiMainForm::memoLineBreaksAndCaret() {
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(3); // Address, insert mode
    auto* memo = w.get<QPlainTextEdit>("Memo_tbxData");
    QTest::keyClicks(memo, "1 Main St");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Town");
    QCOMPARE(w.shownValue(), QStringLiteral("1 Main St\r\nTown"));
    // The memo tools' insertion lands at the caret, counted with stored line breaks.
    QTextCursor cursor = memo->textCursor();
    // The widget holds "1 Main St\nTown" (14 characters). Selecting from 14 back to 10 covers
    // "Town" with the anchor at the end.
    cursor.setPosition(14);                          // after "1 Main St\nTown"'s "Town"
    cursor.setPosition(10, QTextCursor::KeepAnchor); // "Town" selected, backwards
    memo->setTextCursor(cursor);
    const MemoSelection selection = w.form->memoSelection();
    // In stored text, the line break counts as two characters (CR LF), so widget position 10
    // becomes 11, and the length of "Town" stays 4.
    QCOMPARE(selection.start, 11);
    QCOMPARE(selection.length, 4);
    // The text is inserted at the end of the selection, not over it: "Town" stays, " Centre"
    // follows, the caret ends at 10 + 4 + 7 = 21 in widget terms, and the selection is dropped.
    w.form->controller().Memo.GetData(QStringLiteral(" Centre"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("1 Main St\nTown Centre"));
    QCOMPARE(w.shownValue(), QStringLiteral("1 Main St\r\nTown Centre"));
    QCOMPARE(memo->textCursor().position(), 21);
    QVERIFY(!memo->textCursor().hasSelection());
    // ToWidgetText turns both CR LF and a lone CR into LF; ToStoredText turns each LF into CR LF.
    QCOMPARE(ToWidgetText(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\nb\nc"));
    QCOMPARE(ToStoredText(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
}

void TestGuiMainForm::dateCarriesAndKeyPress() {
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(9);
    auto* month = w.get<QListWidget>("Date_lbxMonth");
    auto* day = w.get<QLineEdit>("Date_tbxDay");
    auto* year = w.get<QLineEdit>("Date_tbxYear");
    QCOMPARE(month->count(), 12);
    QCOMPARE(month->currentRow(), 0);
    QCOMPARE(day->text(), QStringLiteral("15"));
    QCOMPARE(year->text(), QStringLiteral("2027"));
    QCOMPARE(w.shownValue(), QStringLiteral("January 15, 2027"));
    QVERIFY(!w.changed());
    // The boxes limit input to two day digits and four year digits.
    QCOMPARE(day->maxLength(), 2);
    QCOMPARE(year->maxLength(), 4);

    // Typing sets the changed flag even where the date does not change.
    day->selectAll();
    QTest::keyClicks(day, "31");
    QVERIFY(w.changed());
    QCOMPARE(w.shownValue(), QStringLiteral("January 31, 2027"));
    // Month row 1 is February. February 31, 2027 has three days too many (2027 has 28 in
    // February), so the date carries to March 3.
    month->setCurrentRow(1);
    QCOMPARE(w.shownValue(), QStringLiteral("March 3, 2027")); // February 31 carries
    // A day of 0 stores nothing; a pasted change stores without a key press.
    day->selectAll();
    QTest::keyClicks(day, "0");
    QCOMPARE(w.shownValue(), QStringLiteral("March 3, 2027"));
    // After the flag is cleared, setText (a change without a key press) stores February 12 but
    // leaves the flag clear.
    w.form->controller().State.AnswersChanged = false;
    day->setText(QStringLiteral("12"));
    QCOMPARE(w.shownValue(), QStringLiteral("February 12, 2027"));
    QVERIFY(!w.changed());
    // Typing "97" sets the flag, yet the stored year stays 2027. Appending "12" gives "9712",
    // which fits the four-character limit and is stored.
    year->selectAll();
    QTest::keyClicks(year, "97");
    QVERIFY(w.changed());
    QCOMPARE(w.shownValue(), QStringLiteral("February 12, 2027"));
    QTest::keyClicks(year, "12"); // four characters at most: "9712"
    QCOMPARE(year->text(), QStringLiteral("9712"));
    QCOMPARE(w.shownValue(), QStringLiteral("February 12, 9712"));
}

void TestGuiMainForm::dateTabIsNoKeyPress_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Tab in the day box") << "Date_tbxDay" << int(Qt::Key_Tab) << 0;
    QTest::newRow("Tab in the year box") << "Date_tbxYear" << int(Qt::Key_Tab) << 0;
    QTest::newRow("Shift+Tab in the year box")
        << "Date_tbxYear" << int(Qt::Key_Tab) << int(Qt::ShiftModifier);
}

void TestGuiMainForm::dateTabIsNoKeyPress() {
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(9);
    auto* edit = w.get<QLineEdit>(box);
    edit->setFocus();
    // Tab and Shift+Tab move the focus but count as no typing, so the flag stays clear and the
    // default date stays shown.
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!w.changed());
    QCOMPARE(w.shownValue(), QStringLiteral("January 15, 2027"));
    // Nothing was typed: closing asks nothing.
    QVERIFY(w.form->close());
    QVERIFY(w.ui.boxes.isEmpty());
}

void TestGuiMainForm::tabCyclesThroughTheWindow_data() {
    QTest::addColumn<int>("step");
    // Where the focus goes with each Tab, from the frame's first input back to it.
    QTest::addColumn<QStringList>("order");
    // Every step with an input ends its cycle with the step buttons and then the jump list, before
    // returning to the first input.
    const QStringList buttons{"cmdBack", "cmdNext", "cbxJumplist"};
    QTest::newRow("memo") << 4 << QStringList{"Memo_tbxData", "Memo_cmdClear"} + buttons;
    QTest::newRow("memo with tool windows")
        << 10 << QStringList{"Memo_tbxData", "Memo_cmdClear"} + buttons;
    QTest::newRow("list") << 1 << QStringList{"List_lbxChoices"} + buttons;
    QTest::newRow("date") << 9
                          << QStringList{"Date_lbxMonth", "Date_tbxDay", "Date_tbxYear"} + buttons;
    // Message steps have no input. On the first step Back is disabled, so the cycle starts at
    // Next; on the last step Next is disabled, so it runs from Back.
    QTest::newRow("message, first") << 0 << QStringList{"cmdNext", "cbxJumplist"};
    QTest::newRow("message, last") << 12 << QStringList{"cmdBack", "cbxJumplist"};
}

// Tab goes round the step's inputs, the buttons and the step list and comes back; Shift+Tab
// goes the same way back. No control keeps the focus, and the step list is reached.
void TestGuiMainForm::tabCyclesThroughTheWindow() {
    QFETCH(int, step);
    QFETCH(QStringList, order);
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(step);
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.get<QWidget>(order.constFirst())->setFocus();
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), order.constFirst());
    // Each press sends Tab to whatever has the focus and returns the name of the new focus widget,
    // or an empty name if none has it, so a lost focus shows as a mismatch.
    const auto press = [](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    // The list starts with the first control, followed by one press for each entry. For the memo
    // it must read memo, clear, back, next, jump list, memo.
    QStringList forward{order.constFirst()};
    for (qsizetype k = 0; k < order.size(); ++k)
        forward << press(Qt::NoModifier);
    QCOMPARE(forward, order + QStringList{order.constFirst()});
    QStringList backward{order.constFirst()};
    for (qsizetype k = 0; k < order.size(); ++k)
        backward << press(Qt::ShiftModifier);
    // For order [A, B, C, D, E], Shift+Tab from A must give A, E, D, C, B, A. The reversed list
    // [E, D, C, B, A] gets A prepended and its last A removed, and A is then appended again.
    QStringList reversed(order.crbegin(), order.crend());
    reversed.prepend(order.constFirst());
    reversed.removeLast();
    QCOMPARE(backward, reversed + QStringList{order.constFirst()});
}

void TestGuiMainForm::listFirstArrowSelectsFirst_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
}

void TestGuiMainForm::listFirstArrowSelectsFirst() {
    QFETCH(int, key);
    GuiWindow w;
    FormContent formContent;
    // The variable's default, "none of them", is not one of the choices. The list shows Adams in
    // row 0 and Brown after it, as the checks below require.
    formContent.variables = {{"Pick", tdf::KindList, "none of them",
                              RevertDfChoices(TextList{{"Brown", "Adams", "Clark"}})}};
    formContent.steps = {{"Pick", "Who?"}};
    QVERIFY(w.form->start({makeForm(w.dir, "list.tdf", formContent)}));
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    auto* list = w.get<QListWidget>("List_lbxChoices");
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    // Getting the focus chooses nothing.
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(w.shownValue(), QStringLiteral("none of them"));
    QVERIFY(!w.changed());
    // Down or Up with nothing selected both go to row 0 and store Adams; the next Down moves on to
    // Brown.
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->item(0)->isSelected());
    QCOMPARE(w.shownValue(), QStringLiteral("Adams"));
    QVERIFY(w.changed());
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(w.shownValue(), QStringLiteral("Brown"));
}

void TestGuiMainForm::noFrameTakesNoInput_data() {
    QTest::addColumn<int>("step"); // the step before the one without a frame
    QTest::addColumn<QString>("input");
    QTest::newRow("memo, then a variable not declared") << 0 << "Memo_tbxData";
    QTest::newRow("list, then a kind without a frame") << 2 << "List_lbxChoices";
    QTest::newRow("date, then a variable not declared") << 4 << "Date_tbxDay";
}

void TestGuiMainForm::noFrameTakesNoInput() {
    QFETCH(int, step);
    QFETCH(QString, input);
    GuiWindow w;
    FormContent formContent;
    formContent.variables = {
        {"Text", tdf::KindMemoInsert, "kept", ""},
        {"Pick", tdf::KindList, "Brown", RevertDfChoices(TextList{{"Brown", "Adams"}})},
        {"Due", tdf::KindDate, "", ""},
        {"Odd", QStringLiteral("Spreadsheet"), "", ""}};
    // Steps are indexed 0 to 5. Ghost is not declared, and Odd has the kind "Spreadsheet", so
    // steps 1, 3 and 5 have no frame. Each row starts on the step before one of these.
    formContent.steps = {{"Text", "t"}, {"Ghost", "g"}, {"Pick", "p"},
                         {"Odd", "o"},  {"Due", "d"},   {"Ghost", "g"}};
    QVERIFY(w.form->start({makeForm(w.dir, "odd.tdf", formContent)}));
    auto* jump = w.get<QComboBox>("cbxJumplist");
    jump->setCurrentIndex(step);
    auto* widget = w.get<QWidget>(input);
    QVERIFY(widget->isEnabled());
    // Reads each kind of input as text: the memo's text, the list's current row as a number, or
    // otherwise the line edit's text (the date's day box).
    const auto content = [&]() -> QString {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            return memo->toPlainText();
        if (auto* list = qobject_cast<QListWidget*>(widget))
            return QString::number(list->currentRow());
        return qobject_cast<QLineEdit*>(widget)->text();
    };
    const QString before = content();
    const QString value = w.shownValue();
    QTest::mouseClick(w.get<QPushButton>("cmdNext"), Qt::LeftButton);
    QCOMPARE(jump->currentIndex(), step + 1);
    // The frame stays on show but takes nothing that could not be stored.
    for (const char* name : {"Memo_tbxData", "Memo_cmdClear", "List_lbxChoices", "Date_lbxMonth",
                             "Date_tbxDay", "Date_tbxYear"})
        QVERIFY2(!w.get<QWidget>(QLatin1String(name))->isEnabled(), name);
    // Typing, an arrow key and a click on Clear into disabled controls change neither the widget
    // nor the changed flag.
    QTest::keyClicks(widget, "12");
    QTest::keyClick(widget, Qt::Key_Down);
    QCOMPARE(content(), before);
    QTest::mouseClick(w.get<QPushButton>("Memo_cmdClear"), Qt::LeftButton);
    QVERIFY(!w.changed());
    // Back on the step, its frame takes input again, with its value as it was.
    QTest::mouseClick(w.get<QPushButton>("cmdBack"), Qt::LeftButton);
    QVERIFY(widget->isEnabled());
    QCOMPARE(content(), before);
    QCOMPARE(w.shownValue(), value);
}

void TestGuiMainForm::exitAsks_data() {
    QTest::addColumn<int>("answer");      // MessageResult
    QTest::addColumn<bool>("saveAs");     // a Save As dialog comes, answered below
    QTest::addColumn<bool>("chooseFile"); // the dialog is given a file (else cancelled)
    QTest::addColumn<bool>("closes");

    QTest::newRow("Cancel stays") << int(MessageResult::Cancel) << false << false << false;
    QTest::newRow("No closes") << int(MessageResult::No) << false << false << true;
    QTest::newRow("Yes, save cancelled, stays")
        << int(MessageResult::Yes) << true << false << false;
    QTest::newRow("Yes, saved, closes") << int(MessageResult::Yes) << true << true << true;
}

void TestGuiMainForm::exitAsks() {
    QFETCH(int, answer);
    QFETCH(bool, saveAs);
    QFETCH(bool, chooseFile);
    QFETCH(bool, closes);
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(2);
    QTest::keyClicks(w.get<QPlainTextEdit>("Memo_tbxData"), "Miller");
    // The window is resized so that its geometry differs from the loaded one, making it visible
    // whether the geometry is written on exit.
    w.form->resize(w.form->size() + QSize(30, 15));
    const QRect placed = w.form->geometryTwips();

    // The scripted answers are queued before the trigger: first the reply to the question, then
    // the outcome of the Save As dialog.
    w.ui.answer(MessageResult(answer));
    const QString answers = w.dir.filePath("miller.ans");
    if (saveAs) {
        if (chooseFile)
            w.ui.chooseFileName(answers);
        else
            w.ui.cancelFileDialog();
    }
    // mnuFileItem_11 is "&Exit" in the File menu's order.
    w.trigger("mnuFileItem_11");
    QVERIFY(w.ui.unexpected.isEmpty());
    QCOMPARE(w.ui.boxTexts(), QStringList{"Do you want to save your changes first?"});
    QCOMPARE(w.ui.boxes.at(0).title, QStringLiteral("Scrivana Wizard"));
    QCOMPARE(w.ui.boxes.at(0).buttons, MessageButtons::YesNoCancel);
    QCOMPARE(w.ui.boxes.at(0).icon, MessageIcon::Question);
    QCOMPARE(w.ui.fileDialogs.size(), saveAs ? 1 : 0);
    QCOMPARE(w.form->isVisible(), !closes);
    QCOMPARE(QFile::exists(answers), chooseFile);
    if (chooseFile)
        QCOMPARE(readAnswerFile(answers).value("LastName"), QStringLiteral("Miller"));

    UserSettings written;
    ReadSettings(w.dir.filePath("settings.txt"), written);
    // Only a completed exit writes settings.txt: the geometry is written in twips, the user's name
    // is kept, and the run state is unloaded. When the exit stops, the width still reads -1 and
    // the typed value remains.
    if (closes) {
        // The geometry is written over the texts; the run-state table is emptied.
        QCOMPARE(written.Geometry[UserSettings::MainWidth], placed.width());
        QCOMPARE(written.Geometry[UserSettings::MainHeight], placed.height());
        QCOMPARE(written.Geometry[UserSettings::MainLeft], placed.left());
        QCOMPARE(written.Name, QStringLiteral("Ann Smith"));
        QVERIFY(!w.form->controller().State.loaded());
    } else {
        QCOMPARE(written.Geometry[UserSettings::MainWidth], -1);
        QVERIFY(w.form->controller().State.loaded());
        QCOMPARE(w.shownValue(), QStringLiteral("Miller"));
    }
}

void TestGuiMainForm::exitUnchangedAsksNothing() {
    GuiWindow w;
    QVERIFY(w.start());
    // With no change made, closing succeeds without any box.
    QVERIFY(w.form->close());
    QVERIFY(w.ui.boxes.isEmpty());
    QVERIFY(!w.form->isVisible());
}

namespace {

// MainWindow minimises the program, Box minimises only the question box, and BoxTakenAway hides
// the box without any answer.
enum class Minimise { MainWindow, Box, BoxTakenAway };

} // namespace

void TestGuiMainForm::questionOutlivesMinimise_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<Minimise>("minimise");
    // By the File menu's order, _0 is New, _1 Open, _7 Load Form and _11 Exit; each of them asks
    // the same question when there are unsaved changes.
    QTest::newRow("exit, main window minimised") << "mnuFileItem_11" << Minimise::MainWindow;
    QTest::newRow("exit, box minimised") << "mnuFileItem_11" << Minimise::Box;
    QTest::newRow("exit, box taken away unanswered") << "mnuFileItem_11" << Minimise::BoxTakenAway;
    QTest::newRow("new, main window minimised") << "mnuFileItem_0" << Minimise::MainWindow;
    QTest::newRow("open, main window minimised") << "mnuFileItem_1" << Minimise::MainWindow;
    QTest::newRow("load form, main window minimised") << "mnuFileItem_7" << Minimise::MainWindow;
    QTest::newRow("load form, box taken away unanswered")
        << "mnuFileItem_7" << Minimise::BoxTakenAway;
}

// The real question box: minimising the program (or the box) while it is open leaves it open,
// and a box that goes without an answer counts as Cancel, so no change is lost.
void TestGuiMainForm::questionOutlivesMinimise() {
    QFETCH(QString, command);
    QFETCH(Minimise, minimise);
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(2);
    QTest::keyClicks(w.get<QPlainTextEdit>("Memo_tbxData"), "Miller");
    // A tool window owned by the form, used to check that minimising the program hides it and
    // restoring shows it again.
    auto* tool = new QWidget(w.form.get(), Qt::Tool);
    tool->show();
    WidgetInteraction real;

    // A file dialog would mean the question was taken for "No": record and cancel it.
    int fileDialogs = 0;
    // Every 20 ms, any modal file dialog is counted and rejected, so a wrongly taken "No" neither
    // blocks the test nor saves anything.
    QTimer guard;
    connect(&guard, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++fileDialogs;
            dialog->reject();
        }
    });
    guard.start(20);
    bool asked = false;
    bool boxStayed = false;
    bool toolHidden = false;
    // Runs when the question box appears. The chosen minimise is done with a 50 ms pause, and the
    // box's visibility is noted while minimised. The box is then restored and answered with Cancel
    // if it is still open. BoxTakenAway returns without answering, leaving the program to treat
    // the hidden box.
    const ModalWatch watch = onNextModal<QMessageBox>([&](QMessageBox* box) {
        if (!box)
            return;
        asked = box->text().startsWith("Do you want to save your changes first");
        switch (minimise) {
        case Minimise::MainWindow:
            w.form->showMinimized();
            QTest::qWait(50);
            toolHidden = !tool->isVisible();
            boxStayed = box->isVisible();
            w.form->showNormal();
            break;
        case Minimise::Box:
            box->showMinimized();
            QTest::qWait(50);
            boxStayed = box->isVisible();
            box->showNormal();
            break;
        case Minimise::BoxTakenAway:
            box->hide();
            return;
        }
        if (box->isVisible())
            box->button(QMessageBox::Cancel)->click();
    });
    // The trigger returns only after the question has been handled, so the guard can be stopped
    // straight after it.
    w.trigger(command);
    guard.stop();

    QVERIFY(asked);
    if (minimise != Minimise::BoxTakenAway)
        QVERIFY(boxStayed);
    if (minimise == Minimise::MainWindow) {
        QVERIFY(toolHidden);
        QVERIFY(tool->isVisible());
    }
    // Cancel: nothing else happened.
    QCOMPARE(fileDialogs, 0);
    QVERIFY(w.form->isVisible());
    QVERIFY(w.form->controller().State.loaded());
    QVERIFY(w.changed());
    QCOMPARE(w.shownValue(), QStringLiteral("Miller"));
    UserSettings written;
    ReadSettings(w.dir.filePath("settings.txt"), written);
    QCOMPARE(written.Geometry[UserSettings::MainWidth], -1);
}

// The first auto-save for a new client, in the real save dialog, while the working directory is
// no longer the base directory: accepting the proposal saves where it said.
void TestGuiMainForm::autoSaveProposalReachesTheRealDialog() {
    const QString workingDir = QDir::currentPath();
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(base.path())); // the sample's base directory is "/current/"
    GuiWindow w;
    const bool started = w.start();
    // The start result is checked only after the working directory has moved, so start() ran with
    // base as the current directory while the dialog below runs from elsewhere.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QVERIFY(started);
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(2);
    QTest::keyClicks(w.get<QPlainTextEdit>("Memo_tbxData"), "Miller");
    WidgetInteraction real;
    QString startedIn;
    QString typed;
    // Sequence: record the dialog's starting directory and the proposed name in its "fileNameEdit"
    // box, then press Return to accept the proposal. The dialog is rejected only if it is still
    // open.
    const ModalWatch watch = onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        startedIn = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        typed = name->text();
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    w.trigger("mnuFileItemAS");
    // The test's own working directory is put back before the checks, so a failed check does not
    // leave it in a temporary directory.
    QVERIFY(QDir::setCurrent(workingDir));

    QCOMPARE(startedIn, base.path());
    // The proposal is relative to base and starts with the client folder "Miller/"; exactly one
    // file lands there, at base plus the typed name.
    QVERIFY2(typed.startsWith("Miller/"), qPrintable(typed));
    const QStringList saved = QDir(base.filePath("Miller")).entryList(QDir::Files);
    QCOMPARE(saved.size(), 1);
    const QString answers = base.filePath("Miller/" + saved.constFirst());
    QCOMPARE(answers, base.filePath(typed));
    QCOMPARE(readAnswerFile(answers).value("LastName"), QStringLiteral("Miller"));
    QVERIFY(!w.changed());
    // After saving, the changed flag is clear, the title ends with " - " and the file's path, and
    // nothing was written into the other working directory.
    QVERIFY(w.form->windowTitle().endsWith(" - " + answers));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QVERIFY(w.ui.boxes.isEmpty());
}

namespace {

// A failing QVERIFY here returns only from this helper, so its caller must check
// QTest::currentTestFailed() itself.
void checkAbout(AboutForm* about) {
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("About..."));
    QCOMPARE(about->lblVersion()->text(), QStringLiteral("32-bit, version 1.1"));
    QCOMPARE(about->cmdOk()->text(), QStringLiteral("&Ok"));
    // The size comes from a 3612 x 2808 twips rectangle, and equal minimum and maximum sizes keep
    // the window from being resized.
    QCOMPARE(about->size(), TwipsRect(0, 0, 3612, 2808).size());
    QCOMPARE(about->minimumSize(), about->maximumSize());
    const Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // With a button named the window manager is sent decorations without minimise and
    // maximise; with none it gets no decorations hint and draws its own full set. (Naming a
    // button also brings the window menu.)
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    auto* name = about->findChild<QLabel*>("Label1");
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Scrivana Wizard"));
    QVERIFY(name->font().italic());
    QCOMPARE(name->font().pointSizeF(), 13.8);
    // Exactly four labels: the name, the version and two pictures.
    QCOMPARE(about->findChildren<QLabel*>().size(), 4); // name, version, two pictures
}

} // namespace

void TestGuiMainForm::aboutBox() {
    GuiWindow w;
    QVERIFY(w.start());
    int result = -1;
    // The hook receives the dialog the window would open. A zero-delay timer clicks Ok once exec()
    // has started its loop, and exec()'s result is kept for the check.
    w.ui.onDialog([&](QDialog& dialog) {
        auto* about = qobject_cast<AboutForm*>(&dialog);
        checkAbout(about);
        if (!about)
            return -1;
        QTimer::singleShot(0, about, [about] { about->cmdOk()->click(); });
        result = about->exec();
        return result;
    });
    w.trigger("mnuHelpItem_3");
    // Needed because checkAbout runs inside the hook and its failures only end that helper.
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(w.ui.unexpected.isEmpty());
    // After Ok, no AboutForm is left among the form's children.
    QVERIFY(w.form->findChildren<AboutForm*>().isEmpty()); // gone after Ok
}

void TestGuiMainForm::helpRequests() {
    GuiWindow w;
    QVERIFY(w.start());
    // Contents and "Search for Help On..." are recorded as two requests on SCV.html in the test
    // directory; the search carries an empty keyword.
    w.trigger("mnuHelpItem_0");
    w.trigger("mnuHelpItem_1");
    QCOMPARE(w.ui.helpRequests.size(), 2);
    QCOMPARE(w.ui.helpRequests.at(0).helpFile, w.dir.filePath("SCV.html"));
    QCOMPARE(w.ui.helpRequests.at(0).command, HelpCommand::Contents);
    QCOMPARE(w.ui.helpRequests.at(1).helpFile, w.dir.filePath("SCV.html"));
    QCOMPARE(w.ui.helpRequests.at(1).command, HelpCommand::Search);
    QCOMPARE(w.ui.helpRequests.at(1).keyword, QString());
}

void TestGuiMainForm::autoSaveMenuHidden() {
    GuiWindow w;
    // A form with a single memo step and no auto-save variables: the Auto Save item is hidden, and
    // both step buttons are disabled.
    const QString plain = makeForm(w.dir, "plain.tdf", memoForm(1));
    QVERIFY(w.form->start({plain}));
    QVERIFY(!w.get<QAction>("mnuFileItem_5")->isVisible());
    // One step: both buttons disabled.
    QVERIFY(!w.get<QPushButton>("cmdBack")->isEnabled());
    QVERIFY(!w.get<QPushButton>("cmdNext")->isEnabled());
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Scrivana Wizard [%1]").arg(plain));
}

void TestGuiMainForm::cancelledLoadFormEnds() {
    GuiWindow w;
    // With no form given, start() asks through a "Load Form" file dialog. Cancelling it makes
    // start() return false and marks the program as ended.
    w.ui.cancelFileDialog();
    const QByteArray settings = w.dir.read("settings.txt");
    QVERIFY(!w.form->start({}));
    QVERIFY(w.form->programEnded());
    QCOMPARE(w.ui.fileDialogs.size(), 1);
    QCOMPARE(w.ui.fileDialogs.at(0).request.title, QStringLiteral("Load Form"));
    // Ending this way closes nothing and writes no settings.
    QVERIFY(w.form->close());
    QCOMPARE(w.dir.read("settings.txt"), settings);
}

void TestGuiMainForm::failedLoadFormEnds() {
    GuiWindow w;
    QVERIFY(w.start());
    const QByteArray settings = w.dir.read("settings.txt");
    const QString missing = w.dir.filePath("missing.tdf");
    // "Load Form" (_7) is given a file that does not exist: one box reports it, and the program
    // ends.
    w.ui.chooseFileName(missing);
    w.trigger("mnuFileItem_7");
    QCOMPARE(w.ui.boxTexts(), QStringList{missing + " could not be found."});
    QVERIFY(w.form->programEnded());
    // The program ends without the question, the settings or the shutdown.
    QVERIFY(w.form->close());
    QCOMPARE(w.dir.read("settings.txt"), settings);
    QCOMPARE(w.ui.boxes.size(), 1);
}

void TestGuiMainForm::stepClosesToolWindows() {
    GuiWindow w;
    QVERIFY(w.start());
    auto* tool = new QWidget(w.form.get(), Qt::Tool);
    // Only tool windows registered through addToolWindow are hidden by a step change; this one is
    // registered before it is shown.
    w.form->addToolWindow(tool);
    tool->show();
    QVERIFY(tool->isVisible());
    QTest::mouseClick(w.get<QPushButton>("cmdNext"), Qt::LeftButton);
    QVERIFY(!tool->isVisible());
}

void TestGuiMainForm::storeFailureIsReported() {
    GuiWindow w;
    QVERIFY(w.start());
    w.get<QComboBox>("cbxJumplist")->setCurrentIndex(2);
    // The run-state database is replaced under the open connection: storing fails.
    QVERIFY(QFile::remove(w.dir.filePath("OnExec.mdb")));
    w.dir.copyFromApp("OnExec.mdb");
    QTest::keyClicks(w.get<QPlainTextEdit>("Memo_tbxData"), "M");
    QVERIFY(!w.ui.boxes.isEmpty());
    QVERIFY(w.ui.boxes.at(0).text.startsWith("Error: "));
    QCOMPARE(w.ui.boxes.at(0).title, QStringLiteral("Scrivana Wizard 32"));
    QCOMPARE(w.ui.boxes.at(0).icon, MessageIcon::None);
    QVERIFY(w.form->isVisible());
}

// Escape, the key a person presses when a PDF takes too long: every process of the run ends,
// nothing is written or opened, no box, and the window can ask for a PDF again.
void TestGuiMainForm::escapeCancelsConversion() {
    GuiWindow w;
    holdConversion(w, QStringLiteral("HANG"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", MakeFakeOffice(w.dir).toLocal8Bit());
    QVERIFY(w.start());
    w.form->show();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    // The cancel item is enabled only while a conversion runs: disabled before the trigger,
    // enabled right after it, and disabled again at the end.
    QVERIFY(!w.get<QAction>("mnuFileItemCancelPDF")->isEnabled());
    w.trigger("mnuFileItemPDF");
    qputenv("PATH", path);
    FillController& core = w.form->controller();
    QVERIFY(core.Fn.generatingPdf());
    QVERIFY(w.get<QAction>("mnuFileItemCancelPDF")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.dir.read("fake-office/grandchild").trimmed().isEmpty(), 20000);
    const QByteArray child = w.dir.read("fake-office/child");
    const QByteArray grandchild = w.dir.read("fake-office/grandchild");

    // Escape goes to whichever widget has the focus, as a person's key press would; the window
    // must catch it there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!core.Fn.generatingPdf(), 20000);
    QVERIFY2(ProcessGone(child), child.constData());
    QVERIFY2(ProcessGone(grandchild), grandchild.constData());
    QVERIFY(w.ui.boxTexts().isEmpty());
    QVERIFY(w.ui.startedPrograms.isEmpty());
    QVERIFY(!QFileInfo::exists(w.dir.filePath("temp.pdf")));
    QVERIFY(w.get<QAction>("mnuFileItemPDF")->isEnabled());
    QVERIFY(!w.get<QAction>("mnuFileItemCancelPDF")->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGuiMainForm)
#include "tst_gui_mainform.moc"
