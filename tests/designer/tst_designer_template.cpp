// The Template tab: the File Source box, selecting or creating the template from new.rtf,
// and starting the word processor.
#include "DesignerTestSupport.h"
#include "shared/seam/FileDialogFilter.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/LetterLanguage.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/tdf/TemplateDefinitionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace scv;
using namespace scv::designer;

class TestTemplate : public QObject {
    Q_OBJECT

private slots:
    void typingWritesTheFieldAndMarksChanged();
    void selectFile_data();
    void selectFile();
    void editFile_data();
    void editFile();
    void newFormNamesNoTemplate_data();
    void newFormNamesNoTemplate();
    void checkWithoutFile();
    void storedRelativeToTheForm_data();
    void storedRelativeToTheForm();
    void letterLanguage_data();
    void letterLanguage();
    void unknownLanguageOpensToBeChosenAnew();
};

namespace {

// This tells a form with no Letter table apart from one whose table holds an empty value. The
// read-only access leaves the file as it is.
bool hasLetterTable(const QString& path) {
    Database db;
    db.open(path, Database::Access::ReadOnly);
    return db.tableNames().contains(tdf::LetterTable);
}

} // namespace

void TestTemplate::typingWritesTheFieldAndMarksChanged() {
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    QVERIFY(!d.Changed);
    // The typed path goes straight into the Templates table of the working copy, with no save
    // needed.
    d.TemplateTab.tbxFileSource_Change(QStringLiteral("letters/offer.rtf"));
    QVERIFY(d.Changed);
    QCOMPARE(Rows(editor.dir.filePath("temp.mdb"), tdf::TemplatesTable),
             QStringList{"letters/offer.rtf"});
    // Because the document is marked changed, queryClose asks about it, and answering Cancel makes
    // it return false.
    editor.seam.answer(MessageResult::Cancel);
    QVERIFY(!d.queryClose());
}

// answer -1 means no question is expected. The dialog does not demand an existing file, so a new
// name leads to the create question. Yes copies new.rtf to the chosen path, while No or a
// cancelled dialog leaves no file and no change.
void TestTemplate::selectFile_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("answer"); // to "This file does not exist.  Create it?"
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("createdFromNewRtf");
    QTest::newRow("existing file") << true << false << -1 << true << false;
    QTest::newRow("new file, Yes") << false << false << int(MessageResult::Yes) << true << true;
    QTest::newRow("new file, No") << false << false << int(MessageResult::No) << false << false;
    QTest::newRow("cancelled") << false << true << -1 << false << false;
}

void TestTemplate::selectFile() {
    QFETCH(bool, exists);
    QFETCH(bool, cancel);
    QFETCH(int, answer);
    QFETCH(bool, taken);
    QFETCH(bool, createdFromNewRtf);
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    const QString path = editor.dir.filePath(QStringLiteral("offer.rtf"));
    if (exists)
        editor.dir.write(QStringLiteral("offer.rtf"), "{\\rtf1 mine}");
    if (cancel)
        editor.seam.cancelFileDialog();
    else
        editor.seam.chooseFileName(path);
    if (answer >= 0)
        editor.seam.answer(MessageResult(answer));
    d.TemplateTab.cmdSelectFile_Click();

    // The first file dialog is the only one this test inspects.
    const ScriptedInteraction::FileDialog dialog = editor.seam.fileDialogs.at(0);
    QCOMPARE(dialog.request.title, QStringLiteral("Open"));
    QCOMPARE(dialog.request.filter,
             QStringLiteral("All Files (*.*)|*.*|RTF Files (*.RTF)|*.rtf|Word and OpenDocument "
                            "Files (*.DOCX;*.ODT)|*.docx;*.odt|All Templates "
                            "(*.RTF;*.DOCX;*.ODT)|*.rtf;*.docx;*.odt"));
    // QtNameFilters turns the label|pattern pairs into Qt name filters, listing each extension in
    // lower and upper case. mid(2) skips the first two filters.
    QCOMPARE(QtNameFilters(dialog.request.filter).mid(2),
             (QStringList{"Word and OpenDocument Files (*.docx *.DOCX *.odt *.ODT)",
                          "All Templates (*.rtf *.RTF *.docx *.DOCX *.odt *.ODT)"}));
    QCOMPARE(dialog.request.filterIndex, 2);
    QVERIFY(!(dialog.request.flags & FileDialogFlag::FileMustExist));
    if (answer >= 0) {
        QCOMPARE(editor.seam.boxTexts(), QStringList{"This file does not exist.  Create it?"});
        QCOMPARE(editor.seam.boxes.at(0).buttons, MessageButtons::YesNo);
        QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Question);
    } else {
        QVERIFY(editor.seam.boxes.isEmpty());
    }
    // The form has not been saved and so has no folder, so the chosen path is kept absolute.
    QCOMPARE(d.TemplateTab.tbxFileSource, taken ? path : QString());
    QCOMPARE(d.Changed, taken);
    if (createdFromNewRtf)
        QCOMPARE(editor.dir.read(QStringLiteral("offer.rtf")),
                 editor.dir.read(QStringLiteral("new.rtf")));
    else if (!exists)
        QVERIFY(!QFile::exists(path));
}

