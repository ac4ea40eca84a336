/*
 * Fills the sample form through its real widgets, one step at a time, then generates the letter
 * and checks fragments of the resulting RTF file. The generated file is kept as bytes. The test
 * then saves the answers, starts a new form and generates a different letter, and finally reopens
 * the saved answers and expects the exact same bytes. Each menu action is triggered by its object
 * name, and dialogs and started programs are recorded by the scripted interaction.
 */
#include "FillTestSupport.h"
#include "tst_gui_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace scv;
using namespace scv::fill;

// One letter through the window: the sample form filled in through its controls, generated,
// saved, reopened and generated again.
class TestGuiEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void sampleLetter();

private:
    // Moves to the next step, which advances the jump list by one.
    static void next(GuiWindow& w) {
        QTest::mouseClick(w.get<QPushButton>("cmdNext"), Qt::LeftButton);
    }
    // Presses Return only between lines, so the memo holds the lines with no trailing empty line.
    static void type(GuiWindow& w, const QStringList& lines) {
        auto* memo = w.get<QPlainTextEdit>("Memo_tbxData");
        for (int k = 0; k < lines.size(); ++k) {
            if (k > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, lines.at(k));
        }
    }
};

void TestGuiEndToEnd::sampleLetter() {
    GuiWindow w;
    QVERIFY(w.start());
    const QString letterPath = w.dir.filePath("temp.rtf");
    auto* jump = w.get<QComboBox>("cbxJumplist");

    next(w); // 1 Title
    auto* choices = w.get<QListWidget>("List_lbxChoices");
    // Clicking the first choice sets the shown value to "Dr.".
    QTest::mouseClick(choices->viewport(), Qt::LeftButton, {},
                      choices->visualItemRect(choices->item(0)).center());
    QCOMPARE(w.shownValue(), QStringLiteral("Dr."));
    next(w); // 2 LastName
    type(w, {"Miller"});
    next(w); // 3 Address
    type(w, {"Miller & Sons", "1 Quay Street", "Bristol"});
    next(w); // 4 Subject keeps its default
    next(w); // 5 Product
    type(w, {"office chairs"});
    next(w); // 6 Quantity
    type(w, {"12"});
    next(w); // 7 Amount
    type(w, {"EUR 1,440"});
    next(w); // 8 Discount stays empty
    next(w); // 9 ValidUntil: February 31 carries into March
    // Nine Next clicks leave the jump list at index 9.
    QCOMPARE(jump->currentIndex(), 9);
    auto* day = w.get<QLineEdit>("Date_tbxDay");
    // selectAll makes the typed "31" replace the current day.
    day->selectAll();
    QTest::keyClicks(day, "31");
    // Row 1 is February. 2027 is not a leap year, so February has 28 days, and day 31 carries 3
    // days into March, giving March 3.
    w.get<QListWidget>("Date_lbxMonth")->setCurrentRow(1);
    QCOMPARE(w.shownValue(), QStringLiteral("March 3, 2027"));
    next(w); // 10 Delivery keeps its default
    next(w); // 11 PostScript stays empty
    next(w); // 12 the closing message
    // Next is disabled on the last step.
    QVERIFY(!w.get<QPushButton>("cmdNext")->isEnabled());

    // Generating must show no message box and must start exactly one program: the editor in the
    // test directory, given temp.rtf.
    w.trigger("mnuFileItem_9");
    QVERIFY2(w.ui.boxes.isEmpty(), qPrintable(w.ui.boxTexts().join('\n')));
    QCOMPARE(w.ui.startedPrograms.size(), 1);
    QCOMPARE(w.ui.startedPrograms.at(0).program, w.dir.filePath("editor"));
    QCOMPARE(w.ui.startedPrograms.at(0).arguments, QStringList{letterPath});
    const QByteArray letter = w.dir.read("temp.rtf");
    // Each fragment must appear in the RTF as written. "\\par" is RTF's paragraph mark, and "\r\n"
    // is the line end inside multi-line values.
    for (const char* expected :
         {"Dr. Miller\\par", "Dear Dr. Miller,", "Miller & Sons\r\n\\par 1 Quay Street",
          "{\\b Re: Your enquiry}", "enquiry about office chairs.", "quote 12 units at",
          "price of EUR 1,440,", "Delivery within five working days of your order. This offer",
          "valid until March 3, 2027.", "January 15, 2027", "contact Ann Smith directly",
          "Yours sincerely,\r\n\\par Ann Smith"})
        QVERIFY2(letter.contains(expected), expected);
    // Empty optional values drop their sections; no bracket or placeholder is left.
    for (const char* dropped : {"discount", "P.S.", "<", "[", "]", "/name/", "/current date/"})
        QVERIFY2(!letter.contains(dropped), dropped);

    // Save the answers, start afresh, reopen them: the same letter again.
    const QString answers = w.dir.filePath("miller.ans");
    // Scripts the answer to the next file-name prompt.
    w.ui.chooseFileName(answers);
    w.trigger("mnuFileItem_4");
    QCOMPARE(w.form->windowTitle(),
             QStringLiteral("Scrivana Wizard [%1] - %2").arg(w.sample(), answers));
    QVERIFY(!w.changed());
    w.trigger("mnuFileItem_0");
    // The answers were just saved, so starting afresh asks nothing.
    QVERIFY(w.ui.boxes.isEmpty()); // nothing unsaved, nothing asked
    QCOMPARE(jump->currentIndex(), 0);
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Scrivana Wizard [%1]").arg(w.sample()));
    w.trigger("mnuFileItem_9");
    // Without the answers, the generated letter differs.
    QVERIFY(w.dir.read("temp.rtf") != letter);

    w.ui.chooseFileName(answers);
    w.trigger("mnuFileItem_1");
    QCOMPARE(w.form->windowTitle(),
             QStringLiteral("Scrivana Wizard [%1] - %2").arg(w.sample(), answers));
    // Step 3 shows the reopened address, with its lines joined by "\n".
    jump->setCurrentIndex(3);
    QCOMPARE(w.get<QPlainTextEdit>("Memo_tbxData")->toPlainText(),
             QStringLiteral("Miller & Sons\n1 Quay Street\nBristol"));
    w.trigger("mnuFileItem_9");
    // The reopened answers reproduce the first letter byte for byte.
    QCOMPARE(w.dir.read("temp.rtf"), letter);
    QVERIFY(w.ui.unexpected.isEmpty());
    QVERIFY(w.ui.boxes.isEmpty());
}

QTEST_MAIN(TestGuiEndToEnd)
#include "tst_gui_endtoend.moc"
