// Letters as PDF, DOCX and ODT from the command line, with a stand-in for LibreOffice that
// records how it was run: one run for all letters, a profile of its own kept in the user's
// cache, failures told per letter; the combined PDF through the real pdfunite.
#include "BatchTestSupport.h"
#include "FillTestSupport.h"
#include "shared/office/OfficeConverter.h"
#include "shared/office/WholePdf.h"
#include "shared/office/WholeZip.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace scv;

namespace {

// The idle limit of the runs started while it lives.
struct IdleLimit {
    // Sets the variable in this process's environment; the destructor removes it, so later tests
    // run without a limit of their own.
    explicit IdleLimit(int seconds) {
        qputenv(OfficeConverter::IdleLimitVariable, QByteArray::number(seconds));
    }
    ~IdleLimit() { qunsetenv(OfficeConverter::IdleLimitVariable); }
};

} // namespace

class TestCorePdf : public QObject {
    Q_OBJECT

private slots:
    void wholePdf_data();
    void wholePdf();
    void wholeZip_data();
    void wholeZip();
    void standInPdfReads();
    void brokenPdfsAreNotCounted_data();
    void brokenPdfsAreNotCounted();
    void hungConverterIsEndedWithItsChildren_data();
    void hungConverterIsEndedWithItsChildren();
    void limitIsOnProgressNotOnLength();
    void hungKeptOfficeIsStoppedAtTheLimit();
    void batchConvertsInOneRun();
    void formats_data();
    void formats();
    void profileInUseIsLeftAlone();
    void combined_data();
    void combined();
    void generate_data();
    void generate();
};

void TestCorePdf::wholePdf_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    const QByteArray pdf = WholePdf();
    const qsizetype xref = pdf.indexOf("xref\n");
    QByteArray padded = pdf; // the trailer far from the start: only the last kilobyte is read
    // Inserts a 3,003-byte comment line before the cross-reference, pushing it out of the last
    // kilobyte.
    padded.insert(xref, "% " + QByteArray(3000, 'x') + "\n");
    // The startxref offset must follow the move: +10 skips "startxref\n", and the old digits
    // become xref + 3003.
    padded.replace(padded.lastIndexOf("startxref\n") + 10, QByteArray::number(xref).size(),
                   QByteArray::number(xref + 3003));
    QTest::newRow("whole") << pdf << true;
    QTest::newRow("longer than a kilobyte") << padded << true;
    // Blank lines after the end mark still count as whole.
    QTest::newRow("blank lines after the end") << pdf + "\r\n\n" << true;
    QTest::newRow("cut in the middle") << pdf.left(100) << false;
    QTest::newRow("cut inside the end mark") << pdf.left(pdf.size() - 3) << false;
    // Ends right after "startxref\n", before the offset digits.
    QTest::newRow("cut before the offset") << pdf.left(pdf.lastIndexOf("startxref") + 10) << false;
    // 2,000 bytes ends inside the inserted comment, long before the trailer.
    QTest::newRow("cut in a long one") << padded.left(2000) << false;
    // Anything but line breaks after the end mark makes the file not whole.
    QTest::newRow("something after the end mark") << pdf + "more" << false;
    // An offset past the end of the file is rejected.
    QTest::newRow("offset beyond the file")
        << QByteArray(pdf).replace("startxref\n" + QByteArray::number(xref), "startxref\n99999")
        << false;
    // An offset inside the file that does not point at the cross-reference is also rejected.
    QTest::newRow("offset at no cross-reference")
        << QByteArray(pdf).replace("startxref\n" + QByteArray::number(xref), "startxref\n20")
        << false;
    // "%PS-" plus everything after the first five bytes, so the header is gone.
    QTest::newRow("no PDF header") << "%PS-" + pdf.mid(5) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestCorePdf::wholePdf() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    TestDir dir;
    dir.write("letter.pdf", bytes);
    // IsWholePdf reads the file from disk, so each row is written first.
    QCOMPARE(IsWholePdf(dir.filePath("letter.pdf")), whole);
}

