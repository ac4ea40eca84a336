// Letters as PDF from the command line, with a stand-in for LibreOffice that records how it
// was run: one run for all letters, a private profile, failures told per letter.
#include "BatchTestSupport.h"
#include "FillTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace scv;

class TestCorePdf : public QObject {
    Q_OBJECT

private slots:
    void batchConvertsInOneRun();
    void generate_data();
    void generate();
};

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
    QCOMPARE(b.letter("Ann.pdf"), QByteArray("%PDF-1.4 stand-in\n"));
    QCOMPARE(b.letter("-Dee.pdf"), QByteArray("%PDF-1.4 stand-in\n"));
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
        QCOMPARE(b.letter("letter.pdf"), QByteArray("%PDF-1.4 stand-in\n"));
}

QTEST_GUILESS_MAIN(TestCorePdf)
#include "tst_core_pdf.moc"
