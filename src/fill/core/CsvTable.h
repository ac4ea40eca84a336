#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace scv::fill {

// A table of texts read from CSV (RFC 4180) with libcsv: fields may be quoted, with doubled
// quotes and line breaks inside; blanks around unquoted fields are part of the field; blank
// lines are skipped. Bytes are UTF-8 (a byte-order mark is dropped) or, when they are not
// valid UTF-8, Windows-1252. The first row is the header.
class CsvTable {
public:
    // The largest data file read: the table is held in memory, some five times the file's
    // size, and a gibibyte is millions of letters.
    static constexpr qint64 MaxFileSize = qint64(1) << 30;

    QStringList header;
    QList<QStringList> rows;

    // Throws ScvError: the file cannot be read, is no regular file (a pipe or a device might
    // never end) or is larger than MaxFileSize, it is not valid CSV (an unterminated quote, a
    // quote inside an unquoted field, text after a closing quote), or it has no header row.
    static CsvTable read(const QString& path);
    static CsvTable parse(const QByteArray& bytes);
};

} // namespace scv::fill
