/*
 * Turns a search text into one set of admitted code points per character: the comma, the upper
 * form, the lower form, and the character itself when it differs from both. It renders that set as
 * a SQLite GLOB, as a PostgreSQL regular expression, as the spellings an index range needs, or as
 * a direct test on a value. Every rendering reads the same sets, so each one admits the same
 * values.
 */
#include "shared/store/PrefixPattern.h"

#include <QChar>
#include <QList>

namespace scv {

PrefixPattern::PrefixPattern(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const char32_t upper = QChar::toUpper(c);
        // The lower form is taken from the upper form. E.g. 's' gives 'S' and 's', so its set is
        // ",Ss"; a comma or a digit adds nothing past itself.
        const char32_t lower = QChar::toLower(upper);
        std::u32string members(1, U',');
        // The character itself as well, for the few whose upper and lower forms do not
        // lead back to it (title-case letters).
        for (const char32_t member : {upper, lower, c}) {
            if (members.find(member) == std::u32string::npos)
                members.push_back(member);
        }
        m_members.push_back(std::move(members));
    }
}

QString PrefixPattern::glob() const {
    // Inside a GLOB list "]" is a member only when it comes first, "^" first would negate
    // the list, and "-" between two members makes a range; so "]" goes first, the comma
    // next (never "^" first), and "-" last where it is literal. "[", "*" and "?" are
    // literal inside a list.
    std::u32string pattern;
    for (const std::u32string& members : m_members) {
        pattern.push_back(U'[');
        // Put right after the opening bracket, "]" is read as a member, not as the end of the
        // list.
        if (members.find(U']') != std::u32string::npos)
            pattern.push_back(U']');
        for (const char32_t member : members) {
            if (member != U']' && member != U'-')
                pattern.push_back(member);
        }
        if (members.find(U'-') != std::u32string::npos)
            pattern.push_back(U'-');
        pattern.push_back(U']');
    }
    pattern.push_back(U'*');
    // Each list covers one code point, so the GLOB counts characters, not UTF-16 units.
    return QString::fromUcs4(pattern.data(), qsizetype(pattern.size()));
}

QString PrefixPattern::postgresRegex() const {
    QString pattern = QStringLiteral("^");
    for (const std::u32string& members : m_members) {
        pattern.append(QLatin1Char('['));
        for (const char32_t member : members)
            pattern.append(QStringLiteral("\\U%1").arg(uint(member), 8, 16, QLatin1Char('0')));
        pattern.append(QLatin1Char(']'));
    }
    // Only the start is anchored, so values longer than the text still match.
    return pattern;
}

QStringList PrefixPattern::leadingSpellings(int limit) const {
    size_t length = 0;
    qsizetype count = 1;
    // Stops at the first position whose set would push the product past limit. E.g. "smi" has
    // three members per letter: 3, 9, 27 stay within 32, and a fourth letter would make 81. An
    // empty text keeps length at 0.
    while (length < m_members.size() &&
           count * qsizetype(m_members[length].size()) <= qsizetype(limit)) {
        count *= qsizetype(m_members[length].size());
        ++length;
    }
    if (length == 0)
        return {};
    // Starts from one empty spelling and extends each by every member of the next position, comma
    // first. So "sm" gives ",,", ",M", ",m", "S,", and so on.
    std::vector<std::u32string> spellings{std::u32string()};
    for (size_t i = 0; i < length; ++i) {
        std::vector<std::u32string> longer;
        longer.reserve(spellings.size() * m_members[i].size());
        for (const std::u32string& spelling : spellings) {
            for (const char32_t member : m_members[i])
                longer.push_back(spelling + member);
        }
        spellings = std::move(longer);
    }
    QStringList result;
    for (const std::u32string& spelling : spellings)
        result.append(QString::fromUcs4(spelling.data(), qsizetype(spelling.size())));
    return result;
}

// A surrogate pair is joined into one code point before the look-up, and a value shorter than the
// text fails.
bool PrefixPattern::matches(QStringView value) const {
    qsizetype i = 0;
    for (const std::u32string& members : m_members) {
        if (i >= value.size())
            return false;
        char32_t c = value[i].unicode();
        ++i;
        if (QChar::isHighSurrogate(c) && i < value.size() && value[i].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), value[i].unicode());
            ++i;
        }
        if (members.find(c) == std::u32string::npos)
            return false;
    }
    return true;
}

// Each Latin-1 character is one code point, so position i of the value is position i of the text;
// the length check rules out reading past the end.
bool PrefixPattern::matches(QLatin1StringView value) const {
    if (qsizetype(m_members.size()) > value.size())
        return false;
    for (size_t i = 0; i < m_members.size(); ++i) {
        // Going through unsigned char keeps bytes above 0x7F as code points 128 to 255.
        if (m_members[i].find(char32_t(static_cast<unsigned char>(
                value[qsizetype(i)].toLatin1()))) == std::u32string::npos)
            return false;
    }
    return true;
}

} // namespace scv
