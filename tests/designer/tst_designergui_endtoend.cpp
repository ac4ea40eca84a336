// A whole form made through the editor's window, by its menus and controls only, then filled
// in by scvfill --generate: the letter shows the values the form asks for.
#include "DesignerTestSupport.h"
#include "FillTestSupport.h"
#include "GuiEditor.h"
#include "designer/gui/TabForm.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace scv;
using namespace scv::designer;

namespace {

// The variable editor: a name, a kind, and default choices typed in their own dialog.
void declare(ScriptedInteraction& seam, const QString& name, const QString& kind,
             const QStringList& choices = {}) {
    seam.onDialog([=](QDialog& dialog) {
        Control<QLineEdit>(dialog, "tbxVariable")->setText(name);
        Choose(dialog, "cbxKindofVariable", kind);
        for (qsizetype i = 0; i < choices.size(); ++i)
            Click(dialog, "cmdDCAdd");
        Click(dialog, "cmdDone");
        return dialog.result();
    });
    for (const QString& choice : choices) {
        seam.onDialog([=](QDialog& dialog) {
            Control<QPlainTextEdit>(dialog, "tbxData")->setPlainText(choice);
            Click(dialog, "cmdDone");
            return dialog.result();
        });
    }
}

// The step editor: the variable of a new step and its prompt.
void step(ScriptedInteraction& seam, const QString& variable, const QString& message) {
    seam.onDialog([=](QDialog& dialog) {
        Choose(dialog, "lbxVariables", variable);
        Control<QPlainTextEdit>(dialog, "tbxMessage")->setPlainText(message);
        Click(dialog, "cmdDone");
        return dialog.result();
    });
}

void chooseAutoSave(ScriptedInteraction& seam, const QString& variable) {
    seam.onDialog([=](QDialog& dialog) {
        Choose(dialog, "cbxASD", variable);
        Click(dialog, "cmdDone");
        return dialog.result();
    });
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void formMadeInTheWindowGeneratesTheLetter();
};

void TestEndToEnd::formMadeInTheWindowGeneratesTheLetter() {
    TestDir dir;
    dir.copyFromApp(QStringLiteral("new.mdb"));
    dir.copyFromApp(QStringLiteral("new.rtf"));
    // The word processor: any existing program; the seam only records that it was started.
    QFile settings(TestDir::appDir() + QStringLiteral("settings.txt"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QByteArray records = settings.readAll();
    QVERIFY(records.contains("\"/usr/bin/xdg-open\""));
    dir.write(QStringLiteral("settings.txt"),
              records.replace("\"/usr/bin/xdg-open\"", "\"/bin/sh\""));
    ScriptedInteraction seam;
    TabForm form(dir.path());
    QVERIFY(form.startUp());
    form.show();
    form.findChild<QAction*>(QStringLiteral("mnuNew"))->trigger();
    auto* tabs = Control<QTabWidget>(form, "SSTab");

    // Declarations: a memo, a list with default choices, a date.
    declare(seam, QStringLiteral("Client"), QStringLiteral("Memo Insert"));
    QVERIFY(Click(form, "cmdDecAdd"));
    declare(seam, QStringLiteral("Subject"), QStringLiteral("List"), {"Offer", "Invoice"});
    QVERIFY(Click(form, "cmdDecAdd"));
    declare(seam, QStringLiteral("When"), QStringLiteral("Date"));
    QVERIFY(Click(form, "cmdDecAdd"));
    QCOMPARE(Lines(form, "lbxDecVariables"), (QStringList{"Client", "Subject", "When"}));

    // Field Order: three steps, the date moved to the top.
    tabs->setCurrentIndex(1);
    step(seam, QStringLiteral("Client"), QStringLiteral("Who is it for?"));
    QVERIFY(Click(form, "cmdFOAdd"));
    step(seam, QStringLiteral("Subject"), QStringLiteral("What about?"));
    QVERIFY(Click(form, "cmdFOAdd"));
    step(seam, QStringLiteral("When"), QStringLiteral("Which day?"));
    QVERIFY(Click(form, "cmdFOAdd"));
    QVERIFY(Click(form, "imgUp"));
    QVERIFY(Click(form, "imgUp"));
    QCOMPARE(Lines(form, "lbxFOFormOrder"), (QStringList{"When", "Client", "Subject"}));

    // Template: a new file from new.rtf, written in the word processor, then checked.
    tabs->setCurrentIndex(2);
    const QString letter = dir.filePath(QStringLiteral("letter.rtf"));
    seam.chooseFileName(letter);
    seam.answer(MessageResult::Yes);
    QVERIFY(Click(form, "cmdSelectFile"));
    QCOMPARE(dir.read(QStringLiteral("letter.rtf")), dir.read(QStringLiteral("new.rtf")));
    seam.clearRecords();
    QVERIFY(Click(form, "cmdEditFile"));
    QCOMPARE(seam.startedPrograms.size(), 1);
    QVERIFY(seam.startedPrograms.constFirst().arguments.contains(letter));
    dir.write(QStringLiteral("letter.rtf"),
              "{\\rtf1 Dear [<Client>],\\par [Re: <Subject>.]\\par [Dated <When>.]}");
    QVERIFY(Click(form, "cmdCheck"));
    QCOMPARE(seam.boxTexts(), QStringList{"Look's good."});

    // AutoSave Settings: the client and the subject name the answer file.
    tabs->setCurrentIndex(3);
    chooseAutoSave(seam, QStringLiteral("Client"));
    QVERIFY(Click(form, "cmdASAdd"));
    chooseAutoSave(seam, QStringLiteral("Subject"));
    QVERIFY(Click(form, "cmdASAdd"));

    const QString saved = dir.filePath(QStringLiteral("made.tdf"));
    seam.chooseFileName(saved);
    form.findChild<QAction*>(QStringLiteral("mnuSaveAs"))->trigger();
    QCOMPARE(form.windowTitle(), "Scrivana Editor - " + saved);
    QVERIFY2(seam.unexpected.isEmpty(), qPrintable(seam.unexpected.join(u'\n')));
    QCOMPARE(DeclaredField(saved, "Subject", tdf::DefaultChoicesField),
             QStringLiteral("Offer\r\nInvoice"));
    QCOMPARE(Rows(saved, tdf::AutoSaveTable), QStringList{"/current/|Client\r\nSubject"});
    QCOMPARE(
        Rows(saved, tdf::FormOrderTable),
        (QStringList{"0|When|Which day?", "1|Client|Who is it for?", "2|Subject|What about?"}));

    // The fill-in program generates the letter from the saved form.
    QProcess run;
    const QString output = dir.filePath(QStringLiteral("out.rtf"));
    run.start(TestDir::appDir() + "scvfill",
              {"--generate", saved, "--set", "Client=Ann Smith", "--set", "Subject=Offer", "--set",
               "When=January 5, 1997", "--output", output});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(
        dir.read(QStringLiteral("out.rtf")),
        QByteArray("{\\rtf1 Dear Ann Smith,\\par Re: Offer.\\par Dated January 5, 1997.}\r\n"));

    // The fill-in program's auto-save proposes the answer file the names set here make.
    FillHarness fill;
    fill.core->State.TDFFilename = saved;
    fill.core->LoadTDF();
    fill.setValue(QStringLiteral("Client"), QStringLiteral("Ann Smith"));
    fill.setValue(QStringLiteral("Subject"), QStringLiteral("Offer"));
    fill.ui.cancelFileDialog();
    fill.core->AutoSaveCode();
    QCOMPARE(fill.ui.fileDialogs.size(), 1);
    QCOMPARE(QDir::cleanPath(fill.ui.fileDialogs.first().request.fileName),
             QDir::current().filePath(QStringLiteral("Ann Smith/Offer.ans")));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_designergui_endtoend.moc"
