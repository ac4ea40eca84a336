// The real LibreOffice: two letters of the sample form to PDF, DOCX and ODT in one run, their
// text read back with pdftotext (DOCX and ODT through a PDF LibreOffice makes of them), and
// the two in one combined PDF in row order.
#include "BatchTestSupport.h"
#include "FillTestSupport.h"
#include "TestDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

// Each test slot below starts by checking that soffice and pdftotext are on the PATH and skips
// itself when either one is missing. No state is shared between slots: each one makes its own
// TestDir.
class TestCoreLibreOffice : public QObject {
    Q_OBJECT

private slots:
    void twoLettersAsPdf();
    void keptOfficeAndOneRunAgree();
    void twoLettersAsWordAndOpenDocument_data();
    void twoLettersAsWordAndOpenDocument();
    void combinedInRowOrder();
    void wordAndOpenDocumentTemplates_data();
    void wordAndOpenDocumentTemplates();
};

namespace {

// The text of the PDF, or of its page when page > 0.
QString pdfText(const QString& pdf, int page = 0) {
    // With -layout, pdftotext keeps the columns of the page. A positive page gives the same number
    // as both the first and the last page, so page 2 becomes "-f 2 -l 2" and only that page is
    // read.
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    QProcess reader;
    // The output file "-" makes pdftotext write to standard output, which is read below.
    reader.start(QStringLiteral("pdftotext"), arguments + QStringList{pdf, QStringLiteral("-")});
    // A timeout or a nonzero exit gives an empty string. A missing or empty PDF path does too. The
    // caller's contains() check then fails and prints the empty text.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return QString();
    // Runs of blanks from the layout as one.
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

// A document converted to format by LibreOffice on a profile in the test's folder, into
// check/.
QString officeConvert(const TestDir& dir, const QString& document,
                      const QString& format = QStringLiteral("pdf")) {
    // Both the profile and the converted files go under the test's folder. Repeated calls in one
    // test reuse the same check-profile.
    QProcess office;
    // -env:UserInstallation takes a file URL, so the folder check-profile is turned into one. That
    // gives LibreOffice a profile of its own rather than the user's.
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=") +
                      QUrl::fromLocalFile(dir.filePath(QStringLiteral("check-profile"))).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                  QStringLiteral("--outdir"), dir.filePath(QStringLiteral("check")), document});
    // Only a timeout gives an empty path. After a failed conversion the expected path is still
    // returned, and the missing file shows up later as empty pdfText or a failed rename.
    if (!office.waitForFinished(240000))
        return QString();
    // The name LibreOffice gives its output is rebuilt here: the input's base name with the new
    // extension, in check/. For example, out/Smith.docx converted to "pdf" becomes
    // check/Smith.pdf, and source.rtf converted to "odt" becomes check/source.odt.
    return dir.filePath(QStringLiteral("check/") + QFileInfo(document).completeBaseName() +
                        QLatin1Char('.') + format);
}

// Used to read DOCX and ODT letters as text: they go through a PDF first, because pdftotext reads
// only PDF.
QString officeToPdf(const TestDir& dir, const QString& document) {
    return officeConvert(dir, document);
}

