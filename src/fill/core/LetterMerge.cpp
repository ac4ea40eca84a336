/*
 * Merges a template with variable values. MergeLetter copies literal text and, for each
 * "[...<Name>...]" section, asks the lookup for Name. It keeps the section with the placeholder
 * replaced when the value is non-empty and drops the whole section when it is empty. After the
 * scan it replaces the markers for today's date, the salutation and the name from the settings.
 */
#include "fill/core/LetterMerge.h"

#include "fill/core/LongDate.h"
#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"
#include "shared/tdf/TemplateDefinitionFile.h"
#include "shared/text/TextCodecs.h"

#include <QDir>

namespace scv::fill {

namespace {

const QString Eoln = QStringLiteral("<eoln>");
const QString ParBreak = QStringLiteral("<eoln>\\par ");

// Positions of the scan are 16-bit numbers.
void checkPosition(qsizetype position) {
    // Throws an overflow when position + 1 exceeds MaxTextLength.
    if (position + 1 > MaxTextLength)
        throw ScvError::overflow();
}

} // namespace

QString LetterMerge::TemplatePath(const QString& templateField, const QString& programDir,
                                  const QString& formPath) {
    return ResolveTemplatePath(templateField, programDir, formPath);
}

QString LetterMerge::ReadTemplateFile(const QString& path) {
    return GrabText(path);
}

QString LetterMerge::ExtractVariableName(const QString& section) {
    // Example: "Dear <Name>," has '<' at index 5 and '>' at 10, so a = 6, b = 11 and length = 4,
    // giving "Name". A missing '>' makes b 0 and the length negative, which throws.
    const qsizetype a = section.indexOf(QLatin1Char('<')) + 1; // 1-based, 0 for none
    const qsizetype b = section.indexOf(QLatin1Char('>')) + 1;
    const qsizetype length = b - a - 1;
    if (length < 0)
        throw ScvError::invalidArgument();
    return section.mid(a, length);
}

QString LetterMerge::ValueLineBreaks(const QString& value) {
    // The order matters: CR LF first becomes "<eoln>\par ", then every "<eoln>" becomes CR LF. For
    // example, "A\r\nB" becomes "A<eoln>\par B" and then "A\r\n\par B".
    QString v = value;
    Replace(v, CRLF, ParBreak);
    Replace(v, Eoln, CRLF);
    return v;
}

QString LetterMerge::MergeLetter(const QString& templateText, const ValueLookup& lookup,
                                 const UserSettings& settings, const QDate& today) {
    const QString& t = templateText;
    QString letter;
    qsizetype i = 0; // 0-based start of the literal run
    while (true) {
        const qsizetype p = t.indexOf(QLatin1Char('['), i);
        if (p >= 0)
            checkPosition(p);
        letter += p < 0 ? t.mid(i) : t.mid(i, p - i);
        // The "]" is searched from the start of the literal run, not from the "[": a "]" in
        // literal text makes the section's length negative.
        const qsizetype close = i <= t.size() ? t.indexOf(QLatin1Char(']'), i) : -1;
        if (close >= 0)
            checkPosition(close);
        if (p < 0)
            break;
        // The literal text before the '[' is already in the letter; the text from the '[' onward
        // is dropped, but the markers below are still replaced.
        if (close < 0) {
            ShowError(QStringLiteral("No matching ] bracket!"));
            break;
        }
        const qsizetype length = close - p - 1;
        if (length < 0)
            throw ScvError::invalidArgument();
        QString section = t.mid(p + 1, length);
        const QString name = ExtractVariableName(section);
        const std::optional<QString> value = lookup(name);
        // An unknown variable stops the scan after its message; the rest of the template is left
        // out of the letter.
        if (!value) {
            ShowError(QStringLiteral("Invalid Variable."));
            break;
        }
        // An empty value drops the whole section, including any literal text inside the brackets.
        if (!value->isEmpty()) {
            Replace(section, QLatin1Char('<') + name + QLatin1Char('>'), ValueLineBreaks(*value));
            letter += section;
        }
        i = close + 1;
    }

    Replace(letter, QStringLiteral("/current date/"), LongDate::FormatLongDate(today));
    Replace(letter, QStringLiteral("/salutation/"), ValueLineBreaks(settings.Salutation));
    Replace(letter, QStringLiteral("/name/"), settings.Name);
    return letter;
}

} // namespace scv::fill
