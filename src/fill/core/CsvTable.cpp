/*
 * Reads a whole CSV file into memory and parses it in one libcsv pass. Callbacks gather raw field
 * bytes row by row, and only after parsing is one encoding chosen for the whole file and every
 * field decoded. The first collected row becomes the header and the rest become the data rows.
 */
#include "fill/core/CsvTable.h"

#include "shared/core/InputFile.h"
#include "shared/core/ScvError.h"
#include "shared/text/TextDecoding.h"

#include <QFile>
#include <csv.h>
#include <memory>

namespace scv::fill {

namespace {

// What the parser's callbacks collect: raw bytes per field, decoded once the encoding of the
// whole file is known.
struct Collected {
    QList<QList<QByteArray>> rows;
    QList<QByteArray> row;
};

void onField(void* data, size_t size, void* collected) {
    auto& c = *static_cast<Collected*>(collected);
    c.row.append(size == 0 ? QByteArray()
                           : QByteArray(static_cast<const char*>(data), qsizetype(size)));
}

void onRowEnd(int, void* collected) {
    auto& c = *static_cast<Collected*>(collected);
    // Appends a copy of the row, then clears it for the next row.
    c.rows.append(c.row);
    c.row.clear();
}

// RFC 4180: spaces are part of a field.
int noSpaces(unsigned char) {
    return 0;
}

struct ParserFree {
    void operator()(csv_parser* parser) const {
        csv_free(parser);
        delete parser;
    }
};

const QString DataFileKind = QStringLiteral("data file");

ScvError invalidCsv(const QString& reason) {
    return ScvError(ErrorNumber::InvalidArgument, reason);
}

} // namespace

CsvTable CsvTable::read(const QString& path) {
    QFile file;
    OpenInputFile(file, path, DataFileKind, MaxFileSize);
    QByteArray bytes;
    // This is only a capacity hint; the loop below still enforces MaxFileSize if the file grew.
    bytes.reserve(file.size());
    // Block by block, and no further than the limit, also when the file grew since it was
    // opened.
    for (;;) {
        const QByteArray block = file.read(1 << 20);
        if (file.error() != QFileDevice::NoError)
            throw ScvError::cannotRead(ErrorNumber::PathFileAccess, path, file.errorString());
        if (block.isEmpty())
            break;
        bytes += block;
        // Checked after each append: a file of exactly MaxFileSize bytes passes, and one byte more
        // throws.
        if (bytes.size() > MaxFileSize)
            throw InputTooLarge(DataFileKind, path, MaxFileSize);
    }
    return parse(bytes);
}

CsvTable CsvTable::parse(const QByteArray& bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);

    std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
    if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
        // Freed directly, so ParserFree's csv_free does not run on a parser that csv_init did not
        // set up.
        delete parser.release();
        throw invalidCsv(QStringLiteral("The CSV reader cannot start"));
    }
    csv_set_space_func(parser.get(), noSpaces);
    Collected collected;
    const size_t parsed = csv_parse(parser.get(), data.constData(), size_t(data.size()), onField,
                                    onRowEnd, &collected);
    const bool finished =
        parsed == size_t(data.size()) && csv_fini(parser.get(), onField, onRowEnd, &collected) == 0;
    if (!finished) {
        throw invalidCsv(QStringLiteral("The data is not valid CSV after row %1: %2")
                             .arg(collected.rows.size())
                             .arg(QString::fromLatin1(csv_strerror(csv_error(parser.get())))));
    }
    if (collected.rows.isEmpty())
        throw invalidCsv(QStringLiteral("The data has no header row"));

    // One encoding for the whole file, as for every text file of the user.
    const bool utf8 = IsValidUtf8(data);
    const auto decode = [utf8](const QByteArray& field) {
        return utf8 ? QString::fromUtf8(field) : DecodeWindows1252(field);
    };
    CsvTable table;
    for (qsizetype r = 0; r < collected.rows.size(); ++r) {
        QStringList fields;
        for (const QByteArray& field : collected.rows.at(r))
            fields << decode(field);
        // Row 0 is the header; since an empty table threw above, every returned table has one.
        if (r == 0)
            table.header = fields;
        else
            table.rows << fields;
    }
    return table;
}

} // namespace scv::fill
