#pragma once

#include "shared/core/ScvError.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace scv {

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString PairMarker = QStringLiteral("<referenced to>");
inline const QString QuoteCode = QStringLiteral("|||CODEQUOTE|||");
// The longest text the shared routines handle, in characters: as many as the largest template
// has bytes, so that a template, a value and a letter made from them are handled alike.
constexpr qsizetype MaxTextLength = 64 * 1024 * 1024;

// A list of texts kept in one text field.
struct TextList {
    QStringList Items;
    int Count() const { return int(Items.size()); }
};

struct Pair {
    QString Left;
    QString Right;
    bool operator==(const Pair&) const = default;
};

// A list of pairs kept in one text field.
struct PairList {
    QList<Pair> Pairs;
    int Count() const { return int(Pairs.size()); }
};

// The overflow error of a text longer than MaxTextLength: "The text is longer than
// 67,108,864 characters".
ScvError TextTooLong();
// Throws TextTooLong() when text is longer than the shared routines can handle.
void CheckTextLength(const QString& text);

// Replaces every occurrence of searchString in bigString, searching again the text that a
// replacement produced, so that matches formed at the seams are replaced too. When the
// replacement holds the search text, a single left-to-right pass is made instead (that case
// would never end otherwise). Linear in the text and the number of replacements. Throws
// TextTooLong() when the text, or the text it would become, is longer than MaxTextLength.
void Replace(QString& bigString, const QString& searchString, const QString& replaceString);

// The readers return a new list, so a failure part-way leaves the caller's list as it was.
// Quoted list -> list.
TextList SplitList(const QString& text);
// Pair list stored in a template definition file -> pairs; bad entries reported and skipped.
PairList SplitPairList(const QString& text);
// Hot-key block, already unescaped by the settings reader -> pairs; bad entries reported.
PairList SplitHotKeys(const QString& text);

// Encoders of the stored forms.
QString RevertDfChoices(const TextList& choices);
QString RevertAutoSave(const TextList& entries);
QString RevertDBUpdates(const PairList& updates);
QString RevertHKData(const PairList& hotKeys);

} // namespace scv
