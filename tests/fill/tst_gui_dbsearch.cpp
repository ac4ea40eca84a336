// The Database Search window and the choice among several matches, with the real widgets on
// the offscreen platform: the button forwarded to the core, the dialog's keys, clicks and
// sorting, and a list of 200,000 entries.
#include "FillTestSupport.h"
#include "LookupFixture.h"
#include "ModalWidget.h"
#include "fill/gui/DBForm.h"
#include "fill/gui/MainForm.h"
#include "fill/gui/TooManyForm.h"
#include "shared/widgets/WidgetInteraction.h"
#include "tst_gui_support.h"

#include <QDir>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

using namespace scv;
using namespace scv::fill;

namespace {

// Reads each row's display text in model order, so a test sees the dialog's rows as sorted. It
// assumes the list named lbxChoices exists and does not check for null.
QStringList rowsOf(const TooManyForm& form) {
    const auto* list = form.findChild<QListView*>(QStringLiteral("lbxChoices"));
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows << list->model()->index(row, 0).data().toString();
    return rows;
}

QString selectedOf(const TooManyForm& form) {
    const auto* list = form.findChild<QListView*>(QStringLiteral("lbxChoices"));
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QStringLiteral("<none>") : selected.constFirst().data().toString();
}

// Runs the dialog for real and lets act end it from inside its own event loop.
void runDialog(TooManyForm& form, const std::function<void(TooManyForm*)>& act) {
    // Runs the dialog modally through the real interaction. The watch set up below calls act from
    // inside the dialog's own event loop, because execDialog does not return until the dialog
    // closes.
    WidgetInteraction real;
    bool acted = false;
    const ModalWatch watch = onNextModal<TooManyForm>([&](TooManyForm* shown) {
        // acted stays false if no modal dialog appears, or if it appears as null, so the final
        // QVERIFY reports that case.
        acted = shown != nullptr;
        if (!shown)
            return;
        act(shown);
        // An action that failed to end the dialog fails the test instead of hanging it. (A
        // button's accelerator clicks it a moment later.)
        if (!QTest::qWaitFor([&] { return !shown->isVisible(); }, 2000)) {
            // Clearing acted makes the final QVERIFY fail. Clicking Cancel still ends the modal
            // loop, so execDialog returns.
            acted = false;
            shown->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        }
    });
    // Blocks until the dialog is hidden. The watch must already exist here, since the dialog is
    // only reachable while this call runs.
    real.execDialog(form);
    QVERIFY(acted);
}

// Same lookup as rowsOf, but on the pointer the modal watch hands over.
QListView* listOf(TooManyForm* form) {
    return form->findChild<QListView*>(QStringLiteral("lbxChoices"));
}

} // namespace

// Each slot builds its own forms and harness, so the slots do not depend on each other's order.
class TestGuiDatabaseSearch : public QObject {
    Q_OBJECT

private slots:
    void dbFormButton_data();
    void dbFormButton();
    void tooManySorted_data();
    void tooManySorted();
    void tooManyWindow();
    void tooManyActions_data();
    void tooManyActions();
    void tooManyOkWithoutSelection();
    void tooManyLongList();
    void tooManyShowsWholeEntries();
    void chooseThroughMainForm_data();
    void chooseThroughMainForm();
    void memoStepWithAllTools();
};

// The three rows reach the Approximate button in three ways and expect the same lookup result.
void TestGuiDatabaseSearch::dbFormButton_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse click") << "click";
    QTest::newRow("Alt+A in the window") << "accelerator";
    QTest::newRow("Alt+A in the memo: the window activated") << "activate";
}

