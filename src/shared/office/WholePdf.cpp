/*
 * Checks that a PDF was written to its end. ReadFileEnds gives the file, which must start with
 * "%PDF-", and its last kilobyte. The tail must end in "%%EOF" with only PDF white space after it,
 * and its startxref offset must land on a classic "xref" table or an "N G obj" cross-reference
 * stream inside the file.
 */
#include "shared/office/WholePdf.h"

#include "shared/office/FileEnds.h"

#include <QByteArray>
#include <cctype>

namespace scv {

namespace {

constexpr qint64 PdfTailSize = 1024;

bool isPdfSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

// "N G obj" at the start of bytes: a cross-reference stream's object.
bool startsWithObject(const QByteArray& bytes) {
    qsizetype k = 0;
    // Two numbers, each needing at least one digit and then at least one white-space character:
    // "12 0 obj" passes, "12obj" does not.
    for (int number = 0; number < 2; ++number) {
        const qsizetype digits = k;
        while (k < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes.at(k))))
            ++k;
        if (k == digits || k >= bytes.size() || !isPdfSpace(bytes.at(k)))
            return false;
        while (k < bytes.size() && isPdfSpace(bytes.at(k)))
            ++k;
    }
    return bytes.mid(k).startsWith("obj");
}

} // namespace

bool IsWholePdf(const QString& path) {
    const std::optional<FileEnds> ends =
        ReadFileEnds(path, QByteArrayLiteral("%PDF-"), PdfTailSize);
    if (!ends)
        return false;
    const QByteArray& tail = ends->tail;
    const qsizetype eof = tail.lastIndexOf("%%EOF");
    if (eof < 0)
        return false;
    // eof + 5 skips "%%EOF" itself. A final CR LF may follow it, but any other byte means more was
    // written after the marker.
    for (qsizetype k = eof + 5; k < tail.size(); ++k) {
        if (!isPdfSpace(tail.at(k)))
            return false;
    }
    // Searching back from eof takes the startxref that belongs to this last "%%EOF".
    const qsizetype startxref = tail.lastIndexOf("startxref", eof);
    if (startxref < 0)
        return false;
    const qsizetype numberStart = startxref + 9;
    bool ok = false;
    const qint64 offset = tail.mid(numberStart, eof - numberStart).trimmed().toLongLong(&ok);
    // tailStart + startxref is the keyword's offset in the whole file. For example, with a tail
    // starting at 9000 and the keyword at 980, the table must start below 9980.
    if (!ok || offset <= 0 || offset >= ends->tailStart + startxref)
        return false;
    if (!ends->file->seek(offset))
        return false;
    const QByteArray target = ends->file->read(32);
    return target.startsWith("xref") || startsWithObject(target);
}

} // namespace scv
