/*
 * Writes and reads dates in the English long form ("January 5, 1997") and hands language-specific
 * forms to LetterLanguage. A non-empty language is tried first, and the English form is the
 * fallback when the language is "" or its reading fails. The month-name table is built once and
 * shared by formatting, reading and the date frame's month list.
 */
#include "shared/merge/LongDate.h"

#include "shared/tdf/LetterLanguage.h"

#include <QRegularExpression>

namespace scv {

const QStringList& LongDate::monthNames() {
    static const QStringList names{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

// The year is padded to four digits, so year 987 comes out as "May 1, 0987".
QString LongDate::FormatLongDate(const QDate& date) {
    return monthNames().at(date.month() - 1) + QLatin1Char(' ') + QString::number(date.day()) +
           QStringLiteral(", ") + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

// Each pattern fills year, month and day. Text that matches neither leaves all three at 0, which
// QDate rejects, so the result is nothing.
std::optional<QDate> LongDate::ReadLongDate(const QString& text) {
    static const QRegularExpression longForm(
        QStringLiteral("^\\s*([A-Za-z]+)\\s+(\\d{1,2})\\s*,\\s*(\\d{1,4})\\s*$"));
    static const QRegularExpression isoForm(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    int year = 0, month = 0, day = 0;
    if (const auto match = longForm.match(text); match.hasMatch()) {
        // A name matching none of the twelve leaves month 0 and the date invalid. "february 30,
        // 2001" matches a name but still fails QDate's own check of the day.
        for (int m = 0; m < 12; ++m) {
            if (monthNames().at(m).compare(match.captured(1), Qt::CaseInsensitive) == 0)
                month = m + 1;
        }
        day = match.captured(2).toInt();
        year = match.captured(3).toInt();
    } else if (const auto iso = isoForm.match(text); iso.hasMatch()) {
        year = iso.captured(1).toInt();
        month = iso.captured(2).toInt();
        day = iso.captured(3).toInt();
    }
    const QDate date(year, month, day);
    // The long form takes one to four year digits, so it accepts year 0 ("May 1, 0"), which is
    // refused here.
    if (year < 1 || !date.isValid())
        return std::nullopt;
    return date;
}

QString LongDate::FormatLetterDate(const QDate& date, const QString& language) {
    return language.isEmpty() ? FormatLongDate(date)
                              : LetterLanguage::formatLongDate(date, language);
}

std::optional<QDate> LongDate::ReadLetterDate(const QString& text, const QString& language) {
    if (!language.isEmpty()) {
        if (const auto date = LetterLanguage::readLongDate(text, language))
            return date;
    }
    return ReadLongDate(text);
}

QStringList LongDate::monthNames(const QString& language) {
    return language.isEmpty() ? monthNames() : LetterLanguage::monthNames(language);
}

// Day 0 and negative days move back in the same way: April with day 0 gives April 1 minus one day,
// March 31.
QDate LongDate::Compose(int year, int month, int day) {
    return QDate(year, month, 1).addDays(day - 1);
}

} // namespace scv
