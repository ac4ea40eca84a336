// scvfill --batch --data SHEET.ods|.xlsx [--sheet NAME]: letters from a spreadsheet that the
// real LibreOffice makes here, its dates and numbers as the spreadsheet shows them.
#include "BatchTestSupport.h"
#include "FillTestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace scv;

namespace {

// A flat spreadsheet of two sheets: "Clients" with a date shown as day.month.year and an
// amount with two decimals and thousands grouped; "Old Clients" with one row of text.
QByteArray flatSpreadsheet() {
    const auto text = [](const char* value) {
        return QByteArray("<table:table-cell office:value-type=\"string\"><text:p>") + value +
               "</text:p></table:table-cell>";
    };
    const auto row = [](const QByteArray& cells) {
        return "<table:table-row>" + cells + "</table:table-row>";
    };
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
               "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
               "office:version=\"1.2\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
               "<office:automatic-styles><number:date-style style:name=\"D\">"
               "<number:day number:style=\"long\"/><number:text>.</number:text>"
               "<number:month number:style=\"long\"/><number:text>.</number:text>"
               "<number:year number:style=\"long\"/></number:date-style>"
               "<number:number-style style:name=\"N\"><number:number number:decimal-places=\"2\" "
               "number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>"
               "<style:style style:name=\"cd\" style:family=\"table-cell\" "
               "style:data-style-name=\"D\"/>"
               "<style:style style:name=\"cn\" style:family=\"table-cell\" "
               "style:data-style-name=\"N\"/></office:automatic-styles>"
               "<office:body><office:spreadsheet><table:table table:name=\"Clients\">") +
           row(text("Name") + text("Due") + text("amount")) +
           row(text("Ann") +
               "<table:table-cell table:style-name=\"cd\" office:value-type=\"date\" "
               "office:date-value=\"2024-03-05\"/><table:table-cell table:style-name=\"cn\" "
               "office:value-type=\"float\" office:value=\"1234.5\"/>") +
           row(text("Bo") +
               "<table:table-cell table:style-name=\"cd\" office:value-type=\"date\" "
               "office:date-value=\"2025-12-31\"/><table:table-cell table:style-name=\"cn\" "
               "office:value-type=\"float\" office:value=\"7\"/>") +
           "</table:table><table:table table:name=\"Old Clients\">" + row(text("Name")) +
           row(text("Cy")) + "</table:table></office:spreadsheet></office:body></office:document>";
}

} // namespace

class TestCoreBatchSheets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sheets_data();
    void sheets();

private:
    BatchDir m_batch;
};

void TestCoreBatchSheets::initTestCase() {
    const QString office = QStandardPaths::findExecutable("soffice");
    QVERIFY2(!office.isEmpty(), "LibreOffice (scripts/deps installs it)");
    m_batch.dir.write("clients.fods", flatSpreadsheet());
    for (const QString format : {"ods", "xlsx"}) {
        QProcess convert;
        convert.setProcessEnvironment(m_batch.environment(QString()));
        convert.start(office, {"-env:UserInstallation=file://" + m_batch.dir.filePath("profile"),
                               "--headless", "--convert-to", format, "--outdir", m_batch.dir.path(),
                               m_batch.dir.filePath("clients.fods")});
        QVERIFY(convert.waitForFinished(180000));
        QVERIFY2(QFileInfo::exists(m_batch.dir.filePath("clients." + format)),
                 convert.readAll().constData());
    }
    FormContent form;
    form.variables = {{"Name", tdf::KindMemoInsert, "", ""},
                      {"Due", tdf::KindMemoInsert, "", ""},
                      {"Amount", tdf::KindMemoInsert, "", ""}};
    form.steps = {{"Name", "n"}, {"Due", "d"}, {"Amount", "a"}};
    form.templateField = m_batch.dir.filePath("sheet.rtf");
    m_batch.dir.write("sheet.rtf", "[N=<Name>;][D=<Due>;][A=<Amount>;]");
    makeForm(m_batch.dir, "sheet.tdf", form);
}

void TestCoreBatchSheets::sheets_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sheet"); // the --sheet arguments
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("letters"); // 0001.rtf, 0002.rtf, ...
    QTest::addColumn<QString>("reported");
    const QStringList clients = {"N=Ann;D=05.03.2024;A=1,234.50;\r\n",
                                 "N=Bo;D=31.12.2025;A=7.00;\r\n"};
    for (const QString format : {"ods", "xlsx"}) {
        const auto row = [&format](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(format + ": " + name)) << "clients." + format;
        };
        row("the first sheet") << QStringList() << 0 << clients << "2 of 2 letters written.";
        row("a sheet by its name") << QStringList{"--sheet", "Old Clients"} << 0
                                   << QStringList{"N=Cy;\r\n"} << "1 of 1 letters written.";
        row("a sheet that does not exist")
            << QStringList{"--sheet", "Nobody"} << 2 << QStringList()
            << "Error reading %1: The spreadsheet has no sheet \"Nobody\"";
    }
    QTest::newRow("a sheet of a CSV file")
        << "rows.csv" << QStringList{"--sheet", "Clients"} << 2 << QStringList()
        << "--sheet names a sheet of a spreadsheet (.ods, .xlsx), and a CSV file has none";
    QTest::newRow("a file that is no spreadsheet")
        << "sheet.xlsx" << QStringList() << 2 << QStringList()
        << "Error reading %1: LibreOffice could not convert";
}

void TestCoreBatchSheets::sheets() {
    QFETCH(QString, file);
    QFETCH(QStringList, sheet);
    QFETCH(int, exitCode);
    QFETCH(QStringList, letters);
    QFETCH(QString, reported);
    m_batch.dir.write("rows.csv", "Name\nAnn\n");
    m_batch.dir.write("sheet.xlsx", "Name\nAnn\n");
    const QString out = m_batch.dir.filePath(QString("out-%1").arg(QTest::currentDataTag()));
    const QString path = m_batch.dir.filePath(file);
    const BatchDir::Result result =
        m_batch.run(QStringList{"--batch", m_batch.dir.filePath("sheet.tdf"), "--data", path,
                                "--output-dir", out} +
                    sheet);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.output));
    QVERIFY2(result.output.contains(QString(reported).replace("%1", path)),
             qPrintable(result.output));
    QCOMPARE(QFileInfo::exists(out), exitCode != 2);
    for (int k = 0; k < letters.size(); ++k)
        QCOMPARE(
            m_batch.dir.read(
                QString("%1/%2.rtf").arg(QFileInfo(out).fileName()).arg(k + 1, 4, 10, QChar('0'))),
            letters.at(k).toUtf8());
}

QTEST_GUILESS_MAIN(TestCoreBatchSheets)
#include "tst_core_batch_sheets.moc"
