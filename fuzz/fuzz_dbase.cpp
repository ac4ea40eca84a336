// The dBASE reader: any bytes in a .dbf give rows of the table's fields or the table-format
// error, never a read past the file.
#include "FuzzSupport.h"
#include "shared/core/ScvError.h"
#include "shared/store/DbaseFile.h"
#include "shared/store/PrefixPattern.h"
#include "shared/store/RowBuffer.h"

using namespace scv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeScratch(QStringLiteral("table.dbf"), bytes);
    std::unique_ptr<DbaseFile> table;
    try {
        table = std::make_unique<DbaseFile>(path);
    } catch (const ScvError& error) {
        FUZZ_CHECK_MSG(error.number() == ErrorNumber::ExternalTableFormat, error.description());
        return 0;
    }
    FUZZ_CHECK(size >= 32);
    const quint32 records =
        quint32(data[4]) | quint32(data[5]) << 8 | quint32(data[6]) << 16 | quint32(data[7]) << 24;
    RowBuffer rows;
    try {
        table->read(rows);
    } catch (const ScvError& error) {
        FUZZ_CHECK_MSG(error.number() == ErrorNumber::ExternalTableFormat, error.description());
        return 0;
    }
    FUZZ_CHECK(rows.columnCount() == table->fieldNames().size());
    FUZZ_CHECK(quint64(rows.rowCount()) <= records);
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        for (int column = 0; column < rows.columnCount(); ++column)
            rows.value(row, column);
    }
    if (table->fieldNames().isEmpty())
        return 0;
    // A look-up keeps only rows of the whole read.
    RowBuffer found;
    const PrefixPattern pattern(QStringLiteral("a"));
    table->read(found, 0, &pattern);
    FUZZ_CHECK(found.rowCount() <= rows.rowCount());
    for (qsizetype row = 0; row < found.rowCount(); ++row)
        FUZZ_CHECK(rows.indexOfRowid(found.rowid(row)) >= 0);
    return 0;
}