// True only when both programs are found on the current PATH.
bool toolsThere() {
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

const char* const ToolsMissing = "LibreOffice or pdftotext is not installed; scripts/deps "
                                 "installs libreoffice-writer-nogui and poppler-utils";

// A header and two rows. Smith's Address is a quoted field with a line break inside it; after
// simplified() it reads "1 High Street Bristol". Jones's Address is empty because of the trailing
// comma.
const QByteArray TwoRows = "Title,LastName,Product,Amount,Address\n"
                           "Dr.,Smith,A4 paper,EUR 120,\"1 High Street\nBristol\"\n"
                           "Mr.,Jones,Fountain pens,EUR 45,\n";

// scvfill --batch of the sample form over the rows, with the options, LibreOffice found on path
// when given, and without Python's UNO binding unless bridge; the output or "".
QString batch(const TestDir& dir, const QStringList& options, const QByteArray& rows = TwoRows,
              const QString& path = QString(), bool bridge = true) {
    // tmp/ must exist because TMPDIR points at it below. twoLettersAsPdf later expects it to be
    // empty again.
    QDir(dir.path()).mkdir(QStringLiteral("tmp"));
    // Each call rewrites rows.csv, so a later call with other rows replaces the earlier ones.
    dir.write(QStringLiteral("rows.csv"), rows);
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!path.isEmpty())
        environment.insert(QStringLiteral("PATH"), path);
    // When bridge is false, PYTHONPATH is set to the folder MakeNoUnoPythonPath prepares, so the
    // run goes without Python's UNO binding.
    if (!bridge)
        environment.insert(QStringLiteral("PYTHONPATH"), MakeNoUnoPythonPath(dir));
    // With DISPLAY removed, the run has no display to connect to.
    environment.remove(QStringLiteral("DISPLAY"));
    // TMPDIR and XDG_CACHE_HOME point inside the test's folder. This is why the tests can check
    // that tmp/ ends up empty and that the kept profile lies under
    // cache/scrivana/libreoffice-profile.
    environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    run.setProcessEnvironment(environment);
    // "--name <LastName>" names each letter after its LastName cell, so the rows give out/Smith.*
    // and out/Jones.*. The caller's options are appended after the fixed arguments.
    run.start(TestDir::appDir() + QStringLiteral("scvfill"),
              QStringList{QStringLiteral("--batch"),
                          TestDir::appDir() + QStringLiteral("sample.tdf"),
                          QStringLiteral("--data"), dir.filePath(QStringLiteral("rows.csv")),
                          QStringLiteral("--output-dir"), dir.filePath(QStringLiteral("out")),
                          QStringLiteral("--name"), QStringLiteral("<LastName>")} +
                  options);
    // A run that times out gives an empty string, which fails every contains() check of the
    // caller.
    if (!run.waitForFinished(240000))
        return QString();
    // The summary lines and the row errors that the tests look for are read from standard error.
    const QString output = QString::fromUtf8(run.readAllStandardError());
    // The "failed: " prefix only marks a nonzero exit in the printed text. The callers check with
    // contains(), so the summary line still matches after the prefix.
    return run.exitCode() == 0 ? output : QStringLiteral("failed: ") + output;
}

} // namespace

// Two letters are converted to PDF in one run. Their text is read back, and a second run on the
// same cache has to convert again.
void TestCoreLibreOffice::twoLettersAsPdf() {
    if (!toolsThere())
        QSKIP(ToolsMissing);
    TestDir dir;
    const QString output = batch(dir, {QStringLiteral("--pdf")});
    QVERIFY2(output.contains(QStringLiteral("2 of 2 letters written, 2 of them as PDF.")),
             qPrintable(output));

    const QString smith = pdfText(dir.filePath(QStringLiteral("out/Smith.pdf")));
    QVERIFY2(smith.contains(QStringLiteral("Dear Dr. Smith,")), qPrintable(smith));
    // The line break inside the quoted Address arrives as a single space, because pdfText
    // collapses whitespace.
    QVERIFY2(smith.contains(QStringLiteral("1 High Street Bristol")), qPrintable(smith));
    QVERIFY2(smith.contains(QStringLiteral("enquiry about A4 paper")), qPrintable(smith));
    QVERIFY2(smith.contains(QStringLiteral("total price of EUR 120")), qPrintable(smith));
    const QString jones = pdfText(dir.filePath(QStringLiteral("out/Jones.pdf")));
    QVERIFY2(jones.contains(QStringLiteral("Dear Mr. Jones,")), qPrintable(jones));
    QVERIFY2(jones.contains(QStringLiteral("enquiry about Fountain pens")), qPrintable(jones));
    // Jones's letter must hold nothing from the first row.
    QVERIFY(!jones.contains(QStringLiteral("Smith")));
    // LibreOffice's copies went with the run; its profile is kept, and the next run on it
    // converts as well.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("tmp")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    // The profile LibreOffice used stays in the cache folder, ready for the next run.
    QVERIFY(
        QFileInfo(dir.filePath(QStringLiteral("cache/scrivana/libreoffice-profile/user"))).isDir());
    // Jones.pdf is deleted so that the second run has to write it again. Reading "Dear Mr. Jones,"
    // from the new file shows that the conversion on the kept profile worked.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("out/Jones.pdf"))));
    const QString again = batch(dir, {QStringLiteral("--pdf")});
    QVERIFY2(again.contains(QStringLiteral("2 of 2 letters written, 2 of them as PDF.")),
             qPrintable(again));
    QVERIFY(pdfText(dir.filePath(QStringLiteral("out/Jones.pdf")))
                .contains(QStringLiteral("Dear Mr. Jones,")));
}

