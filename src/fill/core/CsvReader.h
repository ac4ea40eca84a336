#pragma once

#include "fill/core/RowSource.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <memory>

struct csv_parser;

namespace scv::fill {

// The rows of a CSV file (RFC 4180), read with libcsv a block at a time: fields may be
// quoted, with doubled quotes and line breaks inside; blanks around unquoted fields are part
// of the field; blank lines are skipped. The first row is the header. Bytes are UTF-8 (a
// byte-order mark is dropped); from the first field that is not valid UTF-8 on, the file is
// read as Windows-1252.
class CsvReader : public RowSource {
public:
    // The largest data file read, a bound on one run: a gibibyte is millions of letters.
    static constexpr qint64 MaxFileSize = qint64(1) << 30;

    // Throws ScvError: the file cannot be read, is no regular file (a pipe or a device might
    // never end) or is larger than MaxFileSize, or it has no header row.
    explicit CsvReader(const QString& path);
    ~CsvReader() override;

    QStringList header() const override { return m_header; }
    // Throws ScvError also for CSV that is not valid: an unterminated quote, a quote inside an
    // unquoted field, text after a closing quote.
    bool next(QStringList& fields) override;

private:
    // Parses blocks until a row is complete or the input ends; false at the end.
    bool fill();
    QString decode(const QByteArray& field);

    struct ParserFree {
        void operator()(csv_parser* parser) const;
    };
    QString m_path;
    QFile m_file;
    bool m_atStart = true;
    bool m_ended = false;
    bool m_utf8 = true;
    qint64 m_read = 0;
    std::unique_ptr<csv_parser, ParserFree> m_parser;
    QList<QByteArray> m_field;        // the fields of the row being parsed
    QList<QList<QByteArray>> m_ready; // rows parsed and not yet taken
    qsizetype m_taken = 0;            // rows taken from m_ready
    qint64 m_rowsDone = 0;            // rows parsed, the header included
    QStringList m_header;
};

} // namespace scv::fill
