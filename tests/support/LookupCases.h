#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

// The look-up search as every engine of the record store must answer it: one text field of a
// sample table, and searches with the values they find. A test writes LookupValues() in this
// order into its engine's table (as the only text field searched) and runs every case; the
// rows found come in one order on every engine, by the searched value.
namespace LookupCases {

// The values in table order. None is null: a dBASE text field cannot hold one; the empty text
// is there instead.
inline QStringList LookupValues() {
    return {QStringLiteral("Smith"),      QStringLiteral("SMITHERS"), QStringLiteral("Jones"),
            QStringLiteral(",mith"),      QStringLiteral("O'Brien"),  QStringLiteral("o'connor"),
            QStringLiteral("say \"hi\""), QStringLiteral("a*b"),      QStringLiteral("a?c"),
            QStringLiteral("a-b"),        QStringLiteral("a_b"),      QStringLiteral("a%b"),
            QStringLiteral("a,b"),        QStringLiteral("[x]"),      QStringLiteral("]y"),
            QStringLiteral("^z"),         QStringLiteral("-w"),       QStringLiteral(""),
            QStringLiteral("  lead"),     QStringLiteral(" x"),       QStringLiteral("Ölberg"),
            QStringLiteral("Ärger")};
}

struct LookupCase {
    const char* name;
    QString text;
    QStringList expected; // in the order every engine gives them: InSearchOrder
};

// Values in the order of a search's rows on every engine, whatever the table's order: by
// their characters' codes (a character beyond U+FFFF after every other).
inline QStringList InSearchOrder(QStringList values) {
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return a.toStdU32String() < b.toStdU32String();
    });
    return values;
}

inline QList<LookupCase> LookupCaseTable() {
    const auto s = [](const char* utf8) { return QString::fromUtf8(utf8); };
    QList<LookupCase> cases{
        {"case ignored, a comma in the value admits any character",
         s("smi"),
         {s("Smith"), s("SMITHERS"), s(",mith")}},
        {"capitals", s("SMITHE"), {s("SMITHERS")}},
        {"single quote", s("o'"), {s("O'Brien"), s("o'connor")}},
        {"double quote", s("say \""), {s("say \"hi\"")}},
        {"star is itself", s("a*"), {s("a*b"), s("a,b")}},
        {"question mark is itself", s("a?"), {s("a?c"), s("a,b")}},
        {"dash is itself", s("a-"), {s("a-b"), s("a,b")}},
        {"underscore is itself", s("a_"), {s("a_b"), s("a,b")}},
        {"percent is itself", s("a%"), {s("a%b"), s("a,b")}},
        {"comma in the text", s("a,"), {s("a,b")}},
        {"comma in the value against a letter", s("ax"), {s("a,b")}},
        {"open bracket is itself", s("[x"), {s("[x]")}},
        {"close bracket is itself", s("]y"), {s("]y")}},
        {"caret is itself", s("^z"), {s("^z")}},
        {"leading dash", s("-w"), {s("-w")}},
        {"non-ASCII letter, other case", s("ärg"), {s("Ärger")}},
        {"non-ASCII letter, same case", s("Öl"), {s("Ölberg")}},
        {"leading blanks kept", s("  l"), {s("  lead")}},
        {"one blank", s(" "), {s(",mith"), s("  lead"), s(" x")}},
        {"text without the value's blanks", s("lead"), {}},
        {"empty text: every value", s(""), LookupValues()},
        {"no match", s("zzz"), {}},
        {"longer than every value", s("Smithersons"), {}},
        {"statement text", s("'; DROP TABLE People; --"), {}},
    };
    for (LookupCase& row : cases)
        row.expected = InSearchOrder(row.expected);
    return cases;
}

} // namespace LookupCases