// "<real>" is replaced by the wordproc script written into the fixture folder. A missing path and
// an empty one give the same error text.
void TestTemplate::editFile_data() {
    QTest::addColumn<QString>("editor"); // "<real>" an existing file
    QTest::addColumn<bool>("templateExists");
    QTest::addColumn<QString>("message");
    QTest::newRow("starts the word processor") << "<real>" << true << "";
    QTest::newRow("no template") << "<real>" << false << "Select a file first!";
    QTest::newRow("missing editor")
        << "/no/such/editor" << true << "Error editing file: Invalid editor filename.: -2147221494";
    QTest::newRow("empty editor") << "" << true
                                  << "Error editing file: Invalid editor filename.: -2147221494";
}

void TestTemplate::editFile() {
    QFETCH(QString, editor);
    QFETCH(bool, templateExists);
    QFETCH(QString, message);
    EditorFixture fixture;
    fixture.start();
    Designer& d = *fixture.designer;
    fixture.dir.write(QStringLiteral("wordproc"), "#!/bin/sh\n");
    // The start is read back from seam.startedPrograms, so the checks rely on the recorded program
    // and arguments.
    d.EditorFilename =
        editor == QStringLiteral("<real>") ? fixture.dir.filePath("wordproc") : editor;
    if (templateExists)
        fixture.dir.write(QStringLiteral("letter.rtf"), "{\\rtf1}");
    // The template is named relatively. The argument checked below is its full path in the fixture
    // folder, so Edit File hands the editor a resolved path.
    d.TemplateTab.tbxFileSource_Change(QStringLiteral("letter.rtf"));
    d.TemplateTab.cmdEditFile_Click();
    QCOMPARE(fixture.seam.boxTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty()) {
        QCOMPARE(fixture.seam.startedPrograms.size(), 1);
        QCOMPARE(fixture.seam.startedPrograms.at(0).program, d.EditorFilename);
        QCOMPARE(fixture.seam.startedPrograms.at(0).arguments,
                 QStringList{fixture.dir.filePath("letter.rtf")});
    } else {
        QVERIFY(fixture.seam.startedPrograms.isEmpty());
    }
}

void TestTemplate::newFormNamesNoTemplate_data() {
    QTest::addColumn<bool>("afterOpen"); // File > New after a form with a template was open
    QTest::newRow("at start-up") << false;
    QTest::newRow("File > New after a form") << true;
}

void TestTemplate::newFormNamesNoTemplate() {
    QFETCH(bool, afterOpen);
    EditorFixture fixture;
    fixture.start();
    Designer& d = *fixture.designer;
    fixture.dir.write(QStringLiteral("wordproc"), "#!/bin/sh\n");
    d.EditorFilename = fixture.dir.filePath("wordproc");
    if (afterOpen) {
        fixture.dir.write(QStringLiteral("letter.rtf"), "{\\rtf1}");
        const QString form = fixture.dir.filePath(QStringLiteral("form.tdf"));
        MakeForm(form, {}, {}, QStringLiteral("letter.rtf"));
        fixture.seam.chooseFileName(form);
        d.OpenCode();
        QCOMPARE(d.TemplateTab.tbxFileSource, QStringLiteral("letter.rtf"));
        // NewCode has to clear the letter.rtf that the open form had put in the box.
        d.NewCode();
    }
    // The blank every form starts from is nobody's template: Edit File and the check ask for
    // a file first, and the shared new.rtf is never opened.
    QCOMPARE(d.TemplateTab.tbxFileSource, QString());
    // The Templates table has one row holding an empty name, not zero rows.
    QCOMPARE(Rows(fixture.dir.filePath("temp.mdb"), tdf::TemplatesTable), QStringList{QString()});
    QVERIFY(!d.Changed);
    d.TemplateTab.cmdEditFile_Click();
    d.TemplateTab.cmdCheck_Click();
    QCOMPARE(fixture.seam.boxTexts(),
             (QStringList{"Select a file first!", "Select a file first."}));
    QVERIFY(fixture.seam.startedPrograms.isEmpty());
}

