// Letters as PDF from the command line, with a stand-in for LibreOffice that records how it
// was run: one run for all letters, a private profile, failures told per letter.
#include "BatchTestSupport.h"
#include "FillTestSupport.h"
#include "fill/core/PdfConverter.h"
#include "fill/core/WholePdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace scv;

namespace {

// The idle limit of the runs started while it lives.
struct IdleLimit {
    explicit IdleLimit(int seconds) {
        qputenv(fill::PdfConverter::IdleLimitVariable, QByteArray::number(seconds));
    }
    ~IdleLimit() { qunsetenv(fill::PdfConverter::IdleLimitVariable); }
};

} // namespace

class TestCorePdf : public QObject {
    Q_OBJECT

private slots:
    void wholePdf_data();
    void wholePdf();
    void standInPdfReads();
    void brokenPdfsAreNotCounted_data();
    void brokenPdfsAreNotCounted();
    void hungConverterIsEndedWithItsChildren();
    void limitIsOnProgressNotOnLength();
    void batchConvertsInOneRun();
    void generate_data();
    void generate();
};

void TestCorePdf::wholePdf_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    const QByteArray pdf = WholePdf();
    const qsizetype xref = pdf.indexOf("xref\n");
    QByteArray padded = pdf; // the trailer far from the start: only the last kilobyte is read
    padded.insert(xref, "% " + QByteArray(3000, 'x') + "\n");
    padded.replace(padded.lastIndexOf("startxref\n") + 10, QByteArray::number(xref).size(),
                   QByteArray::number(xref + 3003));
    QTest::newRow("whole") << pdf << true;
    QTest::newRow("longer than a kilobyte") << padded << true;
    QTest::newRow("blank lines after the end") << pdf + "\r\n\n" << true;
    QTest::newRow("cut in the middle") << pdf.left(100) << false;
    QTest::newRow("cut inside the end mark") << pdf.left(pdf.size() - 3) << false;
    QTest::newRow("cut before the offset") << pdf.left(pdf.lastIndexOf("startxref") + 10) << false;
    QTest::newRow("cut in a long one") << padded.left(2000) << false;
    QTest::newRow("something after the end mark") << pdf + "more" << false;
    QTest::newRow("offset beyond the file")
        << QByteArray(pdf).replace("startxref\n" + QByteArray::number(xref), "startxref\n99999")
        << false;
    QTest::newRow("offset at no cross-reference")
        << QByteArray(pdf).replace("startxref\n" + QByteArray::number(xref), "startxref\n20")
        << false;
    QTest::newRow("no PDF header") << "%PS-" + pdf.mid(5) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestCorePdf::wholePdf() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    TestDir dir;
    dir.write("letter.pdf", bytes);
    QCOMPARE(fill::IsWholePdf(dir.filePath("letter.pdf")), whole);
}

void TestCorePdf::standInPdfReads() {
    // The stand-in's PDF is one that a real reader opens, as LibreOffice's are.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo is missing; scripts/deps installs poppler-utils");
    TestDir dir;
    dir.write("letter.pdf", WholePdf());
    QProcess info;
    info.start("pdfinfo", {dir.filePath("letter.pdf")});
    QVERIFY(info.waitForFinished(60000));
    const QByteArray shown = info.readAllStandardOutput() + info.readAllStandardError();
    QVERIFY2(
        info.exitCode() == 0 &&
            QRegularExpression("\\bPages:\\s+1\\n").match(QString::fromUtf8(shown)).hasMatch() &&
            !shown.contains("Syntax Error"),
        shown.constData());
}

void TestCorePdf::brokenPdfsAreNotCounted_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("pdfs"); // in out/ afterwards
    QTest::addColumn<QStringList>("reported");
    QTest::newRow("a PDF cut short")
        << "Name,Note\nAnn,x\nBo,CUTSHORT\n"
        << QStringList{"Ann.pdf"}
        << QStringList{"Row 2: Error creating generated letter: LibreOffice could not convert "
                       "%1/Bo.rtf to PDF\n",
                       "2 of 2 letters written, 1 of them as PDF."};
    QTest::newRow("LibreOffice ends with a failure after writing every PDF")
        << "Name,Note\nAnn,x\nBo,CRASH\n"
        << QStringList()
        << QStringList{"Row 1: Error creating generated letter: LibreOffice ended with status 139",
                       "Row 2: Error creating generated letter: LibreOffice ended with status 139",
                       "2 of 2 letters written, 0 of them as PDF."};
}

