// The letters' language: the date keyword and date answers in the form's language, the date
// frame's month names, scvfill --generate --set reading dates as the frame shows them, the
// letter read back by LibreOffice; a form without a language as before.
#include "FillTestSupport.h"
#include "shared/tdf/TemplateDefinitionFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace scv;

class TestCoreLanguage : public QObject {
    Q_OBJECT

private slots:
    void letterDates_data();
    void letterDates();
    void dateFrameMonthNames_data();
    void dateFrameMonthNames();
    void generateSetReadsTheFramesForm_data();
    void generateSetReadsTheFramesForm();
    void letterReadBackByLibreOffice();
    void unknownLanguageRefused();
};

namespace {

const QDate Fixed(2026, 12, 14);

// A form of a date answer When and a memo Note, whose template writes the date keyword, When
// and Note between bars.
FormContent datesForm(const QString& language) {
    FormContent content;
    content.variables = {{"When", tdf::KindDate, "", ""}, {"Note", tdf::KindMemoInsert, "", ""}};
    content.steps = {{"When", "When?"}, {"Note", "Note?"}};
    content.language = language;
    return content;
}

const QByteArray DatesTemplate = "{\\rtf1 /current date/|[<When>]|[<Note>]}";

// A harness whose today is the fixed date, loaded with the dates form.
void loadDatesForm(FillHarness& h, const QString& language) {
    h.dir.write(QStringLiteral("letter.rtf"), DatesTemplate);
    h.core->State.Today = [] { return Fixed; };
    h.load(datesForm(language));
}

} // namespace

void TestCoreLanguage::letterDates_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("date");
    QTest::newRow("no language") << ""
                                 << "December 14, 2026";
    QTest::newRow("de") << "de"
                        << "14. Dezember 2026";
    QTest::newRow("fr") << "fr" << QStringLiteral("14 d\u00e9cembre 2026");
    QTest::newRow("en-GB") << "en-GB"
                           << "14 December 2026";
    QTest::newRow("fr-CH") << "fr-CH" << QStringLiteral("14 d\u00e9cembre 2026");
}

// The keyword and the date answer in the language; a memo holding a date's text is no date
// answer and goes in as typed. The answer is stored as before, in the long date form.
void TestCoreLanguage::letterDates() {
    QFETCH(QString, language);
    QFETCH(QString, date);
    FillHarness h;
    loadDatesForm(h, language);
    QCOMPARE(h.core->State.LetterLanguage, language);
    QCOMPARE(h.value("When"), QStringLiteral("December 14, 2026"));
    h.setValue("Note", "December 14, 2026");
    const QString out = h.dir.filePath(QStringLiteral("out.rtf"));
    h.core->Fn.MergeAndWrite(out);
    QCOMPARE(h.core->State.LetterText,
             QStringLiteral("{\\rtf1 %1|%1|December 14, 2026}").arg(date));
    QCOMPARE(h.value("When"), QStringLiteral("December 14, 2026"));
    // Windows-1252 bytes, as the template's.
    QVERIFY(h.dir.read(QStringLiteral("out.rtf")).contains(date.toLatin1()));
    QCOMPARE(h.ui.boxTexts(), QStringList());
}

void TestCoreLanguage::dateFrameMonthNames_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("january");
    QTest::addColumn<QString>("december");
    QTest::newRow("no language") << ""
                                 << "January"
                                 << "December";
    QTest::newRow("de") << "de"
                        << "Januar"
                        << "Dezember";
    QTest::newRow("fr") << "fr"
                        << "janvier" << QStringLiteral("d\u00e9cembre");
}

// The frame's month list in the language; choosing a month stores the long date form.
void TestCoreLanguage::dateFrameMonthNames() {
    QFETCH(QString, language);
    QFETCH(QString, january);
    QFETCH(QString, december);
    FillHarness h;
    loadDatesForm(h, language);
    h.core->cbxJumplist_Click(0);
    QCOMPARE(h.view.months.size(), 12);
    QCOMPARE(h.view.months.first(), january);
    QCOMPARE(h.view.months.last(), december);
    QCOMPARE(h.view.month, 11);
    h.core->Date.lbxMonth_Click(0);
    QCOMPARE(h.value("When"), QStringLiteral("January 14, 2026"));
}