void TestGuiDatabaseSearch::dbFormButton() {
    QFETCH(QString, how);
    FillHarness fill;
    // Writes the people table into lookup.db inside the harness directory. The link below points
    // at it through the "/current/" prefix.
    WriteSqliteLookup(fill.dir.filePath(QStringLiteral("lookup.db")), LookupPeople());
    FormContent content = memoForm(1);
    // The first variable searches the People table by Name and copies the matched record's City
    // into V0.
    content.variables[0].fields =
        databaseLink(QStringLiteral("/current//lookup.db"), QString(), QStringLiteral("People"),
                     QStringLiteral("Name"), {Pair{QStringLiteral("City"), QStringLiteral("V0")}});
    fill.load(content);
    // "smithe" is the text the search approximates; the expected message pairs it with SMITHERS.
    fill.core->Memo.tbxData_Change(QStringLiteral("smithe"));

    // Made as the main window makes it: it deletes itself once a step closes it.
    QPointer<DBForm> window = new DBForm(fill.core->Memo.Search, nullptr);
    DBForm& form = *window;
    QCOMPARE(form.objectName(), QStringLiteral("DBForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Database Search - Alt + A"));
    // A fixed tool window (not in the task bar) without a control box.
    QCOMPARE(form.windowType(), Qt::Tool);
    QVERIFY(form.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    auto* button = form.findChild<QPushButton*>(QStringLiteral("cmdApprox"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("&Approximate"));
    QVERIFY(form.rect().contains(button->geometry()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    if (how == QLatin1String("click")) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == QLatin1String("accelerator")) {
        // Alt+A only reaches the button's accelerator once the window is active, so the test waits
        // for activation before sending the key to the focus widget.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    } else {
        form.activate();
    }
    // (A button's accelerator clicks it a moment later.)
    QTRY_COMPARE(fill.ui.boxTexts(), QStringList{QStringLiteral("smithe matched with SMITHERS")});
    // Leeds is the City of the SMITHERS record, copied into the linked variable.
    QCOMPARE(fill.value(QStringLiteral("V0")), QStringLiteral("Leeds"));

    form.close();
    // The QPointer turns null only when the deferred deletion runs, so QTRY_VERIFY polls for it.
    QTRY_VERIFY(window.isNull());
}

// Each row sets the default locale and expects that locale's order. In the C row, "a" (given
// fifth) precedes "A" (given sixth), and "b" (first) precedes "B" (third), which shows a stable
// sort.
void TestGuiDatabaseSearch::tooManySorted_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("C: case ignored, equal ones kept in order")
        << "C" << QStringList{"b", "Zeta", "B", "alpha", "a", "A"}
        << QStringList{"a", "A", "alpha", "b", "B", "Zeta"};
    QTest::newRow("German: umlaut beside its letter")
        << "de_DE"
        << QStringList{"Zeta", QString::fromUtf8("Ärger"), "apfel", "Birne", "Arm", "arm"}
        << QStringList{"apfel", QString::fromUtf8("Ärger"), "Arm", "arm", "Birne", "Zeta"};
    // Digits are compared as characters, not as numbers: "SMITH 1" < "Smith 10" < "smith 2",
    // because "1" sorts before "10" and "10" before "2".
    QTest::newRow("English: digits before letters, case ignored")
        << "en_US" << QStringList{"smith 2", "Smith 10", "SMITH 1", "10 Downing"}
        << QStringList{"10 Downing", "SMITH 1", "Smith 10", "smith 2"};
}

void TestGuiDatabaseSearch::tooManySorted() {
    QFETCH(QString, locale);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, sorted);
    // The default locale only matters while setChoices runs. The test restores it right after, and
    // the rows compared later still follow the locale set here.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    TooManyForm form;
    form.setChoices(LookupMatches(entries));
    QLocale::setDefault(before);
    QCOMPARE(rowsOf(form), sorted);
    // The first row after sorting is the one preselected.
    QCOMPARE(selectedOf(form), sorted.constFirst());
}

void TestGuiDatabaseSearch::tooManyWindow() {
    TooManyForm form;
    QCOMPARE(form.objectName(), QStringLiteral("TooManyForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("More than one entry found..."));
    QCOMPARE(form.windowType(), Qt::Tool);
    QVERIFY(form.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint)));
    QVERIFY(form.isModal());
    // The window is resizable, unlike the fixed Database Search window.
    QVERIFY(form.minimumSize() != form.maximumSize()); // sizable
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("cmdOk"));
    auto* cancel = form.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    QCOMPARE(ok->text(), QStringLiteral("&Ok"));
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
    QVERIFY(!cancel->isDefault());
    // Before the dialog runs, ReturnValue is 0. The other tests show 1 for Ok and 2 for Cancel.
    QCOMPARE(form.ReturnValue(), 0);
}

