/*
 * Tests of the user-interaction seam. Each test creates a ScriptedInteraction and then calls
 * ShowError or Interaction::instance(). The script records every message box and file dialog in
 * boxes and fileDialogs, and answers dialogs from what cancelFileDialog or chooseFileName queued.
 * A dialog with nothing queued is added to unexpected. QtNameFilters and the two error-message
 * formats are checked as plain functions.
 */
#include "ScriptedInteraction.h"
#include "shared/core/ScvError.h"
#include "shared/seam/FileDialogFilter.h"

#include <QTest>

using namespace scv;

class InteractionTest : public QObject {
    Q_OBJECT

private slots:
    void showErrorIsTheStopBox();
    void cancelledFileDialogRaisesTheCancelError();
    void cancelWithoutCancelErrorGivesEmptyName();
    void chosenNameComesBackInTheRequest();
    void qtNameFilters_data();
    void qtNameFilters();
    void errorMessages();
};

// ShowError shows one box titled "Error!" with a Stop icon and only an OK button.
void InteractionTest::showErrorIsTheStopBox() {
    ScriptedInteraction script;
    ShowError("Something failed");
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes[0].text, QStringLiteral("Something failed"));
    QCOMPARE(script.boxes[0].title, QStringLiteral("Error!"));
    QCOMPARE(script.boxes[0].icon, MessageIcon::Stop);
    QCOMPARE(script.boxes[0].buttons, MessageButtons::Ok);
}

// With cancelError left at its default, a cancelled dialog throws ScvError number 32755. The
// dialog is still recorded as an open dialog rather than a save dialog.
void InteractionTest::cancelledFileDialogRaisesTheCancelError() {
    ScriptedInteraction script;
    script.cancelFileDialog();
    FileDialogRequest request;
    request.title = "Open";
    try {
        Interaction::instance().openFileName(request);
        QFAIL("a cancelled dialog returned normally");
    } catch (const ScvError& error) {
        QCOMPARE(error.number(), 32755);
    }
    QCOMPARE(script.fileDialogs.size(), 1);
    QCOMPARE(script.fileDialogs[0].request.title, QStringLiteral("Open"));
    QVERIFY(!script.fileDialogs[0].save);
}

// With cancelError false, a cancel returns an empty string and leaves request.fileName untouched.
void InteractionTest::cancelWithoutCancelErrorGivesEmptyName() {
    ScriptedInteraction script;
    script.cancelFileDialog();
    FileDialogRequest request;
    request.cancelError = false;
    request.fileName = "preset";
    QCOMPARE(Interaction::instance().saveFileName(request), QString());
    QCOMPARE(request.fileName, QStringLiteral("preset"));
    QVERIFY(script.fileDialogs[0].save);
}

// A chosen name is both returned and written into request.fileName.
void InteractionTest::chosenNameComesBackInTheRequest() {
    ScriptedInteraction script;
    script.chooseFileName("/tmp/a.ans");
    FileDialogRequest request;
    QCOMPARE(Interaction::instance().saveFileName(request), QStringLiteral("/tmp/a.ans"));
    QCOMPARE(request.fileName, QStringLiteral("/tmp/a.ans"));
    QVERIFY(script.unexpected.isEmpty());
    // Nothing left in the queue: a further dialog is reported as unscripted.
    QVERIFY_THROWS_EXCEPTION(ScvError, Interaction::instance().openFileName(request));
    QCOMPARE(script.unexpected.size(), 1);
}

void InteractionTest::qtNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // Filters come in description|pattern pairs. *.* becomes *, each pattern is listed in lower
    // and upper case, and the pattern in the description is replaced. For example, "TDF Files
    // (*.TDF)|*.tdf" becomes "TDF Files (*.tdf *.TDF)".
    QTest::newRow("forms") << "All Files (*.*)|*.*|TDF Files (*.TDF)|*.tdf"
                           << QStringList{"All Files (*)", "TDF Files (*.tdf *.TDF)"};
    QTest::newRow("one entry") << "Wordprocessors (*.EXE)|*.exe"
                               << QStringList{"Wordprocessors (*.exe *.EXE)"};
    QTest::newRow("empty") << "" << QStringList();
}

void InteractionTest::qtNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(QtNameFilters(filter), expected);
}

// errorMessage puts the description, ": " and the number after the prefix. plainErrorMessage
// writes "Error: ", the description, a space and the number.
void InteractionTest::errorMessages() {
    const ScvError error(53, "File not found");
    QCOMPARE(errorMessage("Error loading ANS: ", error),
             QStringLiteral("Error loading ANS: File not found: 53"));
    QCOMPARE(plainErrorMessage(error), QStringLiteral("Error: File not found 53"));
}

QTEST_GUILESS_MAIN(InteractionTest)
#include "tst_Interaction.moc"
