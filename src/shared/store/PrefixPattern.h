#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <string>
#include <vector>

namespace scv {

// The look-up match of a memo text: a value matches when it begins with the text, letter
// case ignored, each position also admitting a comma. The same match is offered as a SQLite
// GLOB pattern (one bracket list per character, then "*") and as a test in C++ for engines
// without SQL.
class PrefixPattern {
public:
    explicit PrefixPattern(const QString& text);

    // E.g. "[,Ss][,Mm][,Ii]*" for "smi"; every character of the text is literal in it.
    QString glob() const;
    // The same match as a PostgreSQL regular expression: "^", then one bracket list per
    // character with every member written as a character-code escape, so nothing in the text
    // has a meaning of its own there.
    QString postgresRegex() const;
    // Every spelling of the text's first characters that the match admits, taking as many
    // characters as keep their number within limit (none for an empty text). A matching value
    // begins with one of them; an index finds those by range.
    QStringList leadingSpellings(int limit) const;
    bool matches(QStringView value) const;
    // The same for a value in Latin-1 (and so for ASCII bytes), without decoding it first.
    bool matches(QLatin1StringView value) const;

private:
    // The characters admitted at each position, the comma first.
    std::vector<std::u32string> m_members;
};

} // namespace scv
