/*
 * Builds the parameterized look-up statement for one PostgreSQL field, and the exclusive upper
 * bound of each prefix range in it. The constructor always binds the PrefixPattern regex as the
 * first parameter. When the field is text with a usable index, it also adds one range per leading
 * spelling, and each spelling and bound is numbered by the order in which it is pushed.
 */
#include "shared/store/PostgresSearch.h"

#include "shared/store/PrefixPattern.h"

#include <QStringList>

namespace scv {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;

} // namespace

// Steps the last code point up by one; when it is already U+10FFFF, drops it and steps the one
// before. E.g. "ab" gives "ac", and "a" followed by U+10FFFF gives "b"; an empty text, or one of
// only U+10FFFF, gives an empty result.
QString PostgresSearch::upperBound(const QString& prefix) {
    std::u32string codes = prefix.toStdU32String();
    while (!codes.empty()) {
        char32_t& last = codes.back();
        if (last < LastCodePoint) {
            ++last;
            // No text can hold a lone surrogate code point, so the least greater text continues at
            // U+E000.
            if (last >= 0xD800 && last <= 0xDFFF) // surrogates are no characters
                last = 0xE000;
            return QString::fromStdU32String(codes);
        }
        codes.pop_back();
    }
    return QString();
}

PostgresSearch::PostgresSearch(const Field& field, const QString& text) {
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE ").arg(field.table);
    const QString order = field.order.isEmpty() ? QString()
                                                : QStringLiteral(" ORDER BY ") +
                                                      field.order.join(QStringLiteral(", "));
    // No parameters are bound here, so the statement has no placeholders.
    if (text.isEmpty()) {
        // Every value, as "*" matches every value that is not null.
        m_sql = (sql + field.column + QStringLiteral(" IS NOT NULL") + order).toUtf8();
        return;
    }
    const PrefixPattern pattern(text);
    // The cast through int makes a boolean read "1" or "0", not PostgreSQL's own spelling, so it
    // compares as SQLite keeps it.
    const QString value = field.boolean ? field.column + QStringLiteral("::int::text")
                                        : field.column + QStringLiteral("::text");
    // The regex is always $1, since it is the first parameter pushed.
    sql += value + QStringLiteral(" ~ $1");
    m_parameters.push_back(pattern.postgresRegex().toUtf8());

    // A text holding U+0000 cannot be a parameter (nor part of any stored value).
    if (field.index == IndexOrder::None || !field.text || text.contains(QChar(0))) {
        m_sql = (sql + order).toUtf8();
        return;
    }
    // Pattern-ops indexes serve their own operators on the bare column; the COLLATE clause makes
    // the default operators use the index's code-point order.
    const QString operand =
        field.index == IndexOrder::PatternOps
            ? field.column
            : QStringLiteral("%1 COLLATE %2").arg(field.column, field.collation);
    const QString atLeast =
        field.index == IndexOrder::PatternOps ? QStringLiteral("~>=~") : QStringLiteral(">=");
    const QString below =
        field.index == IndexOrder::PatternOps ? QStringLiteral("~<~") : QStringLiteral("<");
    QStringList ranges;
    for (const QString& spelling : pattern.leadingSpellings(MaxRanges)) {
        m_parameters.push_back(spelling.toUtf8());
        // The placeholder is the size just after the push. E.g. the regex is $1, the first
        // spelling $2 and its bound $3, and the next spelling $4.
        QString range = QStringLiteral("%1 %2 $%3").arg(operand, atLeast).arg(m_parameters.size());
        const QString bound = upperBound(spelling);
        // With no bound, the range keeps only its lower end.
        if (!bound.isEmpty()) {
            m_parameters.push_back(bound.toUtf8());
            range += QStringLiteral(" AND %1 %2 $%3").arg(operand, below).arg(m_parameters.size());
        }
        ranges.append(QLatin1Char('(') + range + QLatin1Char(')'));
    }
    // The ranges only narrow the rows the index yields; the regex still tests each one.
    sql += QStringLiteral(" AND (") + ranges.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    m_sql = (sql + order).toUtf8();
}

} // namespace scv