void TestCorePdf::brokenPdfsAreNotCounted() {
    QFETCH(QString, rows);
    QFETCH(QStringList, pdfs);
    QFETCH(QStringList, reported);
    BatchDir b;
    b.dir.write("rows.csv", rows.toUtf8());
    const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                           b.out(), "--name", "<Name>", "--pdf"},
                                          MakeFakeOffice(b.dir));
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    QCOMPARE(QDir(b.out()).entryList({"*.pdf"}, QDir::AllEntries, QDir::Name), pdfs);
    for (const QString& pdf : pdfs)
        QCOMPARE(b.letter(pdf), WholePdf());
    for (const QString& line : reported)
        QVERIFY2(result.output.contains(QString(line).replace("%1", b.out())),
                 qPrintable(result.output));
}

void TestCorePdf::hungConverterIsEndedWithItsChildren() {
    BatchDir b;
    b.dir.write("rows.csv", "Name,Note\nAnn,x\nBo,HANG\n");
    const QString office = MakeFakeOffice(b.dir);
    const IdleLimit limit(2);
    const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                           b.out(), "--name", "<Name>", "--pdf"},
                                          office);
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    for (const char* row : {"Row 1", "Row 2"})
        QVERIFY2(result.output.contains(QString(row) + ": Error creating generated letter: "
                                                       "LibreOffice converted no letter for 2 "
                                                       "seconds and was stopped"),
                 qPrintable(result.output));
    QVERIFY2(result.output.contains("2 of 2 letters written, 0 of them as PDF."),
             qPrintable(result.output));
    QCOMPARE(b.outFiles(), (QStringList{"Ann.rtf", "Bo.rtf"}));
    // Both the stand-in and the process it started, which ignore SIGTERM, are gone.
    const QByteArray child = b.dir.read("fake-office/child");
    const QByteArray grandchild = b.dir.read("fake-office/grandchild");
    QVERIFY(!child.trimmed().isEmpty() && !grandchild.trimmed().isEmpty());
    QVERIFY2(ProcessGone(child), child.constData());
    QVERIFY2(ProcessGone(grandchild), grandchild.constData());
    QCOMPARE(QDir(b.dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCorePdf::limitIsOnProgressNotOnLength() {
    // Each letter takes well within the limit, all of them together longer than it.
    BatchDir b;
    b.dir.write("rows.csv", "Name,Note\nA,SLOW\nB,SLOW\nC,SLOW\nD,SLOW\nE,SLOW\n");
    const QString office = MakeFakeOffice(b.dir);
    const IdleLimit limit(5);
    const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                           b.out(), "--name", "<Name>", "--pdf"},
                                          office);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    QVERIFY2(result.output.contains("5 of 5 letters written, 5 of them as PDF."),
             qPrintable(result.output));
}

