/*
 * Maps the four letter formats to their command-line names through one table and derives each
 * format's path from the RTF letter's. It also checks that a written file is complete: PDF through
 * IsWholePdf, DOCX and ODT through IsWholeZip, and RTF by its first and last bytes.
 */
#include "shared/office/LetterFormat.h"

#include "shared/office/WholePdf.h"
#include "shared/office/WholeZip.h"

#include <QFile>
#include <QFileInfo>

namespace scv {

namespace {

struct Entry {
    LetterFormat format;
    const char* name;
};

// The table's order is the order names() lists and named() searches, and each name is also the
// file extension.
constexpr Entry Entries[] = {{LetterFormat::Rtf, "rtf"},
                             {LetterFormat::Pdf, "pdf"},
                             {LetterFormat::Docx, "docx"},
                             {LetterFormat::Odt, "odt"}};

} // namespace

std::optional<LetterFormat> LetterFormats::named(const QString& name) {
    for (const Entry& entry : Entries) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.format;
    }
    return std::nullopt;
}

QStringList LetterFormats::names() {
    QStringList result;
    for (const Entry& entry : Entries)
        result << QLatin1String(entry.name);
    return result;
}

QString LetterFormats::name(LetterFormat format) {
    for (const Entry& entry : Entries) {
        if (entry.format == format)
            return QLatin1String(entry.name);
    }
    return QString();
}

bool LetterFormats::converted(LetterFormat format) {
    return format != LetterFormat::Rtf;
}

// Only a ".rtf" ending, in any case, is replaced: "a.RTF" becomes "a.pdf", while "a.txt" becomes
// "a.txt.pdf".
QString LetterFormats::beside(const QString& rtfPath, LetterFormat format) {
    const QString extension = QLatin1Char('.') + name(format);
    if (rtfPath.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive))
        return rtfPath.chopped(4) + extension;
    return rtfPath + extension;
}

bool LetterFormats::isWhole(LetterFormat format, const QString& path) {
    switch (format) {
    case LetterFormat::Pdf:
        return IsWholePdf(path);
    case LetterFormat::Docx:
    case LetterFormat::Odt:
        // Both are ZIP packages.
        return IsWholeZip(path);
    case LetterFormat::Rtf:
        break;
    }
    // RTF is one group: it ends with the brace that closes the first.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.read(5) != "{\\rtf")
        return false;
    // Only the last 64 bytes are read, and trimmed() lets whitespace follow the closing brace.
    return file.seek(qMax<qint64>(0, file.size() - 64)) && file.readAll().trimmed().endsWith('}');
}

} // namespace scv
