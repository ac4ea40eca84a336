#include "shared/store/SqlForms.h"

#include <QStringView>

namespace scv {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || (c.unicode() >= 0x09 && c.unicode() <= 0x0D);
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What a key word must not run on into: an ASCII letter, digit or underscore.
bool isWordCharacter(QChar c) {
    return isAsciiLetter(c) || isDigit(c) || c == QLatin1Char('_');
}

// A bare name's first character: a letter A to Z in either case or an underscore. Ignoring
// case, the long s (U+017F) and the Kelvin sign (U+212A) count as the letters they fold to.
bool isNameStart(QChar c) {
    return isAsciiLetter(c) || c == QLatin1Char('_') || c.unicode() == 0x017F ||
           c.unicode() == 0x212A;
}

class Scanner {
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    qsizetype position() const { return m_position; }
    bool atEnd() const { return m_position >= m_text.size(); }
    QChar current() const { return m_text.at(m_position); }

    // Skips blanks; whether there was at least one.
    bool blanks() {
        const qsizetype start = m_position;
        while (!atEnd() && isBlank(current()))
            ++m_position;
        return m_position > start;
    }

    // Takes word (ignoring case) when the text goes on with it.
    bool word(QLatin1String word) {
        if (m_text.size() - m_position < word.size() ||
            m_text.sliced(m_position, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        m_position += word.size();
        return true;
    }

    // Takes a key word that ends there: what follows is no word character.
    bool keyWord(QLatin1String keyWord) {
        const qsizetype start = m_position;
        if (word(keyWord) && (atEnd() || !isWordCharacter(current())))
            return true;
        m_position = start;
        return false;
    }

    bool character(QChar c) {
        if (atEnd() || current() != c)
            return false;
        ++m_position;
        return true;
    }

    // The table's name in brackets, in double quotes or bare, without them; nothing when
    // none stands here.
    std::optional<QString> name() {
        if (atEnd())
            return std::nullopt;
        const qsizetype start = m_position;
        if (current() == QLatin1Char('[')) {
            const qsizetype close = m_text.indexOf(QLatin1Char(']'), start + 1);
            if (close <= start + 1)
                return std::nullopt;
            m_position = close + 1;
            return m_text.sliced(start + 1, close - start - 1).toString();
        }
        if (current() == QLatin1Char('"')) {
            // "" stands for a quote inside the name; a quote not doubled closes it.
            QString name;
            qsizetype k = start + 1;
            while (k < m_text.size()) {
                if (m_text.at(k) != QLatin1Char('"')) {
                    name += m_text.at(k++);
                } else if (k + 1 < m_text.size() && m_text.at(k + 1) == QLatin1Char('"')) {
                    name += QLatin1Char('"');
                    k += 2;
                } else {
                    break;
                }
            }
            if (k >= m_text.size() || k == start + 1)
                return std::nullopt;
            m_position = k + 1;
            return name;
        }
        if (!isNameStart(current()))
            return std::nullopt;
        while (!atEnd() && (isNameStart(current()) || isDigit(current())))
            ++m_position;
        return m_text.sliced(start, m_position - start).toString();
    }

private:
    QStringView m_text;
    qsizetype m_position = 0;
};

} // namespace

std::optional<SingleTableSelect> ParseSingleTableSelect(const QString& sql) {
    Scanner scanner(sql);
    scanner.blanks();
    if (!scanner.word(QLatin1String("SELECT")) || !scanner.blanks() ||
        !scanner.character(QLatin1Char('*')) || !scanner.blanks() ||
        !scanner.word(QLatin1String("FROM")) || !scanner.blanks())
        return std::nullopt;
    const qsizetype start = scanner.position();
    const std::optional<QString> table = scanner.name();
    if (!table)
        return std::nullopt;
    const qsizetype end = scanner.position();
    SingleTableSelect select{sql.mid(start, end - start), *table, QString()};
    // The text ends after the name, maybe with one line feed, or a clause follows.
    if (end == sql.size() || (end == sql.size() - 1 && sql.at(end) == QLatin1Char('\n')))
        return select;
    if (!scanner.blanks() ||
        !(scanner.keyWord(QLatin1String("WHERE")) || scanner.keyWord(QLatin1String("ORDER"))))
        return std::nullopt;
    select.rest = sql.mid(end);
    return select;
}

QString WithoutDeleteStar(const QString& sql) {
    Scanner scanner(sql);
    scanner.blanks();
    if (!scanner.word(QLatin1String("DELETE")))
        return sql;
    const qsizetype keep = scanner.position();
    if (!scanner.blanks() || !scanner.character(QLatin1Char('*')))
        return sql;
    const qsizetype from = scanner.position();
    if (!scanner.blanks() || !scanner.keyWord(QLatin1String("FROM")))
        return sql;
    return sql.left(keep) + sql.mid(from);
}

} // namespace scv
