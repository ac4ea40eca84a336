/*
 * Turns a BCP 47 tag into a QLocale and derives from it what letters need: the long date without
 * the weekday, the month names, and the captions of the language picker. longDateFormat is shared
 * by formatLongDate and readLongDate, so a date written in a language reads back with the same
 * pattern. isKnown gates requireKnown, captionOf and choices.
 */
#include "shared/tdf/LetterLanguage.h"

#include "shared/core/ScvError.h"
#include "shared/tdf/TemplateDefinition.h"
#include "shared/text/ListOrder.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace scv {

bool LetterLanguage::isKnown(const QString& tag) {
    // Whitespace around a tag makes it unknown instead of being trimmed away, so a stored tag must
    // match exactly.
    if (tag.trimmed().isEmpty() || tag != tag.trimmed())
        return false;
    // Unknown names fall back to the C locale.
    const QLocale::Language language = QLocale(tag).language();
    return language != QLocale::C && language != QLocale::AnyLanguage;
}

void LetterLanguage::requireKnown(const QString& tag, const QString& path) {
    // The empty tag means no language and passes; only a non-empty tag the locale data does not
    // know throws.
    if (!tag.isEmpty() && !isKnown(tag))
        throw ScvError::formLanguage(path, tag, tdf::LetterTable, tdf::LanguageField);
}

QLocale LetterLanguage::localeOf(const QString& tag) {
    return QLocale(tag);
}

QString LetterLanguage::longDateFormat(const QLocale& locale) {
    // A letter's date names the day, not the weekday: the weekday and the separators that tie
    // it to the rest go, wherever the locale puts it.
    static const QRegularExpression weekday(
        QStringLiteral("^\\s*dddd[,\\s]*|[,\\s]*dddd\\s*$|dddd[,\\s]*"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    return format.trimmed();
}

QString LetterLanguage::formatLongDate(const QDate& date, const QString& tag) {
    const QLocale locale = localeOf(tag);
    return locale.toString(date, longDateFormat(locale));
}

std::optional<QDate> LetterLanguage::readLongDate(const QString& text, const QString& tag) {
    const QLocale locale = localeOf(tag);
    // simplified collapses runs of whitespace, so text with doubled spaces still matches the
    // format.
    const QDate date = locale.toDate(text.simplified(), longDateFormat(locale));
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return date;
}

QStringList LetterLanguage::monthNames(const QString& tag) {
    const QLocale locale = localeOf(tag);
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << locale.standaloneMonthName(month, QLocale::LongFormat);
    return names;
}

QString LetterLanguage::captionOf(const QString& tag) {
    if (!isKnown(tag))
        return tag + QStringLiteral(" (not a known language)");
    const QLocale locale = localeOf(tag);
    QString caption = QLocale::languageToString(locale.language()) + QStringLiteral(", ") + tag;
    // A tag that names a region (or a script) says which after it, so that in a sorted list
    // the language comes first and its regions follow.
    if (tag.contains(QLatin1Char('-')) || tag.contains(QLatin1Char('_')))
        caption += QStringLiteral(" (%1)").arg(QLocale::territoryToString(locale.territory()));
    return caption;
}

QList<LetterLanguage::Choice> LetterLanguage::choices() {
    QSet<QString> seen;
    QStringList captions;
    QHash<QString, QString> tags;
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : all) {
        if (locale.language() == QLocale::C)
            continue;
        // Each locale offers its bare language code and its full name; seen keeps each tag once,
        // as many locales share one language code.
        for (const QString& tag :
             {QLocale::languageToCode(locale.language()), locale.bcp47Name()}) {
            if (tag.isEmpty() || seen.contains(tag) || !isKnown(tag))
                continue;
            seen.insert(tag);
            const QString caption = captionOf(tag);
            captions << caption;
            // The caption carries its tag, which lets the sorted captions be mapped back to their
            // tags.
            tags.insert(caption, tag);
        }
    }
    SortLikeListBox(captions);
    QList<Choice> result;
    for (const QString& caption : captions)
        result << Choice{tags.value(caption), caption};
    return result;
}

} // namespace scv
