/*
 * Streams CSV rows. next hands out rows from a queue. fill refills that queue by feeding 64 KiB
 * blocks to libcsv, whose callbacks build each row's raw fields and push finished rows onto it.
 * The constructor sets libcsv up in strict mode and takes the first row as the header, so callers
 * of next see only data rows.
 */
#include "fill/core/CsvReader.h"

#include "shared/core/InputFile.h"
#include "shared/core/ScvError.h"
#include "shared/text/TextDecoding.h"

#include <csv.h>

namespace scv::fill {

namespace {

const QString DataFileKind = QStringLiteral("data file");
constexpr qint64 BlockSize = 64 * 1024;

// Points the libcsv callbacks straight at the reader's members, so parsed fields and rows land in
// the reader itself.
struct Target {
    QList<QByteArray>& field;
    QList<QList<QByteArray>>& ready;
    qint64& rows;
};

void onField(void* data, size_t size, void* target) {
    auto& t = *static_cast<Target*>(target);
    t.field.append(size == 0 ? QByteArray()
                             : QByteArray(static_cast<const char*>(data), qsizetype(size)));
}

void onRowEnd(int, void* target) {
    auto& t = *static_cast<Target*>(target);
    // std::exchange moves the finished row into the queue and leaves the field list empty for the
    // next row.
    t.ready.append(std::exchange(t.field, {}));
    ++t.rows;
}

// RFC 4180: spaces are part of a field.
int noSpaces(unsigned char) {
    return 0;
}

ScvError invalidCsv(const QString& reason) {
    return ScvError(ErrorNumber::InvalidArgument, reason);
}

} // namespace

void CsvReader::ParserFree::operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
}

CsvReader::CsvReader(const QString& path) : m_path(path) {
    OpenInputFile(m_file, path, DataFileKind, MaxFileSize);
    m_parser.reset(new csv_parser);
    if (csv_init(m_parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
        // Deleted directly rather than through ParserFree, so csv_free does not run on a parser
        // that csv_init failed to set up.
        delete m_parser.release();
        throw invalidCsv(QStringLiteral("The CSV reader cannot start"));
    }
    csv_set_space_func(m_parser.get(), noSpaces);
    if (!next(m_header))
        throw invalidCsv(QStringLiteral("The data has no header row"));
}

CsvReader::~CsvReader() = default;

bool CsvReader::next(QStringList& fields) {
    if (m_taken == m_ready.size()) {
        m_ready.clear();
        m_taken = 0;
        if (!fill())
            return false;
    }
    fields.clear();
    for (const QByteArray& field : std::as_const(m_ready.at(m_taken)))
        fields << decode(field);
    // The taken row is emptied at once, which frees its bytes while the rest of the queue waits.
    m_ready[m_taken++].clear();
    return true;
}

bool CsvReader::fill() {
    Target target{m_field, m_ready, m_rowsDone};
    // A block can end in mid-row and yield no complete row, so reading goes on until a row is
    // queued or the input ends.
    while (m_ready.isEmpty() && !m_ended) {
        QByteArray block = m_file.read(BlockSize);
        if (m_file.error() != QFileDevice::NoError)
            throw ScvError::cannotRead(ErrorNumber::PathFileAccess, m_path, m_file.errorString());
        m_read += block.size();
        // No further than the limit, also when the file grew since it was opened.
        if (m_read > MaxFileSize)
            throw InputTooLarge(DataFileKind, m_path, MaxFileSize);
        if (m_atStart && !block.isEmpty()) {
            if (block.startsWith("\xEF\xBB\xBF"))
                block.remove(0, 3);
            m_atStart = false;
        }
        bool parsed = false;
        if (block.isEmpty()) {
            m_ended = true;
            // An empty read is the end: csv_fini flushes a last row that has no line break after
            // it, and fails on an open quote.
            parsed = csv_fini(m_parser.get(), onField, onRowEnd, &target) == 0;
        } else {
            parsed = csv_parse(m_parser.get(), block.constData(), size_t(block.size()), onField,
                               onRowEnd, &target) == size_t(block.size());
        }
        if (!parsed) {
            m_ended = true;
            // Marked ended with an empty queue, so a later next returns false instead of parsing
            // on.
            m_ready.clear();
            throw invalidCsv(
                QStringLiteral("The data is not valid CSV after row %1: %2")
                    .arg(m_rowsDone)
                    .arg(QString::fromLatin1(csv_strerror(csv_error(m_parser.get())))));
        }
    }
    return !m_ready.isEmpty();
}

QString CsvReader::decode(const QByteArray& field) {
    // The switch is for good: fields already returned stay UTF-8, and every later field is decoded
    // as Windows-1252.
    if (m_utf8 && !IsValidUtf8(field))
        m_utf8 = false;
    return m_utf8 ? QString::fromUtf8(field) : DecodeWindows1252(field);
}

} // namespace scv::fill