// The letters of a run through the kept LibreOffice (the bridge) and of a run without Python's
// UNO binding (one LibreOffice run for all) read the same; a letter failing in the middle is
// told and the ones after it made.
void TestCoreLibreOffice::keptOfficeAndOneRunAgree() {
    if (!toolsThere())
        QSKIP(ToolsMissing);
    TestDir dir;
    // LibreOffice behind a stand-in that notes how it was started.
    QDir(dir.path()).mkdir(QStringLiteral("logged"));
    dir.write(QStringLiteral("logged/soffice"),
              "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/starts\"\n"
              "exec " +
                  QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("soffice"))) +
                  " \"$@\"\n");
    QFile(dir.filePath(QStringLiteral("logged/soffice")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = dir.filePath(QStringLiteral("logged")) + QStringLiteral(":/usr/bin:/bin");
    // A third row, Brown, is added so that one letter comes after the failing one.
    const QByteArray rows = TwoRows + "Ms.,Brown,Envelopes,EUR 9,\n";
    const QStringList names{QStringLiteral("Smith"), QStringLiteral("Jones"),
                            QStringLiteral("Brown")};

    // A directory named Jones.pdf is created where row 2's PDF would go. Writing that PDF fails,
    // while rows 1 and 3 still go through.
    QDir(dir.path()).mkpath(QStringLiteral("out/Jones.pdf"));
    const QString kept = batch(dir, {QStringLiteral("--pdf")}, rows, path, true);
    // The failure is reported with its row number and the path that could not be written.
    QVERIFY2(kept.contains(QStringLiteral("Row 2: Error creating generated letter: Cannot write ") +
                           dir.filePath(QStringLiteral("out/Jones.pdf"))),
             qPrintable(kept));
    // Three letters count as written, but only two of them as PDF: Jones's conversion failed.
    QVERIFY2(kept.contains(QStringLiteral("3 of 3 letters written, 2 of them as PDF.")),
             qPrintable(kept));
    const QString keptStarts = QString::fromUtf8(dir.read(QStringLiteral("logged/starts")));
    // One line in starts means one LibreOffice start served all three letters.
    QCOMPARE(keptStarts.count(QLatin1Char('\n')), 1);
    // On the bridge route LibreOffice is started with --accept=pipe and never with --convert-to,
    // so every letter goes through that one running instance.
    QVERIFY2(keptStarts.contains(QStringLiteral("--accept=pipe")) &&
                 !keptStarts.contains(QStringLiteral("--convert-to")),
             qPrintable(keptStarts));
    // keptTexts follows the order of names. Jones's entry reads the directory, so pdftotext fails
    // and the entry is empty, as checked at the end.
    QStringList keptTexts;
    for (const QString& name : names)
        keptTexts << pdfText(dir.filePath(QStringLiteral("out/") + name + QStringLiteral(".pdf")));

    // Removing starts makes the next count belong to the second run alone. Removing out/, together
    // with the Jones.pdf directory, lets all three letters be written this time.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("logged/starts"))));
    QVERIFY(QDir(dir.filePath(QStringLiteral("out"))).removeRecursively());
    const QString once = batch(dir, {QStringLiteral("--pdf")}, rows, path, false);
    QVERIFY2(once.contains(QStringLiteral("3 of 3 letters written, 3 of them as PDF.")),
             qPrintable(once));
    const QString onceStarts = QString::fromUtf8(dir.read(QStringLiteral("logged/starts")));
    // Again there is one start, this time with "--convert-to pdf": a single LibreOffice run
    // converts every letter.
    QCOMPARE(onceStarts.count(QLatin1Char('\n')), 1);
    QVERIFY2(onceStarts.contains(QStringLiteral("--convert-to pdf")), qPrintable(onceStarts));
    // Only Smith (0) and Brown (2) can be compared, because Jones had no PDF on the bridge route.
    for (qsizetype k : {0, 2}) {
        const QString text =
            pdfText(dir.filePath(QStringLiteral("out/") + names.at(k) + QStringLiteral(".pdf")));
        QVERIFY2(text.contains(QStringLiteral("Dear ")) && text.contains(names.at(k)),
                 qPrintable(text));
        // Both routes must give the same text for the same letter.
        QCOMPARE(keptTexts.at(k), text);
    }
    QVERIFY(keptTexts.at(1).isEmpty());
    QVERIFY(pdfText(dir.filePath(QStringLiteral("out/Jones.pdf")))
                .contains(QStringLiteral("Dear Mr. Jones,")));
}

// Each row gives a format and a byte string that must appear in the raw file.
void TestCoreLibreOffice::twoLettersAsWordAndOpenDocument_data() {
    QTest::addColumn<QString>("format");
    // A DOCX package is a zip whose entry names, such as word/document.xml, are stored
    // uncompressed. An ODT begins with an uncompressed mimetype entry that holds the MIME type.
    QTest::addColumn<QByteArray>("mark"); // what the package holds
    QTest::newRow("docx") << "docx" << QByteArray("word/document.xml");
    QTest::newRow("odt") << "odt" << QByteArray("application/vnd.oasis.opendocument.text");
}

void TestCoreLibreOffice::twoLettersAsWordAndOpenDocument() {
    QFETCH(QString, format);
    QFETCH(QByteArray, mark);
    if (!toolsThere())
        QSKIP(ToolsMissing);
    TestDir dir;
    // "--format" selects the output type. The summary names it in upper case, so "docx" is
    // reported as "DOCX.".
    const QString output = batch(dir, {QStringLiteral("--format"), format});
    QVERIFY2(output.contains(QStringLiteral("2 of 2 letters written, 2 of them as ") +
                             format.toUpper() + QLatin1Char('.')),
             qPrintable(output));
    // The check on raw bytes shows the file is a package of the right kind, not just a file with
    // the right extension.
    QVERIFY(dir.read(QStringLiteral("out/Smith.") + format).contains(mark));
    // LibreOffice converts the letter into check/ first, because pdftotext reads only PDF.
    const QString smith =
        pdfText(officeToPdf(dir, dir.filePath(QStringLiteral("out/Smith.") + format)));
    QVERIFY2(smith.contains(QStringLiteral("Dear Dr. Smith,")), qPrintable(smith));
    QVERIFY2(smith.contains(QStringLiteral("total price of EUR 120")), qPrintable(smith));
    const QString jones =
        pdfText(officeToPdf(dir, dir.filePath(QStringLiteral("out/Jones.") + format)));
    QVERIFY2(jones.contains(QStringLiteral("enquiry about Fountain pens")), qPrintable(jones));
}

// Two letters go into one combined PDF. Each must start on its own page, in the order of the rows.
void TestCoreLibreOffice::combinedInRowOrder() {
    if (!toolsThere())
        QSKIP(ToolsMissing);
    TestDir dir;
    const QString all = dir.filePath(QStringLiteral("all.pdf"));
    // With "--combined", the summary names the combined file instead of a format.
    const QString output = batch(dir, {QStringLiteral("--combined"), all});
    QVERIFY2(output.contains(QStringLiteral("2 of 2 letters written; 2 of them in ") + all),
             qPrintable(output));
    // The letters' own pages, each letter from a new page: as many pages as the two have.
    QProcess info;
    // pdfinfo prints a "Pages:" line. The pattern needs exactly "2" right before the line break,
    // so "12" or "20" would not match.
    info.start(QStringLiteral("pdfinfo"), {all});
    QVERIFY(info.waitForFinished(60000));
    const QString shown = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(shown.contains(QRegularExpression(QStringLiteral("\\bPages:\\s+2\\n"))),
             qPrintable(shown));
    // Page 1 must hold only Smith and page 2 only Jones. This shows both the row order and that
    // each letter starts on a new page.
    const QString first = pdfText(all, 1);
    QVERIFY2(first.contains(QStringLiteral("Dear Dr. Smith,")) && !first.contains("Jones"),
             qPrintable(first));
    const QString second = pdfText(all, 2);
    QVERIFY2(second.contains(QStringLiteral("Dear Mr. Jones,")) && !second.contains("Smith"),
             qPrintable(second));
}

// The template is written in each of these two formats in turn.
void TestCoreLibreOffice::wordAndOpenDocumentTemplates_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("docx") << "docx";
    QTest::newRow("odt") << "odt";
}