void TestCoreLanguage::generateSetReadsTheFramesForm_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    const QString dezember = QStringLiteral("14. Dezember 2026");
    const QString decembre = QStringLiteral("14 d\u00e9cembre 2026");
    QTest::newRow("de, as the frame shows it") << "de" << dezember << dezember;
    QTest::newRow("de, blanks around") << "de"
                                       << "  14.  Dezember 2026 " << dezember;
    QTest::newRow("fr, as the frame shows it") << "fr" << decembre << decembre;
    QTest::newRow("de, the long date form") << "de"
                                            << "December 14, 2026" << dezember;
    QTest::newRow("de, ISO") << "de"
                             << "2026-12-14" << dezember;
    QTest::newRow("de, no date") << "de"
                                 << "next week"
                                 << "next week";
    QTest::newRow("no language") << ""
                                 << "December 14, 2026"
                                 << "December 14, 2026";
    QTest::newRow("no language, German text as typed") << "" << dezember << dezember;
}

// The real program: no window, the date typed as --set NAME=VALUE.
void TestCoreLanguage::generateSetReadsTheFramesForm() {
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    TestDir dir;
    dir.write(QStringLiteral("letter.rtf"), "{\\rtf1 [<When>]}");
    const QString form = makeForm(dir, QStringLiteral("form.tdf"), datesForm(language));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    run.setProcessEnvironment(environment);
    run.start(TestDir::appDir() + QStringLiteral("scvfill"),
              {QStringLiteral("--generate"), form, QStringLiteral("--set"),
               QStringLiteral("When=") + typed, QStringLiteral("--output"),
               dir.filePath(QStringLiteral("out.rtf"))});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    QCOMPARE(dir.read(QStringLiteral("out.rtf")),
             QByteArray("{\\rtf1 ") + written.toLatin1() + QByteArray("}\r\n"));
}

// Letters of a German and a French form as LibreOffice reads them: both dates of each in its
// language.
void TestCoreLanguage::letterReadBackByLibreOffice() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed (no soffice on the PATH); scripts/deps installs "
              "libreoffice-writer-nogui");
    TestDir out;
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("de"), QStringLiteral("14. Dezember 2026")},
        {QStringLiteral("fr"), QStringLiteral("14 d\u00e9cembre 2026")}};
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") +
                              out.filePath(QStringLiteral("profile")),
                          QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"),
                          QStringLiteral("txt:Text (encoded):UTF8"),
                          QStringLiteral("--outdir"),
                          out.path()};
    for (const auto& [language, date] : cases) {
        FillHarness h;
        loadDatesForm(h, language);
        h.setValue("Note", "-");
        const QString letter = out.filePath(language + QStringLiteral(".rtf"));
        h.core->Fn.MergeAndWrite(letter);
        arguments << letter;
    }
    QProcess office;
    office.start(QStringLiteral("soffice"), arguments);
    QVERIFY(office.waitForFinished(240000));
    QCOMPARE(office.exitCode(), 0);
    for (const auto& [language, date] : cases) {
        // Without a byte-order mark LibreOffice may put first.
        const QString text = QString::fromUtf8(out.read(language + QStringLiteral(".txt")))
                                 .remove(QChar(0xfeff))
                                 .simplified();
        QCOMPARE(text, date + u'|' + date + QStringLiteral("|-"));
    }
}

// A tag the locale data does not know is refused when the form is loaded, naming it: no
// letter in English dates that the form did not ask for.
void TestCoreLanguage::unknownLanguageRefused() {
    TestDir dir;
    dir.write(QStringLiteral("letter.rtf"), DatesTemplate);
    const QString form = makeForm(dir, QStringLiteral("form.tdf"), datesForm(QStringLiteral("de")));
    {
        Database db;
        db.open(form);
        auto letter = db.openTable(tdf::LetterTable);
        letter->moveFirst();
        letter->edit();
        letter->setField(tdf::LanguageField, QStringLiteral("zz"));
        letter->update();
    }
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    run.setProcessEnvironment(environment);
    run.start(TestDir::appDir() + QStringLiteral("scvfill"),
              {QStringLiteral("--generate"), form, QStringLiteral("--output"),
               dir.filePath(QStringLiteral("out.rtf"))});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 1);
    const QString said = QString::fromUtf8(run.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("Error starting up: The template definition file '") +
                           form + QStringLiteral("' names the letter language 'zz'")),
             qPrintable(said));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.rtf"))));
}

QTEST_GUILESS_MAIN(TestCoreLanguage)
#include "tst_core_language.moc"
