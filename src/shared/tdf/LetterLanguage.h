#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace scv {

// The language a form's letters are written in, as a BCP 47 tag ("de", "fr-CH", "en-GB"):
// its long date form (the locale's long form without the weekday: "14. Dezember 2026") and
// its month names. An empty tag is no language; callers keep their English form for it.
namespace LetterLanguage {

// A tag the locale data knows; "" is not a language.
bool isKnown(const QString& tag);
// Throws ScvError (5) naming the form at path and the tag, unless the tag is "" or known.
void requireKnown(const QString& tag, const QString& path);
QLocale localeOf(const QString& tag);
// The locale's long date format without the weekday.
QString longDateFormat(const QLocale& locale);
QString formatLongDate(const QDate& date, const QString& tag);
// A date written in the tag's long date form, read back; nothing for other text.
std::optional<QDate> readLongDate(const QString& text, const QString& tag);
// The twelve month names as a date list shows them, January first.
QStringList monthNames(const QString& tag);

struct Choice {
    QString tag;
    QString caption; // "German, de-CH (Switzerland)"
};
// Every language and region the locale data knows, sorted by caption.
QList<Choice> choices();
QString captionOf(const QString& tag);

} // namespace LetterLanguage

} // namespace scv