// A template LibreOffice itself writes as .docx or .odt, merged into letters as RTF, PDF, DOCX
// and ODT; its conversion is kept and used again, and made anew once the file changes.
void TestCoreLibreOffice::wordAndOpenDocumentTemplates() {
    QFETCH(QString, kind);
    if (!toolsThere())
        QSKIP(ToolsMissing);
    // BatchDir provides the folder (b.dir), the output folder (b.out()), runs of scvfill (b.run)
    // and reading of letters (b.letter).
    BatchDir b;
    // An RTF source with the two sections [<Name>] and [<Note>] for LibreOffice to turn into the
    // template.
    b.dir.write("source.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 "
                              "Dear [<Name>],\\par The note is [<Note>].\\par}");
    // officeConvert leaves check/source.<kind>, which is moved to letter.<kind>. If the conversion
    // produced nothing, the rename fails, and so does the test.
    QVERIFY(QFile::rename(officeConvert(b.dir, b.dir.filePath("source.rtf"), kind),
                          b.dir.filePath("letter." + kind)));
    FormContent content;
    content.variables = {{"Name", scv::tdf::KindMemoInsert, "", ""},
                         {"Note", scv::tdf::KindMemoInsert, "none", ""}};
    // Each variable gets a step of its own.
    content.steps = {{"Name", "n"}, {"Note", "t"}};
    // The form points at the .docx or .odt file, not at the RTF it was made from.
    content.templateField = b.dir.filePath("letter." + kind);
    makeForm(b.dir, "f.tdf", content);
    b.dir.write("rows.csv", "Name,Note\nAnn Smith,first row\nBo Jones,second row\n");

    // Three runs over the same template, each asking for another output format.
    for (const QString& format :
         {QStringLiteral("pdf"), QStringLiteral("docx"), QStringLiteral("odt")}) {
        const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                               b.out(), "--name", "<Name>", "--format", format});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        // The file name comes from "--name <Name>", so the second row becomes "Bo Jones.<format>".
        const QString letter = b.out() + "/Bo Jones." + format;
        // A PDF letter is read directly; DOCX and ODT letters go through LibreOffice to PDF first.
        const QString text = pdfText(format == "pdf" ? letter : officeToPdf(b.dir, letter));
        QVERIFY2(text.contains("Dear Bo Jones,") && text.contains("The note is second row."),
                 qPrintable(text));
        // The RTF letter of the first row is checked in every run as well.
        QVERIFY(b.letter("Ann Smith.rtf").contains("Ann Smith"));
    }
    // One conversion of the template for all three runs.
    const QDir cache(b.dir.filePath("cache/scrivana/templates"));
    const QStringList kept = cache.entryList(QDir::Files);
    // After three runs there is exactly one cached file: the template was converted only once.
    QCOMPARE(kept.size(), 1);
    // The file's modification time is recorded. A fourth run with default options must leave it
    // unchanged, which shows the cached file was reused and not written again.
    const QDateTime made = QFileInfo(cache.filePath(kept.first())).lastModified();
    QVERIFY(b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir", b.out()}).exitCode == 0);
    QCOMPARE(QFileInfo(cache.filePath(kept.first())).lastModified(), made);
    // A changed template is converted anew.
    QFile::remove(b.dir.filePath("letter." + kind));
    b.dir.write("source.rtf", "{\\rtf1\\ansi Hello [<Name>]!\\par}");
    QVERIFY(QFile::rename(officeConvert(b.dir, b.dir.filePath("source.rtf"), kind),
                          b.dir.filePath("letter." + kind)));
    const BatchDir::Result changed = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                            b.out(), "--name", "<Name>", "--pdf"});
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.output));
    // The new text in the letter shows that the changed template was used, not the old cached
    // conversion.
    QVERIFY(pdfText(b.out() + "/Ann Smith.pdf").contains("Hello Ann Smith!"));
    // The new conversion is added next to the old one, giving two files in the cache.
    QCOMPARE(cache.entryList(QDir::Files).size(), 2);
}

QTEST_GUILESS_MAIN(TestCoreLibreOffice)
#include "tst_core_libreoffice.moc"