void TestCorePdf::wholeZip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    const QByteArray zip = WholeZip();
    QTest::newRow("whole") << zip << true;
    QTest::newRow("a comment after the end record")
        << QByteArray(zip).replace(zip.size() - 2, 2, QByteArray("\x03\0abc", 5)) << true;
    // Dropping 22 bytes removes the end record as a whole.
    QTest::newRow("cut before the end record") << zip.left(zip.size() - 22) << false;
    QTest::newRow("cut inside the end record") << zip.left(zip.size() - 5) << false;
    // 30 bytes back cuts into the central directory as well.
    QTest::newRow("cut in the directory") << zip.left(zip.size() - 30) << false;
    // The first four bytes are replaced, so the data no longer begins as the ZIP does.
    QTest::newRow("not a ZIP") << "PK\x05\x06" + zip.mid(4) << false;
    // A whole PDF is still not a whole ZIP.
    QTest::newRow("a PDF") << WholePdf() << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestCorePdf::wholeZip() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    TestDir dir;
    dir.write("letter.docx", bytes);
    QCOMPARE(IsWholeZip(dir.filePath("letter.docx")), whole);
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
    // Both streams are joined, so a complaint on stderr is seen and shown if the check fails.
    const QByteArray shown = info.readAllStandardOutput() + info.readAllStandardError();
    // The file must open with exit status 0, report exactly one page and raise no syntax error.
    QVERIFY2(
        info.exitCode() == 0 &&
            QRegularExpression("\\bPages:\\s+1\\n").match(QString::fromUtf8(shown)).hasMatch() &&
            !shown.contains("Syntax Error"),
        shown.constData());
}

void TestCorePdf::brokenPdfsAreNotCounted_data() {
    QTest::addColumn<QString>("rows");
    // The PDFs expected in out/, sorted by name as entryList returns them.
    QTest::addColumn<QStringList>("pdfs"); // in out/ afterwards
    QTest::addColumn<QStringList>("reported");
    // Bo's cut-short PDF is not kept or counted: only Ann.pdf stays, and Bo's row is reported with
    // its RTF path.
    QTest::newRow("a PDF cut short")
        << "Name,Note\nAnn,x\nBo,CUTSHORT\n"
        << QStringList{"Ann.pdf"}
        << QStringList{"Row 2: Error creating generated letter: LibreOffice could not convert "
                       "%1/Bo.rtf to PDF\n",
                       "2 of 2 letters written, 1 of them as PDF."};
    // A run ending with status 139 fails every letter of that run, even though its PDFs were
    // written, so none are kept.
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
    // Exit code 1 whenever any letter fails.
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    QCOMPARE(QDir(b.out()).entryList({"*.pdf"}, QDir::AllEntries, QDir::Name), pdfs);
    for (const QString& pdf : pdfs)
        QCOMPARE(b.letter(pdf), WholePdf());
    for (const QString& line : reported)
        QVERIFY2(result.output.contains(QString(line).replace("%1", b.out())),
                 qPrintable(result.output));
}

void TestCorePdf::hungConverterIsEndedWithItsChildren_data() {
    QTest::addColumn<QStringList>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("PDF") << QStringList{"--pdf"} << "PDF";
    QTest::newRow("DOCX") << QStringList{"--format", "docx"} << "DOCX";
    QTest::newRow("ODT") << QStringList{"--format", "odt"} << "ODT";
}

