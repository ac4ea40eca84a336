#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace scv {

// The long date form of every stored date: "January 5, 1997", English month names whatever
// the locale.
namespace LongDate {
const QStringList& monthNames();
QString FormatLongDate(const QDate& date);
// Reads the long date form back (also the ISO form yyyy-mm-dd); nothing for other text.
std::optional<QDate> ReadLongDate(const QString& text);
// The date of year, month and day, a day beyond the month's end carrying into the
// following month (day 31 of April is May 1).
QDate Compose(int year, int month, int day);

// A date as a letter in language (a BCP 47 tag) writes it: that language's long date form
// ("14. Dezember 2026"), or the long date form above for "".
QString FormatLetterDate(const QDate& date, const QString& language);
// A date typed as the date frame shows it for language: that language's long date form,
// and always the stored long date form and the ISO form.
std::optional<QDate> ReadLetterDate(const QString& text, const QString& language);
// The month names of the date frame: the language's, or the English ones for "".
QStringList monthNames(const QString& language);
} // namespace LongDate

} // namespace scv