// The choices Gamma, beta, Alpha sort to Alpha, beta, Gamma. Alpha is preselected, Down moves to
// beta, and row 2 is Gamma. Both ways of cancelling leave ListValue empty.
void TestGuiDatabaseSearch::tooManyActions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("returnValue");
    QTest::addColumn<QString>("listValue");
    QTest::newRow("Enter presses Ok on the first entry") << "enter" << 1 << "Alpha";
    QTest::newRow("arrow down, Enter") << "down enter" << 1 << "beta";
    QTest::newRow("double-click an entry") << "double-click" << 1 << "Gamma";
    QTest::newRow("click Ok") << "ok" << 1 << "Alpha";
    QTest::newRow("Alt+O") << "alt+o" << 1 << "Alpha";
    QTest::newRow("click Cancel") << "cancel" << 2 << "";
    QTest::newRow("Esc cancels") << "escape" << 2 << "";
}

void TestGuiDatabaseSearch::tooManyActions() {
    QFETCH(QString, action);
    QFETCH(int, returnValue);
    QFETCH(QString, listValue);
    TooManyForm form;
    form.setChoices(
        LookupMatches({QStringLiteral("Gamma"), QStringLiteral("beta"), QStringLiteral("Alpha")}));
    runDialog(form, [&](TooManyForm* shown) {
        QListView* list = listOf(shown);
        if (action == QLatin1String("enter")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else if (action == QLatin1String("down enter")) {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        } else if (action == QLatin1String("double-click")) {
            // The single click selects row 2 (Gamma) first, and the double-click then accepts it.
            const QPoint at = list->visualRect(list->model()->index(2, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else if (action == QLatin1String("ok")) {
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("cmdOk")),
                              Qt::LeftButton);
        } else if (action == QLatin1String("alt+o")) {
            // Like Alt+A above, Alt+O needs the dialog active before the key goes to its focus
            // widget.
            shown->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shown));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        } else if (action == QLatin1String("cancel")) {
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("cmdCancel")),
                              Qt::LeftButton);
        } else {
            // The remaining action, "escape".
            QTest::keyClick(list, Qt::Key_Escape);
        }
    });
    QVERIFY(!form.isVisible());
    QCOMPARE(form.ReturnValue(), returnValue);
    QCOMPARE(form.ListValue(), listValue);
}

// With the selection cleared, neither Ok nor Return may close the dialog or set ReturnValue.
// Cancel then ends it with 2.
void TestGuiDatabaseSearch::tooManyOkWithoutSelection() {
    TooManyForm form;
    form.setChoices(LookupMatches({QStringLiteral("b"), QStringLiteral("a")}));
    bool stayedOpen = false;
    runDialog(form, [&](TooManyForm* shown) {
        listOf(shown)->clearSelection();
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        QTest::keyClick(listOf(shown), Qt::Key_Return);
        // This is checked inside the loop, before Cancel hides the dialog.
        stayedOpen = shown->isVisible() && shown->ReturnValue() == 0;
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("cmdCancel")),
                          Qt::LeftButton);
    });
    QVERIFY(stayedOpen);
    QCOMPARE(form.ReturnValue(), 2);
    QCOMPARE(form.ListValue(), QString());
}

