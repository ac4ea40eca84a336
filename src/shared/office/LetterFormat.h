#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace scv {

// The kinds of file a letter is written as. The merge always makes RTF; the others are made
// from it by LibreOffice.
enum class LetterFormat { Rtf, Pdf, Docx, Odt };

namespace LetterFormats {
// The format a command-line name ("rtf", "pdf", "docx", "odt", any case) stands for.
std::optional<LetterFormat> named(const QString& name);
// The names named() takes, in the order the usage lists them.
QStringList names();
// The name, which is also the file name's extension without the dot.
QString name(LetterFormat format);
// Whether LibreOffice makes it from the RTF letter.
bool converted(LetterFormat format);
// The letter's path in this format: ".rtf" replaced, or the extension added.
QString beside(const QString& rtfPath, LetterFormat format);
// Whether the file at path is written to its end as this format (IsWholePdf, IsWholeZip).
bool isWhole(LetterFormat format, const QString& path);
} // namespace LetterFormats

} // namespace scv