// A named file that does not exist gets the same refusal as no name, as an information box titled
// with the application name.
void TestTemplate::checkWithoutFile() {
    EditorFixture editor;
    editor.start();
    editor.designer->TemplateTab.tbxFileSource_Change(QStringLiteral("missing.rtf"));
    editor.designer->TemplateTab.cmdCheck_Click();
    QCOMPARE(editor.seam.boxTexts(), QStringList{"Select a file first."});
    QCOMPARE(editor.seam.boxes.at(0).icon, MessageIcon::Information);
    QCOMPARE(editor.seam.boxes.at(0).title, QStringLiteral("Scrivana Editor"));
}

// A template in the form's folder or below it is stored relative to the form, whether it is
// chosen for a saved form or the form is saved beside it later; the folder can then be moved.
// Any other template keeps its absolute path.
void TestTemplate::storedRelativeToTheForm_data() {
    // place is relative to the form's folder. "../offer.rtf" resolves to work/offer.rtf, outside
    // the folder.
    QTest::addColumn<QString>("place"); // of the template, from the form's folder
    QTest::addColumn<bool>("chosenBeforeSaving");
    QTest::addColumn<bool>("relative");
    QTest::newRow("beside, chosen for the saved form") << "offer.rtf" << false << true;
    QTest::newRow("below, chosen for the saved form") << "letters/offer.rtf" << false << true;
    QTest::newRow("outside, chosen for the saved form") << "../offer.rtf" << false << false;
    QTest::newRow("beside, the new form saved there") << "offer.rtf" << true << true;
    QTest::newRow("below, the new form saved there") << "letters/offer.rtf" << true << true;
    QTest::newRow("outside, the new form saved") << "../offer.rtf" << true << false;
}

void TestTemplate::storedRelativeToTheForm() {
    QFETCH(QString, place);
    QFETCH(bool, chosenBeforeSaving);
    QFETCH(bool, relative);
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    const QString folder = editor.dir.filePath(QStringLiteral("work/forms"));
    // Creating forms/letters makes room for both the "beside" and the "below" templates.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/letters")));
    const QString form = folder + QStringLiteral("/offer.tdf");
    // cleanPath removes the "..", so work/forms/../offer.rtf becomes work/offer.rtf.
    const QString templatePath = QDir::cleanPath(folder + QLatin1Char('/') + place);
    QFile file(templatePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 mine}");
    file.close();
    const QString expected = relative ? place : templatePath;

    // A template chosen for the unsaved form is held absolute until SaveAsCode gives the form a
    // folder and stores it relative. A template chosen after saving is made relative at once, as
    // the check below shows.
    if (chosenBeforeSaving) {
        editor.seam.chooseFileName(templatePath);
        d.TemplateTab.cmdSelectFile_Click();
        QCOMPARE(d.TemplateTab.tbxFileSource, templatePath);
        editor.seam.chooseFileName(form);
        QVERIFY(d.SaveAsCode());
    } else {
        editor.seam.chooseFileName(form);
        QVERIFY(d.SaveAsCode());
        editor.seam.chooseFileName(templatePath);
        d.TemplateTab.cmdSelectFile_Click();
        QCOMPARE(d.TemplateTab.tbxFileSource, expected);
        QVERIFY(d.SaveCode());
    }
    QCOMPARE(d.TemplateTab.tbxFileSource, expected);
    QCOMPARE(Rows(form, tdf::TemplatesTable), QStringList{expected});
    // ResolvedPath turns the stored value back into the template's absolute location.
    QCOMPARE(QFileInfo(d.TemplateTab.ResolvedPath()).absoluteFilePath(), templatePath);

    // The folder moved: the form opened there finds its template there.
    if (relative) {
        // Moving the whole work folder keeps the template's place relative to the form, so only
        // relative storage keeps finding it.
        const QString moved = editor.dir.filePath(QStringLiteral("moved"));
        QVERIFY(QDir().rename(editor.dir.filePath(QStringLiteral("work")), moved));
        QVERIFY(d.OpenFile(moved + QStringLiteral("/forms/offer.tdf")));
        QCOMPARE(d.TemplateTab.ResolvedPath(),
                 QDir::cleanPath(moved + QStringLiteral("/forms/") + place));
        // Check(false) returns its box texts instead of showing them, and the moved template
        // passes.
        QCOMPARE(d.TemplateTab.Check(false).boxTexts, QStringList{"Look's good."});
    }
    QVERIFY(editor.seam.unexpected.isEmpty());
}