void TestGuiDatabaseSearch::tooManyLongList() {
    QStringList entries;
    constexpr int Count = 200000;
    entries.reserve(Count);
    for (int i = 0; i < Count; ++i)
        entries << QStringLiteral("Name %1").arg((i * 7919) % Count, 6, 10, QLatin1Char('0'));
    TooManyForm form;
    form.setChoices(LookupMatches(entries));
    runDialog(form, [&](TooManyForm* shown) {
        QListView* list = listOf(shown);
        // A list over a model whose entries the view does not measure one by one.
        QVERIFY(qobject_cast<QStringListModel*>(list->model()));
        QVERIFY(list->uniformItemSizes());
        // All 200,000 entries reach the model, with none dropped.
        QCOMPARE(list->model()->rowCount(), Count);
        QCOMPARE(selectedOf(*shown), QStringLiteral("Name 000000"));
        // End selects the last row. The next check requires the view to have scrolled so that
        // row's rectangle overlaps the viewport.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(selectedOf(*shown), QStringLiteral("Name 199999"));
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
        QTest::keyClick(list, Qt::Key_Return);
    });
    QCOMPARE(form.ReturnValue(), 1);
    QCOMPARE(form.ListValue(), QStringLiteral("Name 199999"));
}

// What each record fills in shows beside its value without scrolling.
void TestGuiDatabaseSearch::tooManyShowsWholeEntries() {
    // The two matches share the value Smith and differ only in what they fill in. Each row's text
    // width, in the list's font, is compared with the viewport width, and any row that does not
    // fit is collected.
    TooManyForm form;
    form.setChoices(
        {LookupMatch{QStringLiteral("Smith"),
                     QStringLiteral("Title: Dr.; Address: 12 High Street, Bristol BS1 4DJ")},
         LookupMatch{QStringLiteral("Smith"),
                     QStringLiteral("Title: Ms.; Address: 4 Abbey Road, Bath BA1 1AA")}});
    QStringList cut;
    runDialog(form, [&](TooManyForm* shown) {
        QListView* list = listOf(shown);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const int needed = list->fontMetrics().horizontalAdvance(index.data().toString());
            if (needed > list->viewport()->width())
                cut << index.data().toString();
        }
        QTest::keyClick(list, Qt::Key_Escape);
    });
    // The failure message lists every row that was too wide, one per line.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestGuiDatabaseSearch::chooseThroughMainForm_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

void TestGuiDatabaseSearch::chooseThroughMainForm() {
    QFETCH(bool, choose);
    TestDir dir;
    dir.copyFromApp(QStringLiteral("OnExec.mdb"));
    ScriptedInteraction ui;
    MainForm window(dir.path());
    QStringList shownRows;
    // The scripted interaction passes each dialog here instead of running it. Dialogs that are not
    // the choice dialog get 0, and the choice dialog returns the result its button click set.
    ui.onDialog([&](QDialog& dialog) {
        auto* form = qobject_cast<TooManyForm*>(&dialog);
        if (!form)
            return 0;
        shownRows = rowsOf(*form);
        // Row 2 is the third row after sorting. It is made current before the button click.
        listOf(form)->setCurrentIndex(listOf(form)->model()->index(2, 0));
        form->findChild<QPushButton*>(choose ? QStringLiteral("cmdOk")
                                             : QStringLiteral("cmdCancel"))
            ->click();
        return form->result();
    });
    // chooseMatch answers with the chosen match's index in the list given, or nullopt when
    // cancelled. SMITHERS, which has no details, is shown by its value alone.
    const std::optional<int> chosen =
        window.chooseMatch({LookupMatch{QStringLiteral("Smith"), QStringLiteral("Town: Bath")},
                            LookupMatch{QStringLiteral("SMITHERS"), QString()},
                            LookupMatch{QStringLiteral("jones"), QStringLiteral("Town: York")},
                            LookupMatch{QStringLiteral("Smith"), QStringLiteral("Town: Bristol")}});
    // Sorted by value, equal values in the order given, each with what it fills in.
    QCOMPARE(shownRows, (QStringList{QString::fromUtf8("jones \u2014 Town: York"),
                                     QString::fromUtf8("Smith \u2014 Town: Bath"),
                                     QString::fromUtf8("Smith \u2014 Town: Bristol"), "SMITHERS"}));
    // The third row, the second of the two Smiths: the record given fourth.
    QCOMPARE(chosen, choose ? std::optional<int>(3) : std::nullopt);
    // The scripted interaction must have recorded nothing in unexpected.
    QVERIFY(ui.unexpected.isEmpty());
}

