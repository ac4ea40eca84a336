/*
 * Splits a naming pattern into literal and placeholder parts once, in the constructor. nameFor
 * builds each letter's name from those parts, and claim makes the name unique for the run.
 * Uniqueness is kept either in the in-memory set or through the Taker given to setTaker.
 */
#include "fill/core/LetterNames.h"

#include "fill/core/AutoSaveNaming.h"
#include "shared/store/KeyFold.h"

namespace scv::fill {

namespace {

constexpr int RowNumberWidth = 4;

} // namespace

LetterNames::LetterNames(const QString& pattern) : m_pattern(pattern) {
    // "<" opens a placeholder only where a ">" closes it; anything else is literal text.
    qsizetype i = 0;
    while (i < pattern.size()) {
        const qsizetype open = pattern.indexOf(QLatin1Char('<'), i);
        // Examples: "a<b>c" gives "a", placeholder "b" and "c"; "Letter <Name" has no closing '>',
        // so the rest stays literal.
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) {
            m_parts.append({pattern.mid(i), false});
            break;
        }
        if (open > i)
            m_parts.append({pattern.mid(i, open - i), false});
        m_parts.append({pattern.mid(open + 1, close - open - 1), true});
        i = close + 1;
    }
}

QStringList LetterNames::variables() const {
    QStringList names;
    for (const Part& part : m_parts) {
        if (part.placeholder)
            names << part.text;
    }
    return names;
}

std::optional<QString> LetterNames::nameFor(qint64 row, const ValueLookup& lookup) const {
    // Row 7 gives "0007"; row 12345 gives "12345", because rightJustified does not cut longer
    // text.
    if (m_pattern.isEmpty())
        return QString::number(row).rightJustified(RowNumberWidth, QLatin1Char('0'));
    QString name;
    for (const Part& part : m_parts) {
        if (!part.placeholder) {
            name += part.text;
            continue;
        }
        const std::optional<QString> value = lookup(part.text);
        name += value ? *value : QLatin1Char('<') + part.text + QLatin1Char('>');
    }
    if (!AutoSaveNaming::isSafeComponent(name))
        return std::nullopt;
    return name;
}

QString LetterNames::refusal() const {
    return QStringLiteral("The name made by \"%1\" cannot name a letter's file: ").arg(m_pattern) +
           AutoSaveNaming::SafeComponentRule();
}

QString LetterNames::claim(const QString& name) {
    if (m_pattern.isEmpty())
        return name;
    QString candidate = name;
    // If "Smith" is taken, "Smith (2)", "Smith (3)" and so on are tried until take succeeds. The
    // keys are folded, so "smith" clashes with "Smith".
    for (int n = 2; !take(FoldKey(candidate)); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return candidate;
}

bool LetterNames::take(const QString& key) {
    // A Taker replaces the in-memory set completely; m_taken is then neither read nor filled.
    if (m_taker)
        return m_taker(key);
    if (m_taken.contains(key))
        return false;
    m_taken.insert(key);
    return true;
}

} // namespace scv::fill