// An empty list means the language box is never clicked. Choosing "" alone makes no table, but ""
// chosen after "de" leaves the table with an empty value.
void TestTemplate::letterLanguage_data() {
    QTest::addColumn<QStringList>("chosen"); // in the Letter Language list, in turn
    QTest::addColumn<bool>("table");         // the saved form has the table Letter
    QTest::addColumn<QString>("stored");
    QTest::newRow("none chosen") << QStringList{} << false << QString();
    QTest::newRow("none chosen again") << QStringList{""} << false << QString();
    QTest::newRow("de") << QStringList{"de"} << true << "de";
    QTest::newRow("fr-CH") << QStringList{"fr-CH"} << true << "fr-CH";
    QTest::newRow("de, then fr") << QStringList{"de", "fr"} << true << "fr";
    // Once made the table stays; "" in it is no language.
    QTest::newRow("de, then none") << QStringList{"de", ""} << true << "";
}

// Reading a form never makes the table Letter; choosing a language does, and the form keeps it.
void TestTemplate::letterLanguage() {
    QFETCH(QStringList, chosen);
    QFETCH(bool, table);
    QFETCH(QString, stored);
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    const QString form = editor.dir.filePath(QStringLiteral("form.tdf"));
    MakeForm(form, {Variable{QStringLiteral("Name")}}, {}, QStringLiteral("letter.rtf"));
    QVERIFY(d.OpenFile(form));
    QCOMPARE(d.TemplateTab.cboLanguage, QString());
    QVERIFY(!hasLetterTable(editor.dir.filePath(QStringLiteral("temp.mdb"))));
    // This marks the form changed, so even the rows that choose no language have an edit to save.
    d.TemplateTab.tbxFileSource_Change(QStringLiteral("other.rtf"));
    for (const QString& tag : chosen)
        d.TemplateTab.cboLanguage_Click(tag);
    QCOMPARE(d.TemplateTab.cboLanguage, stored);
    QVERIFY(d.SaveCode());
    QCOMPARE(hasLetterTable(form), table);
    if (table)
        QCOMPARE(Rows(form, tdf::LetterTable), QStringList{stored});
    // Reopening restores the chosen value, and reading it does not mark the document changed.
    QVERIFY(d.OpenFile(form));
    QCOMPARE(d.TemplateTab.cboLanguage, stored);
    QVERIFY(!d.Changed);
    QVERIFY(editor.seam.unexpected.isEmpty());
}

// A tag the fill-in program refuses still opens in the editor, where another can be chosen.
void TestTemplate::unknownLanguageOpensToBeChosenAnew() {
    EditorFixture editor;
    editor.start();
    Designer& d = *editor.designer;
    const QString form = editor.dir.filePath(QStringLiteral("form.tdf"));
    MakeForm(form, {Variable{QStringLiteral("Name")}}, {}, QStringLiteral("letter.rtf"));
    {
        TemplateDefinitionFile file;
        file.open(form);
        file.setLetterLanguage(QStringLiteral("zz"));
    }
    QVERIFY(d.OpenFile(form));
    QCOMPARE(d.TemplateTab.cboLanguage, QStringLiteral("zz"));
    // An unknown tag is shown with a caption that says so, rather than being dropped.
    QCOMPARE(LetterLanguage::captionOf(QStringLiteral("zz")),
             QStringLiteral("zz (not a known language)"));
    d.TemplateTab.cboLanguage_Click(QStringLiteral("de"));
    QVERIFY(d.SaveCode());
    QCOMPARE(Rows(form, tdf::LetterTable), QStringList{"de"});
    QVERIFY(editor.seam.unexpected.isEmpty());
    // Neither opening with "zz" nor saving with "de" shows a message box.
    QCOMPARE(editor.seam.boxTexts(), QStringList());
}

QTEST_GUILESS_MAIN(TestTemplate)
#include "tst_designer_template.moc"
