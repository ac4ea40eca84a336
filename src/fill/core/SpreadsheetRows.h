#pragma once

#include "fill/core/RowSource.h"

#include <memory>

class QTemporaryDir;

namespace scv::fill {

class CsvReader;

// The rows of one sheet of a spreadsheet (.ods, .xlsx): LibreOffice writes the sheet as CSV,
// each cell as the spreadsheet shows it (dates and numbers in their formats), into a scratch
// folder, and the rows are read from there as from any CSV file. The conversion goes through
// a run of OfficeConverter (its own profile, its idle limit, its process group).
class SpreadsheetRows : public RowSource {
public:
    static inline const QString CalcPackage = QStringLiteral("libreoffice-calc-nogui");

    // Whether path names a spreadsheet by its extension.
    static bool isSpreadsheet(const QString& path);

    // sheet "" = the first. Throws ScvError: the file is missing or no regular file, no
    // LibreOffice, it cannot read the file, or the sheet does not exist.
    SpreadsheetRows(const QString& path, const QString& sheet);
    ~SpreadsheetRows() override;

    QStringList header() const override;
    bool next(QStringList& fields) override;

private:
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<CsvReader> m_csv;
};

} // namespace scv::fill