void TestCorePdf::hungConverterIsEndedWithItsChildren() {
    QFETCH(QStringList, format);
    QFETCH(QString, shown);
    BatchDir b;
    b.dir.write("rows.csv", "Name,Note\nAnn,x\nBo,HANG\n");
    const QString office = MakeFakeOffice(b.dir);
    // Set after MakeFakeOffice and before the run, so the run starts with a two-second idle limit.
    const IdleLimit limit(2);
    const BatchDir::Result result = b.run(QStringList{"--data", b.dir.filePath("rows.csv"),
                                                      "--output-dir", b.out(), "--name", "<Name>"} +
                                              format,
                                          office);
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    // Both rows fail: Ann was still waiting in the same run when Bo hung.
    for (const char* row : {"Row 1", "Row 2"})
        QVERIFY2(result.output.contains(QString(row) + ": Error creating generated letter: "
                                                       "LibreOffice converted no letter for 2 "
                                                       "seconds and was stopped"),
                 qPrintable(result.output));
    QVERIFY2(result.output.contains("2 of 2 letters written, 0 of them as " + shown + "."),
             qPrintable(result.output));
    // The RTF letters are written even though no conversion finished.
    QCOMPARE(b.outFiles(), (QStringList{"Ann.rtf", "Bo.rtf"}));
    // Both the stand-in and the process it started, which ignore SIGTERM, are gone.
    const QByteArray child = b.dir.read("fake-office/child");
    const QByteArray grandchild = b.dir.read("fake-office/grandchild");
    // Both process ids must have been recorded, so ProcessGone is never asked about an empty id.
    QVERIFY(!child.trimmed().isEmpty() && !grandchild.trimmed().isEmpty());
    QVERIFY2(ProcessGone(child), child.constData());
    QVERIFY2(ProcessGone(grandchild), grandchild.constData());
    // The scratch folders of the stopped run are removed as well.
    QCOMPARE(QDir(b.dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCorePdf::limitIsOnProgressNotOnLength() {
    // Each letter takes well within the limit, all of them together longer than it.
    BatchDir b;
    b.dir.write("rows.csv", "Name,Note\nA,SLOW\nB,SLOW\nC,SLOW\nD,SLOW\nE,SLOW\n");
    const QString office = MakeFakeOffice(b.dir);
    // Five SLOW letters under a five-second limit; the run passes only if the limit counts from
    // the last letter converted and not from the start.
    const IdleLimit limit(5);
    const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                           b.out(), "--name", "<Name>", "--pdf"},
                                          office);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    QVERIFY2(result.output.contains("5 of 5 letters written, 5 of them as PDF."),
             qPrintable(result.output));
}

void TestCorePdf::hungKeptOfficeIsStoppedAtTheLimit() {
    // Through the bridge, a LibreOffice that never answers and ignores SIGTERM, as does what it
    // starts: each letter is stopped at the limit with LibreOffice started anew, and once that
    // happened twice in a row, the letters left are not tried.
    BatchDir b;
    b.bridge = true;
    QDir(b.dir.path()).mkdir("hang");
    // The script logs each start to runs, records its own id and its background child's id in
    // children, and both ignore SIGTERM and loop forever.
    b.dir.write("hang/soffice", "#!/bin/sh\n"
                                "here=$(dirname \"$0\")\n"
                                "echo run >> \"$here/runs\"\n"
                                "echo $$ >> \"$here/children\"\n"
                                "trap '' TERM\n"
                                "sh -c 'trap \"\" TERM; while :; do sleep 1; done' &\n"
                                "echo $! >> \"$here/children\"\n"
                                "while :; do sleep 1; done\n");
    // Owner execute permission so the script can be run as soffice.
    QFile(b.dir.filePath("hang/soffice"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    b.dir.write("rows.csv", "Name,Note\nAnn,x\nBo,y\nCy,z\n");
    const IdleLimit limit(2);
    const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                           b.out(), "--name", "<Name>", "--pdf"},
                                          b.dir.filePath("hang") + ":/usr/bin:/bin");
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    // Ann and Bo each get their own time-out, with LibreOffice started again after Ann's.
    for (const char* row : {"Ann", "Bo"})
        QVERIFY2(result.output.contains(QStringLiteral("Error creating generated letter: "
                                                       "LibreOffice did not convert %1/%2.rtf "
                                                       "within 2 seconds and was stopped")
                                            .arg(b.out(), row)),
                 qPrintable(result.output));
    // After the second time-out in a row, Cy is not sent and gets the message for the run as a
    // whole.
    QVERIFY2(result.output.contains("Row 3: Error creating generated letter: LibreOffice "
                                    "converted no letter for 2 seconds and was stopped"),
             qPrintable(result.output));
    QVERIFY2(result.output.contains("3 of 3 letters written, 0 of them as PDF."),
             qPrintable(result.output));
    QCOMPARE(b.outFiles(), (QStringList{"Ann.rtf", "Bo.rtf", "Cy.rtf"}));
    // Two starts: Cy did not cause a third.
    QCOMPARE(b.dir.read("hang/runs"), QByteArray("run\nrun\n"));
    const QList<QByteArray> children = b.dir.read("hang/children").trimmed().split('\n');
    // Two runs, each with the script and its child, give four ids, and every one has been ended.
    QCOMPARE(children.size(), 4);
    for (const QByteArray& child : children)
        QVERIFY2(ProcessGone(child), child.constData());
}

void TestCorePdf::batchConvertsInOneRun() {
    BatchDir b;
    const QString office = MakeFakeOffice(b.dir);
    // Bo fails its conversion, and "-Dee" begins with a dash to check that no name reaches
    // LibreOffice as an option.
    b.dir.write("rows.csv", "Name,Note\nAnn,x\nBo,FAILME\nCy,z\n-Dee,w\n");
    // With a folder at Cy.pdf, the converted PDF cannot be put in place.
    QDir(b.dir.path()).mkpath("out/Cy.pdf"); // a folder where the PDF should go
    const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                           b.out(), "--name", "<Name>", "--pdf"},
                                          office);
    QCOMPARE(result.exitCode, 1);
    // Sorted by name, "-Dee" comes first, and Bo and Cy keep only their RTF beside the folder.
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
    // All four RTF letters count as written, but only Ann and -Dee as PDF.
    QVERIFY2(result.output.contains("4 of 4 letters written, 2 of them as PDF."),
             qPrintable(result.output));

    // One run for all four letters, on the profile of its own kept in the user's cache, each
    // letter under a name that cannot pass for an option.
    QCOMPARE(b.dir.read("fake-office/runs"), QByteArray("run\n"));
    const QStringList arguments =
        QString::fromUtf8(b.dir.read("fake-office/soffice.log")).split('\n', Qt::SkipEmptyParts);
    // The profile argument, five options, --outdir and its folder, then the four letters: 1 + 5 +
    // 2 + 4 = 12.
    QCOMPARE(arguments.size(), 12);
    QCOMPARE(arguments.at(0), "-env:UserInstallation=file://" + b.profile());
    QCOMPARE(arguments.mid(1, 5),
             (QStringList{"--headless", "--norestore", "--nolockcheck", "--convert-to", "pdf"}));
    // The folder after --outdir, at index 7, is not checked.
    QCOMPARE(arguments.at(6), "--outdir");
    // The inputs are copies in scratch folders under tmp, so each path starts there and none
    // starts with a dash.
    for (const QString& input : arguments.mid(8))
        QVERIFY2(input.startsWith(b.dir.filePath("tmp") + "/scvfill-office-") &&
                     input.endsWith(".rtf"),
                 qPrintable(input));
    // The scratch folders went with the run.
    QCOMPARE(QDir(b.dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCorePdf::formats_data() {
    QTest::addColumn<QStringList>("format");
    // Empty for RTF, where LibreOffice is never run.
    QTest::addColumn<QString>("extension");
    QTest::newRow("docx") << QStringList{"--format", "docx"} << "docx";
    QTest::newRow("odt") << QStringList{"--format", "odt"} << "odt";
    QTest::newRow("pdf") << QStringList{"--format", "pdf"} << "pdf";
    QTest::newRow("rtf: no LibreOffice") << QStringList{"--format", "rtf"} << "";
}

void TestCorePdf::formats() {
    QFETCH(QStringList, format);
    QFETCH(QString, extension);
    BatchDir b;
    // Bo fails and Cy's output is cut short, so only Ann is converted in each office format.
    b.dir.write("rows.csv", "Name,Note\nAnn,x\nBo,FAILME\nCy,CUTSHORT\n");
    const BatchDir::Result result = b.run(QStringList{"--data", b.dir.filePath("rows.csv"),
                                                      "--output-dir", b.out(), "--name", "<Name>"} +
                                              format,
                                          MakeFakeOffice(b.dir));
    QStringList expected{"Ann.rtf", "Bo.rtf", "Cy.rtf"};
    if (extension.isEmpty()) {
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        // No runs file means the fake office was never started.
        QVERIFY(!QFileInfo::exists(b.dir.filePath("fake-office/runs")));
        QCOMPARE(b.outFiles(), expected);
        return;
    }
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    expected << "Ann." + extension;
    expected.sort();
    QCOMPARE(b.outFiles(), expected);
    // PDF letters are whole PDFs; DOCX and ODT are whole ZIP files.
    QCOMPARE(b.letter("Ann." + extension), extension == "pdf" ? WholePdf() : WholeZip());
    QCOMPARE(b.dir.read("fake-office/runs"), QByteArray("run\n"));
    const QStringList arguments =
        QString::fromUtf8(b.dir.read("fake-office/soffice.log")).split('\n', Qt::SkipEmptyParts);
    // Indexes 4 and 5 match the layout the batch test checks: the profile argument, then three
    // options before --convert-to.
    QCOMPARE(arguments.mid(4, 2), (QStringList{"--convert-to", extension}));
    const QString upper = extension.toUpper();
    // The format is named in upper case in the failure and summary lines.
    for (const QString& line :
         {"Row 2: Error creating generated letter: LibreOffice could not convert " + b.out() +
              "/Bo.rtf to " + upper + "\n",
          "Row 3: Error creating generated letter: LibreOffice could not convert " + b.out() +
              "/Cy.rtf to " + upper + "\n",
          "3 of 3 letters written, 1 of them as " + upper + "."})
        QVERIFY2(result.output.contains(line), qPrintable(result.output));
}

void TestCorePdf::profileInUseIsLeftAlone() {
    // Another run holds the kept profile: this one runs on a new profile of its own, which
    // goes with it, and the kept one is not touched.
    BatchDir b;
    // The profile's parent folder must exist before its lock file can be made there.
    QVERIFY(QDir().mkpath(QFileInfo(b.profile()).path()));
    QLockFile other(b.profile() + ".lock");
    // tryLock(0) takes the lock at once, playing the other run.
    QVERIFY(other.tryLock(0));
    b.dir.write("rows.csv", "Name,Note\nAnn,x\n");
    const BatchDir::Result result = b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir",
                                           b.out(), "--name", "<Name>", "--pdf"},
                                          MakeFakeOffice(b.dir));
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    const QString first =
        QString::fromUtf8(b.dir.read("fake-office/soffice.log")).section('\n', 0, 0);
    // The first argument is the profile, here a scratch folder under tmp instead of the kept one.
    QVERIFY2(first.startsWith("-env:UserInstallation=file://" + b.dir.filePath("tmp") +
                              "/scvfill-office-"),
             qPrintable(first));
    // The kept profile was not created while it was locked.
    QVERIFY(!QFileInfo::exists(b.profile()));
    QCOMPARE(QDir(b.dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    // Once it is free again, the next run takes it.
    other.unlock();
    // A second run with the same rows, after the lock is released.
    QCOMPARE(b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir", b.out(), "--name",
                    "<Name>", "--pdf"},
                   MakeFakeOffice(b.dir))
                 .exitCode,
             0);
    // This time the first argument is the kept profile.
    QCOMPARE(QString::fromUtf8(b.dir.read("fake-office/soffice.log")).section('\n', 0, 0),
             "-env:UserInstallation=file://" + b.profile());
}