// A memo step with default choices, a database link and file insertion: the three windows
// stacked in that order; Alt+A typed in the memo looks its text up, and the record chosen in
// the dialog fills the variables.
void TestGuiDatabaseSearch::memoStepWithAllTools() {
    GuiWindow w;
    WriteSqliteLookup(w.dir.filePath(QStringLiteral("lookup.db")), LookupPeople());
    QVERIFY(w.form->start(
        {makeLookupStepForm(w.dir, QStringLiteral("/current//lookup.db"), QString())}));
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QWidget* defaults = w.window(QStringLiteral("DefaultForm"));
    QWidget* search = w.window(QStringLiteral("DBForm"));
    QWidget* files = w.window(QStringLiteral("FileForm"));
    QVERIFY(defaults && search && files);
    // QRect's bottom is top plus height minus one, so "bottom + 1" means the windows touch without
    // overlapping.
    QCOMPARE(search->frameGeometry().top(), defaults->frameGeometry().bottom() + 1);
    QCOMPARE(files->frameGeometry().top(), search->frameGeometry().bottom() + 1);
    // The tool column begins just right of the main window's frame.
    QCOMPARE(search->frameGeometry().left(), w.form->frameGeometry().right() + 1);

    QStringList offered;
    w.ui.onDialog([&](QDialog& dialog) {
        auto* form = qobject_cast<TooManyForm*>(&dialog);
        if (!form)
            return 0;
        offered = rowsOf(*form);
        // Row 1 is SMITHERS, the second of the two offered rows.
        listOf(form)->setCurrentIndex(listOf(form)->model()->index(1, 0));
        form->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        return form->result();
    });
    auto* memo = w.get<QPlainTextEdit>(QStringLiteral("Memo_tbxData"));
    memo->setFocus();
    QTest::keyClicks(memo, "smi");
    // Alt+A sent to the memo after typing "smi" starts the lookup on that text.
    QTest::keyClick(memo, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(offered, (QStringList{QString::fromUtf8("Smith \u2014 Town: London"),
                                       QString::fromUtf8("SMITHERS \u2014 Town: Leeds")}));
    // The chosen value replaces the typed "smi" in the memo.
    QCOMPARE(memo->toPlainText(), QStringLiteral("SMITHERS"));
    QCOMPARE(w.shownValue(), QStringLiteral("SMITHERS"));
    // Typing goes on after the filled-in text.
    QCOMPARE(memo->textCursor().position(), 8);
    QTest::keyClicks(memo, "X");
    QCOMPARE(w.shownValue(), QStringLiteral("SMITHERSX"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(w.shownValue(), QStringLiteral("SMITHERS"));
    QVERIFY(w.changed());
    QVERIFY(w.ui.boxes.isEmpty());
    // Moving on closes the Database Search window. The next step shows Leeds, the town of the
    // chosen SMITHERS row.
    w.get<QPushButton>(QStringLiteral("cmdNext"))->click();
    QTRY_VERIFY(!w.window(QStringLiteral("DBForm")));
    QCOMPARE(w.shownValue(), QStringLiteral("Leeds"));
}

QTEST_MAIN(TestGuiDatabaseSearch)
#include "tst_gui_dbsearch.moc"
