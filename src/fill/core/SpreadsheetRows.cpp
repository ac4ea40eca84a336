#include "fill/core/SpreadsheetRows.h"

#include "fill/core/CsvReader.h"
#include "shared/core/InputFile.h"
#include "shared/core/ScratchFiles.h"
#include "shared/core/ScvError.h"
#include "shared/office/OfficeConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace scv::fill {

namespace {

const QString SpreadsheetKind = QStringLiteral("spreadsheet");
const QString ScratchPrefix = QStringLiteral("scvfill-sheet");

// LibreOffice's CSV export: comma, double quote, UTF-8, from the first line, English number
// parsing, no quotes forced, cells as shown, no formulas, blanks kept; then which sheet: one
// written under its own name ("-1": every sheet, each as BASE-SHEET.csv), or, left out, the
// first as BASE.csv.
const QString CsvExport =
    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true,false,false");

OfficeConverter::Export csvFormat(const QString& path, const QString& sheet) {
    OfficeConverter::Export format;
    format.inputSuffix = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
    format.name = QStringLiteral("CSV");
    format.convertTo = sheet.isEmpty() ? CsvExport : CsvExport + QStringLiteral(",-1");
    format.outputSuffix = sheet.isEmpty() ? QStringLiteral(".csv")
                                          : QLatin1Char('-') + sheet + QStringLiteral(".csv");
    format.whole = [](const QString& output) { return QFileInfo(output).isFile(); };
    return format;
}

} // namespace

bool SpreadsheetRows::isSpreadsheet(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("ods") || suffix == QLatin1String("xlsx");
}

SpreadsheetRows::SpreadsheetRows(const QString& path, const QString& sheet) {
    if (!CheckInputFile(path, SpreadsheetKind))
        throw ScvError::couldNotFindFile(path);
    // A sheet's name may not hold a separator in LibreOffice; one that does names none.
    if (sheet.contains(QLatin1Char('/')) || sheet.contains(QLatin1Char('\\')))
        throw ScvError::noSheet(sheet);
    const OfficeConverter office;
    m_scratch =
        std::make_unique<QTemporaryDir>(ScratchDirTemplate(QDir::tempPath(), ScratchPrefix));
    if (!m_scratch->isValid())
        throw ScvError::cannotMakeTemporary(QStringLiteral("folder for LibreOffice"));
    const QString csv = m_scratch->filePath(QStringLiteral("sheet.csv"));
    const std::unique_ptr<OfficeConversion> run =
        office.start({{path, csv}}, csvFormat(path, sheet), LinkPolicy::Refuse);
    run->wait();
    const QString reason = run->reasons().value(0);
    if (!reason.isEmpty() && run->outputMissing(0) && !sheet.isEmpty())
        throw ScvError::noSheet(sheet);
    if (!reason.isEmpty())
        throw ScvError::unreadableSheet(reason, CalcPackage);
    m_csv = std::make_unique<CsvReader>(csv);
}

SpreadsheetRows::~SpreadsheetRows() = default;

QStringList SpreadsheetRows::header() const {
    return m_csv->header();
}

bool SpreadsheetRows::next(QStringList& fields) {
    return m_csv->next(fields);
}

} // namespace scv::fill
