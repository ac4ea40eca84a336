#include "shared/merge/LetterMerge.h"

#include "shared/core/ScvError.h"
#include "shared/merge/LongDate.h"
#include "shared/seam/Interaction.h"
#include "shared/tdf/TemplateDefinitionFile.h"
#include "shared/text/TextCodecs.h"

#include <QDir>
#include <QLocale>

namespace scv {

namespace {

const QString Eoln = QStringLiteral("<eoln>");
const QString ParBreak = QStringLiteral("<eoln>\\par ");

QString lengthLimit() {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(MaxTextLength);
}

// A value, the salutation or the letter past the limit of texts: whichever it was, the letter
// cannot be made.
ScvError letterTooLong() {
    return ScvError(
        ErrorNumber::Overflow,
        QStringLiteral("The letter would be longer than %1 characters").arg(lengthLimit()));
}

void append(QString& letter, QStringView piece) {
    if (piece.size() > MaxTextLength - letter.size())
        throw letterTooLong();
    letter += piece;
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
    const qsizetype a = section.indexOf(QLatin1Char('<')) + 1; // 1-based, 0 for none
    const qsizetype b = section.indexOf(QLatin1Char('>')) + 1;
    const qsizetype length = b - a - 1;
    if (length < 0)
        throw ScvError::invalidArgument();
    return section.mid(a, length);
}

QString LetterMerge::ValueLineBreaks(const QString& value) {
    QString v = value;
    Replace(v, CRLF, ParBreak);
    Replace(v, Eoln, CRLF);
    return v;
}

namespace {

// One pass over the template: each "[" and "]" is searched for once from where the scan
// stands, and the letter only grows at its end.
QString mergeLetter(const QString& templateText, const LetterMerge::ValueLookup& lookup,
                    const UserSettings& settings, const QDate& today, const QString& language) {
    const QString& t = templateText;
    QString letter;
    letter.reserve(t.size());
    qsizetype i = 0; // 0-based start of the literal run
    while (true) {
        const qsizetype p = t.indexOf(QLatin1Char('['), i);
        append(letter,
               p < 0 ? QStringView(t).sliced(qMin(i, t.size())) : QStringView(t).sliced(i, p - i));
        // The "]" is searched from the start of the literal run, not from the "[": a "]" in
        // literal text makes the section's length negative.
        const qsizetype close = i <= t.size() ? t.indexOf(QLatin1Char(']'), i) : -1;
        if (p < 0)
            break;
        if (close < 0) {
            ShowError(QStringLiteral("No matching ] bracket!"));
            break;
        }
        const qsizetype length = close - p - 1;
        if (length < 0)
            throw ScvError::invalidArgument();
        QString section = t.mid(p + 1, length);
        const QString name = LetterMerge::ExtractVariableName(section);
        const std::optional<QString> value = lookup(name);
        if (!value) {
            ShowError(QStringLiteral("Invalid Variable."));
            break;
        }
        if (!value->isEmpty()) {
            Replace(section, QLatin1Char('<') + name + QLatin1Char('>'),
                    LetterMerge::ValueLineBreaks(*value));
            append(letter, section);
        }
        i = close + 1;
    }

    Replace(letter, QStringLiteral("/current date/"), LongDate::FormatLetterDate(today, language));
    Replace(letter, QStringLiteral("/salutation/"),
            LetterMerge::ValueLineBreaks(settings.Salutation));
    Replace(letter, QStringLiteral("/name/"), settings.Name);
    return letter;
}

} // namespace

QString LetterMerge::MergeLetter(const QString& templateText, const ValueLookup& lookup,
                                 const UserSettings& settings, const QDate& today,
                                 const QString& language) {
    try {
        return mergeLetter(templateText, lookup, settings, today, language);
    } catch (const ScvError& error) {
        if (error.number() == ErrorNumber::Overflow)
            throw letterTooLong();
        throw;
    }
}

} // namespace scv
