#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace scv::fill {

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
} // namespace LongDate

} // namespace scv::fill