void TestCorePdf::combined_data() {
    QTest::addColumn<QStringList>("format");
    // The expected contents of fake-office/runs, one line per start.
    QTest::addColumn<QByteArray>("runs");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("PDF letters") << QStringList{"--pdf"} << QByteArray("run\n")
                                 << QStringList{"Ann.pdf", "Ann.rtf", "Bo.rtf",
                                                "Cy.pdf",  "Cy.rtf",  "all.pdf"};
    // For RTF letters, PDFs are made only to combine and are not left in out/.
    QTest::newRow("RTF letters: their PDFs for it alone")
        << QStringList() << QByteArray("run\n")
        << QStringList{"Ann.rtf", "Bo.rtf", "Cy.rtf", "all.pdf"};
    // DOCX letters need one run for the DOCX files and a second for the PDFs that are combined.
    QTest::newRow("DOCX letters: a second run for the PDFs")
        << QStringList{"--format", "docx"} << QByteArray("run\nrun\n")
        << QStringList{"Ann.docx", "Ann.rtf", "Bo.rtf", "Cy.docx", "Cy.rtf", "all.pdf"};
}

void TestCorePdf::combined() {
    QFETCH(QStringList, format);
    QFETCH(QByteArray, runs);
    QFETCH(QStringList, files);
    // The combined PDF comes from the real pdfunite, so the test is skipped without it.
    if (QStandardPaths::findExecutable("pdfunite").isEmpty())
        QSKIP("pdfunite is missing; scripts/deps installs poppler-utils");
    BatchDir b;
    b.dir.write("rows.csv", "Name,Note\nAnn,x\nBo,FAILME\nCy,z\n");
    const BatchDir::Result result = b.run(
        QStringList{"--data", b.dir.filePath("rows.csv"), "--output-dir", b.out(), "--name",
                    "<Name>", "--combined", b.out() + "/all.pdf"} +
            format,
        MakeFakeOffice(b.dir) + ":" + QFileInfo(QStandardPaths::findExecutable("pdfunite")).path());
    // The letter LibreOffice could not convert is left out and told.
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    QCOMPARE(b.outFiles(), files);
    QVERIFY2(result.output.contains("Row 2: Error creating generated letter: LibreOffice could "
                                    "not convert"),
             qPrintable(result.output));
    // Only the two converted letters go into all.pdf.
    QVERIFY2(result.output.contains("; 2 of them in " + b.out() + "/all.pdf."),
             qPrintable(result.output));
    QCOMPARE(b.dir.read("fake-office/runs"), runs);
    QVERIFY(IsWholePdf(b.out() + "/all.pdf"));
    QProcess info;
    info.start("pdfinfo", {b.out() + "/all.pdf"});
    QVERIFY(info.waitForFinished(60000));
    // One page each for Ann and Cy, so two pages.
    QVERIFY2(QRegularExpression("\\bPages:\\s+2\\n")
                 .match(QString::fromUtf8(info.readAllStandardOutput()))
                 .hasMatch(),
             "two letters, two pages");
    // No scratch folder is left by either run.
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
    // A name without .rtf keeps its name, and the PDF is still called letter.pdf.
    QTest::newRow("a letter without .rtf")
        << "letter" << true << "x" << 0 << QStringList{"letter", "letter.pdf"} << "";
    // A failed conversion keeps the RTF and exits 1; %1 stands for the output folder with a
    // trailing slash.
    QTest::newRow("a conversion that fails")
        << "letter.rtf" << true << "FAILME" << 1 << QStringList{"letter.rtf"}
        << "Error!: Error creating generated letter: LibreOffice could not convert %1letter.rtf "
           "to PDF";
    // With no soffice on PATH, not even the RTF is written; the message ends with the error number
    // shown.
    QTest::newRow("no LibreOffice: nothing written")
        << "letter.rtf" << false << "x" << 1 << QStringList()
        << "Error!: Error creating generated letter: LibreOffice is needed for PDF, DOCX and ODT "
           "and is not "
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
    // out/ is made here because scvfill is started directly, not through b.run.
    QDir(b.dir.path()).mkdir("out");
    QProcess run;
    // PATH holds the fake office when the row asks for it, else a path where no soffice is found.
    run.setProcessEnvironment(b.environment(office ? MakeFakeOffice(b.dir) : MakeEmptyPath(b.dir)));
    // Generates one letter from the form with Note set from the row and --pdf asking for the PDF
    // beside it.
    run.start(TestDir::appDir() + "scvfill", {"--generate", b.form(), "--set", "Note=" + note,
                                              "--output", b.out() + "/" + output, "--pdf"});
    QVERIFY(run.waitForFinished());
    const QString shown = QString::fromUtf8(run.readAllStandardError());
    QCOMPARE(run.exitCode(), exitCode);
    QCOMPARE(b.outFiles(), files);
    // Errors appear on stderr; a row with an empty reported line passes this check whatever is
    // shown.
    QVERIFY2(shown.contains(QString(reported).replace("%1", b.out() + "/")), qPrintable(shown));
    if (files.contains("letter.pdf"))
        QCOMPARE(b.letter("letter.pdf"), WholePdf());
}

QTEST_GUILESS_MAIN(TestCorePdf)
#include "tst_core_pdf.moc"