void TestCorePdf::batchConvertsInOneRun() {
    BatchDir b;
    const QString office = MakeFakeOffice(b.dir);
    b.dir.write("rows.csv", "Name,Note\nAnn,x\nBo,FAILME\nCy,z\n-Dee,w\n");
    QDir(b.dir.path()).mkpath("out/Cy.pdf"); // a folder where the PDF should go
    const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                           b.out(), "--name", "<Name>", "--pdf"},
                                          office);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(b.outFiles(), (QStringList{"-Dee.pdf", "-Dee.rtf", "Ann.pdf", "Ann.rtf", "Bo.rtf",
                                        "Cy.pdf", "Cy.rtf"}));
    QCOMPARE(b.letter("Ann.pdf"), WholePdf());
    QCOMPARE(b.letter("-Dee.pdf"), WholePdf());
    QVERIFY(QFileInfo(b.out() + "/Cy.pdf").isDir());
    QVERIFY2(result.output.contains("Row 2: Error creating generated letter: LibreOffice could "
                                    "not convert " +
                                    b.out() + "/Bo.rtf to PDF\n"),
             qPrintable(result.output));
    QVERIFY2(result.output.contains("Row 3: Error creating generated letter: Cannot write " +
                                    b.out() + "/Cy.pdf: it is a folder\n"),
             qPrintable(result.output));
    QVERIFY2(result.output.contains("4 of 4 letters written, 2 of them as PDF."),
             qPrintable(result.output));

    // One run for all four letters, on a profile of its own in the run's scratch folder, each
    // letter under a name that cannot pass for an option.
    QCOMPARE(b.dir.read("fake-office/runs"), QByteArray("run\n"));
    const QStringList arguments =
        QString::fromUtf8(b.dir.read("fake-office/soffice.log")).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(arguments.size(), 12);
    QVERIFY2(arguments.at(0).startsWith("-env:UserInstallation=file://" + b.dir.filePath("tmp") +
                                        "/scvfill-pdf-"),
             qPrintable(arguments.at(0)));
    QCOMPARE(arguments.mid(1, 5),
             (QStringList{"--headless", "--norestore", "--nolockcheck", "--convert-to", "pdf"}));
    QCOMPARE(arguments.at(6), "--outdir");
    for (const QString& input : arguments.mid(8))
        QVERIFY2(input.startsWith(b.dir.filePath("tmp") + "/scvfill-pdf-") &&
                     input.endsWith(".rtf"),
                 qPrintable(input));
    // The scratch folders went with the run.
    QCOMPARE(QDir(b.dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCorePdf::generate_data() {
    QTest::addColumn<QString>("output"); // the letter, in the scratch directory
    QTest::addColumn<bool>("office");    // LibreOffice on the PATH
    QTest::addColumn<QString>("note");   // the value of Note
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("files"); // what is in out/ afterwards
    QTest::addColumn<QString>("reported");
    QTest::newRow("beside the letter")
        << "letter.rtf" << true << "x" << 0 << QStringList{"letter.pdf", "letter.rtf"} << "";
    QTest::newRow("a letter without .rtf")
        << "letter" << true << "x" << 0 << QStringList{"letter", "letter.pdf"} << "";
    QTest::newRow("a conversion that fails")
        << "letter.rtf" << true << "FAILME" << 1 << QStringList{"letter.rtf"}
        << "Error!: Error creating generated letter: LibreOffice could not convert %1letter.rtf "
           "to PDF";
    QTest::newRow("no LibreOffice: nothing written")
        << "letter.rtf" << false << "x" << 1 << QStringList()
        << "Error!: Error creating generated letter: LibreOffice is needed for PDF and is not "
           "installed (no soffice program on the PATH); install the package "
           "libreoffice-writer-nogui: 53";
}

void TestCorePdf::generate() {
    QFETCH(QString, output);
    QFETCH(bool, office);
    QFETCH(QString, note);
    QFETCH(int, exitCode);
    QFETCH(QStringList, files);
    QFETCH(QString, reported);
    BatchDir b;
    QDir(b.dir.path()).mkdir("out");
    QProcess run;
    run.setProcessEnvironment(b.environment(office ? MakeFakeOffice(b.dir) : MakeEmptyPath(b.dir)));
    run.start(TestDir::appDir() + "scvfill", {"--generate", b.form(), "--set", "Note=" + note,
                                              "--output", b.out() + "/" + output, "--pdf"});
    QVERIFY(run.waitForFinished());
    const QString shown = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), exitCode);
    QCOMPARE(b.outFiles(), files);
    QVERIFY2(shown.contains(QString(reported).replace("%1", b.out() + "/")), qPrintable(shown));
    if (files.contains("letter.pdf"))
        QCOMPARE(b.letter("letter.pdf"), WholePdf());
}

QTEST_GUILESS_MAIN(TestCorePdf)
#include "tst_core_pdf.moc"
