// File > "&Try This Form": the form's letter merged with its default values, in the preview
// window, with the real LibreOffice; and the merge behind it without one.
#include "DesignerTestSupport.h"
#include "FileSizeLimit.h"
#include "GuiEditor.h"
#include "designer/core/FormTrial.h"
#include "designer/gui/TabForm.h"
#include "shared/office/LetterPreview.h"
#include "shared/settings/Settings.h"
#include "shared/widgets/PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStandardPaths>

using namespace scv;
using namespace scv::designer;

namespace {

// The one date both tests pass as today, so each merged date is known: 15 January 2027 becomes
// "January 15, 2027" with no language and "15. Januar 2027" for "de".
const QDate Today(2027, 1, 15);

// Scans the top-level widgets for a visible one named "PreviewForm", so a hidden one does not
// count. Returns null when none is shown, and also when the match is not a PreviewWindow.
PreviewWindow* shownPreview() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("PreviewForm") && top->isVisible())
            return qobject_cast<PreviewWindow*>(top);
    }
    return nullptr;
}

} // namespace

class TestDesignerTrial : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultValues_data();
    void defaultValues();
    void tryTheSampleForm();

private:
    // Temporary cache directory: initTestCase points XDG_CACHE_HOME at it and defaultValues hands
    // its path to FormTrial::Letter, so the tests write only into a directory that goes away with
    // the test object.
    QTemporaryDir m_cache;
};

// QTest runs this before the tests, so each of them already sees XDG_CACHE_HOME set to the
// temporary directory; an invalid directory fails here rather than in a later test.
void TestDesignerTrial::initTestCase() {
    QVERIFY(m_cache.isValid());
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
}

// One row without a language and one with "de"; the date column is Today as the merged letter must
// show it in that language.
void TestDesignerTrial::defaultValues_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("date");
    QTest::newRow("none") << QString() << QStringLiteral("January 15, 2027");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("15. Januar 2027");
}

void TestDesignerTrial::defaultValues() {
    QFETCH(QString, language);
    QFETCH(QString, date);
    TestDir dir;
    // Declared as Title and Until while the letter writes TITLE and until, so the merge has to
    // match names without regard to case.
    Variable title(QStringLiteral("Title"), QStringLiteral("List"));
    title.defaultValue = QStringLiteral("Dr.");
    Variable until(QStringLiteral("Until"), QStringLiteral("Date"));
    // A Date's default text is not used: the expected letter shows Today in the row's language
    // instead.
    until.defaultValue = QStringLiteral("ignored for a date");
    MakeForm(dir.filePath("form.tdf"), {title, Variable(QStringLiteral("Empty")), until}, {},
             QStringLiteral("letter.rtf"));
    // A bracketed section stays only when its variable has a value: "[<TITLE> ]" keeps its space
    // after "Dr.", "[<Empty> and ]" vanishes because Empty has no default, and /name/ takes the
    // settings' Name.
    dir.write("letter.rtf", "{\\rtf1 [<TITLE> ][<Empty> and ]until [<until>], /name/}");
    TemplateDefinitionFile form;
    form.open(dir.filePath("form.tdf"));
    const QHash<QString, QString> values =
        FormTrial::DefaultValues(form.database(), Today, language);
    // One entry for each of the three declared variables, the one without a default included.
    QCOMPARE(values.size(), 3);
    UserSettings settings;
    settings.Name = QStringLiteral("Ann Smith");
    const QByteArray letter = FormTrial::Letter(dir.filePath("letter.rtf"), values, settings, Today,
                                                language, m_cache.path());
    // As the fill-in program writes a letter before any answer: names without case, empty
    // sections dropped, the line end after the letter.
    QCOMPARE(QString::fromLatin1(letter),
             QStringLiteral("{\\rtf1 Dr. until %1, Ann Smith}\r\n").arg(date));
}

void TestDesignerTrial::tryTheSampleForm() {
    // The test needs soffice on the PATH and is skipped, not failed, without it.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    TestDir dir;
    // The sample form with its letter, the blank form files and the office bridge script, copied
    // from the application into the test directory.
    for (const char* name : {"new.mdb", "new.rtf", "sample.tdf", "sample.rtf", "office-bridge.py"})
        dir.copyFromApp(QLatin1String(name));
    UserSettings settings;
    settings.Name = QStringLiteral("Ann Smith");
    settings.Salutation = QStringLiteral("Yours sincerely,\r\n/name/");
    WriteSettings(dir.filePath("settings.txt"), settings);
    ScriptedInteraction seam;
    auto form = std::make_unique<TabForm>(dir.path());
    QVERIFY(form->startUp());
    // Fixes the designer's today, so the letter carries "January 15, 2027", which the text check
    // below looks for.
    form->designer().Today = [] { return Today; };
    form->show();
    // The file name is queued before Open is triggered; the seam hands it to the file dialog that
    // Open shows.
    seam.chooseFileName(dir.filePath("sample.tdf"));
    form->findChild<QAction*>("mnuOpen")->trigger();
    // Forgets what opening the form recorded, so the later empty-boxes check covers the trial
    // alone.
    seam.clearRecords();

    auto* item = form->findChild<QAction*>("mnuTryForm");
    QCOMPARE(item->text(), QStringLiteral("&Try This Form"));
    item->trigger();
    PreviewWindow* preview = shownPreview();
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Try This Form - Scrivana Editor"));
    // The window is shown before the work ends; the wait below polls busy() for up to 180000 ms,
    // three minutes, to let LibreOffice finish.
    QCOMPARE(preview->statusText(), QStringLiteral("Making the preview..."));
    QVERIFY(QTest::qWaitFor([&] { return !form->designer().Trial().busy(); }, 180000));
    // On failure the status text is printed, as it carries the reason the preview was not made.
    QVERIFY2(preview->document()->pageCount() > 0, qPrintable(preview->statusText()));
    QString text;
    for (int page = 0; page < preview->document()->pageCount(); ++page)
        text += preview->document()->getAllText(page).text();
    for (const char* expected :
         {"Dear Ms.", "Re: Your enquiry", "January 15, 2027", "Ann Smith", "Delivery within five"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // Nothing of the working copy changed.
    QVERIFY(!form->designer().Changed);
    // No message box appeared during the trial.
    QVERIFY(seam.boxes.isEmpty());

    // A write that fails leaves the last letter whole and says why.
    QFile letter(QFileInfo(form->designer().Trial().pdfPath()).dir().filePath("letter.rtf"));
    // The merged letter lies in the same directory as the preview PDF; its bytes are kept to
    // compare after the failed refresh.
    QVERIFY(letter.open(QIODevice::ReadOnly));
    const QByteArray old = letter.readAll();
    letter.close();
    {
        // The limit lives only for this block, so only the refresh runs under it; half the last
        // letter's size is too small for the new letter, and the reads after the block are not
        // limited.
        const FileSizeLimit limit(old.size() / 2);
        preview->findChild<QAction*>("actRefresh")->trigger();
    }
    QVERIFY2(preview->statusText().startsWith("The preview could not be made: "),
             qPrintable(preview->statusText()));
    // The failed run still ends: busy() is false again, and the earlier letter.rtf is byte for
    // byte as it was.
    QVERIFY(!form->designer().Trial().busy());
    QVERIFY(letter.open(QIODevice::ReadOnly));
    QCOMPARE(letter.readAll(), old);
}

QTEST_MAIN(TestDesignerTrial)
#include "tst_designergui_trial.moc"
