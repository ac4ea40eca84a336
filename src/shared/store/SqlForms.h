#pragma once

#include <QString>
#include <optional>

namespace scv {

// The two shapes of SQL text the store reads itself, read by hand: a pattern would be compiled
// on every start of a program. Blanks are ASCII white space (space, tab, line feed, vertical
// tab, form feed, carriage return); key words are compared ignoring case.

// "SELECT * FROM <name>", alone (a single line feed may end it) or followed by blanks and a
// WHERE or ORDER clause: a cursor on one table, whose rows can be written back.
struct SingleTableSelect {
    QString written; // the name as the text writes it: [name], "na""me" or name
    QString table;   // the name itself: brackets or quotes taken off, "" read as "
    QString rest;    // the clause after the name, with the blanks before it; "" for none
};
std::optional<SingleTableSelect> ParseSingleTableSelect(const QString& sql);

// A text that starts "DELETE * FROM" (the stored texts' form) as SQLite takes it: the blanks
// and the "*" between the two words dropped. Any other text as it is.
QString WithoutDeleteStar(const QString& sql);

} // namespace scv
