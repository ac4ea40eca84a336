// The real LibreOffice: two letters of the sample form to PDF in one run, their text read
// back with pdftotext.
#include "TestDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestCoreLibreOffice : public QObject {
    Q_OBJECT

private slots:
    void twoLettersAsPdf();
};

namespace {

QString pdfText(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return QString();
    // Runs of blanks from the layout as one.
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

} // namespace

void TestCoreLibreOffice::twoLettersAsPdf() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed (no soffice on the PATH); scripts/deps installs "
              "libreoffice-writer-nogui");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext is missing; scripts/deps installs poppler-utils");
    TestDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("tmp")));
    dir.write(QStringLiteral("rows.csv"), "Title,LastName,Product,Amount,Address\n"
                                          "Dr.,Smith,A4 paper,EUR 120,\"1 High Street\nBristol\"\n"
                                          "Mr.,Jones,Fountain pens,EUR 45,\n");
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    run.setProcessEnvironment(environment);
    run.start(TestDir::appDir() + QStringLiteral("scvfill"),
              {QStringLiteral("--batch"), TestDir::appDir() + QStringLiteral("sample.tdf"),
               QStringLiteral("--data"), dir.filePath(QStringLiteral("rows.csv")),
               QStringLiteral("--output-dir"), dir.filePath(QStringLiteral("out")),
               QStringLiteral("--name"), QStringLiteral("<LastName>"), QStringLiteral("--pdf")});
    QVERIFY(run.waitForFinished(240000));
    const QString output = QString::fromUtf8(run.readAllStandardError());
    QVERIFY2(run.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("2 of 2 letters written, 2 of them as PDF.")),
             qPrintable(output));

    const QString smith = pdfText(dir.filePath(QStringLiteral("out/Smith.pdf")));
    QVERIFY2(smith.contains(QStringLiteral("Dear Dr. Smith,")), qPrintable(smith));
    QVERIFY2(smith.contains(QStringLiteral("1 High Street Bristol")), qPrintable(smith));
    QVERIFY2(smith.contains(QStringLiteral("enquiry about A4 paper")), qPrintable(smith));
    QVERIFY2(smith.contains(QStringLiteral("total price of EUR 120")), qPrintable(smith));
    const QString jones = pdfText(dir.filePath(QStringLiteral("out/Jones.pdf")));
    QVERIFY2(jones.contains(QStringLiteral("Dear Mr. Jones,")), qPrintable(jones));
    QVERIFY2(jones.contains(QStringLiteral("enquiry about Fountain pens")), qPrintable(jones));
    QVERIFY(!jones.contains(QStringLiteral("Smith")));
    // LibreOffice's profile and copies went with the run.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("tmp")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(TestCoreLibreOffice)
#include "tst_core_libreoffice.moc"
