#include "shared/text/TextCodecs.h"

#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"

#include <QStringMatcher>

namespace scv {

namespace {

const QString DBUpdateEntryError = QStringLiteral("Error loading Database Update entry");
const QString HotKeyEntryError = QStringLiteral("Error loading hotkey entry");

// Calls onPiece(start, stop) for every piece between CR LF separators, the last included.
template <typename OnPiece> void forEachPiece(const QString& text, OnPiece onPiece) {
    qsizetype current = 0;
    for (qsizetype found = text.indexOf(CRLF, current); found >= 0;
         found = text.indexOf(CRLF, current)) {
        onPiece(current, found);
        current = found + CRLF.size();
    }
    onPiece(current, text.size());
}

void splitPairs(PairList& pairs, const QString& text, const QString& message) {
    pairs.Pairs.clear();
    if (text.isEmpty())
        return;
    forEachPiece(text, [&](qsizetype start, qsizetype stop) {
        LoadPairEntry(pairs, text, start, stop, message);
    });
}

// Whether a match can ever form across an inserted replacement: some placement of the
// search text overlapping the replacement agrees with it on every shared character. When
// none does, the text around a replacement can never complete a match with it.
bool replacementCanFormMatch(const QString& search, const QString& replacement) {
    if (replacement.isEmpty())
        return true; // the two sides of a removed match meet
    const qsizetype n = search.size();
    const qsizetype r = replacement.size();
    for (qsizetype offset = -(n - 1); offset < r; ++offset) {
        bool agrees = true;
        for (qsizetype k = 0; k < n && agrees; ++k) {
            const qsizetype at = offset + k;
            if (at >= 0 && at < r && search.at(k) != replacement.at(at))
                agrees = false;
        }
        if (agrees)
            return true;
    }
    return false;
}

QString joinEntries(const QStringList& entries) {
    return entries.join(CRLF);
}

QString escapeQuotes(QString text) {
    Replace(text, QStringLiteral("\""), QuoteCode);
    return text;
}

QStringList pairEntries(const PairList& pairs) {
    QStringList entries;
    entries.reserve(pairs.Pairs.size());
    for (const Pair& pair : pairs.Pairs)
        entries << pair.Left + PairMarker + pair.Right;
    return entries;
}

} // namespace

void CheckTextLength(const QString& text) {
    if (text.size() > MaxTextLength)
        throw ScvError::overflow();
}

void Replace(QString& bigString, const QString& searchString, const QString& replaceString) {
    CheckTextLength(bigString);
    if (searchString.isEmpty())
        return;
    const QStringMatcher matcher(searchString, Qt::CaseSensitive);
    qsizetype found = matcher.indexIn(bigString);
    if (found < 0)
        return;

    if (replaceString.contains(searchString)) {
        // Rescanning would find the replacement again and again: one pass instead.
        bigString.replace(searchString, replaceString);
        CheckTextLength(bigString);
        return;
    }

    // Searching again from the start after every replacement would be quadratic. Text
    // before a match is known to hold none, so the scan keeps a clean output and rechecks
    // only the replacement with the few characters around it that it can combine with.
    const qsizetype searchLength = searchString.size();
    const QString input = bigString;
    const QChar* in = input.constData();
    const QChar* search = searchString.constData();
    QString out;
    out.reserve(input.size());
    qsizetype pos = 0;           // input before pos has been taken into out
    qsizetype uncheckedFrom = 0; // no match starts in out before this index
    const bool canCascade = replacementCanFormMatch(searchString, replaceString);

    // A match starting at out[start], which may run on into input[pos..].
    auto matchesAt = [&](qsizetype start) {
        const QChar* o = out.constData();
        for (qsizetype k = 0; k < searchLength; ++k) {
            const qsizetype at = start + k;
            QChar ch;
            if (at < out.size())
                ch = o[at];
            else if (pos + (at - out.size()) < input.size())
                ch = in[pos + (at - out.size())];
            else
                return false;
            if (ch != search[k])
                return false;
        }
        return true;
    };
    auto checkLength = [&] {
        if (out.size() + (input.size() - pos) > MaxTextLength)
            throw ScvError::overflow();
    };

    for (;;) {
        qsizetype match = -1;
        for (qsizetype start = canCascade ? uncheckedFrom : out.size(); start < out.size();
             ++start) {
            if (matchesAt(start)) {
                match = start;
                break;
            }
        }
        if (match >= 0) {
            const qsizetype inOut = out.size() - match;
            if (inOut >= searchLength) {
                const QString tail = out.mid(match + searchLength);
                out.truncate(match);
                out.append(replaceString);
                out.append(tail);
            } else {
                out.truncate(match);
                pos += searchLength - inOut;
                out.append(replaceString);
            }
            uncheckedFrom = qMax<qsizetype>(0, match - (searchLength - 1));
            checkLength();
            continue;
        }
        found = matcher.indexIn(input, pos);
        if (found < 0)
            break;
        out.append(QStringView(input).mid(pos, found - pos));
        pos = found + searchLength;
        const qsizetype replacedAt = out.size();
        out.append(replaceString);
        uncheckedFrom = qMax<qsizetype>(0, replacedAt - (searchLength - 1));
        checkLength();
    }
    out.append(QStringView(input).mid(pos));
    bigString = std::move(out);
}

void SplitList(TextList& list, const QString& text) {
    list.Items.clear();
    if (text.isEmpty())
        return;
    QString decoded = text;
    Replace(decoded, QuoteCode, QStringLiteral("\""));
    forEachPiece(decoded, [&](qsizetype start, qsizetype stop) {
        list.Items << decoded.mid(start, stop - start);
    });
}

void SplitPairList(PairList& pairs, const QString& text) {
    CheckTextLength(text);
    QString decoded = text;
    Replace(decoded, QuoteCode, QStringLiteral("\""));
    splitPairs(pairs, decoded, DBUpdateEntryError);
}

void SplitHotKeys(PairList& pairs, const QString& text) {
    CheckTextLength(text);
    splitPairs(pairs, text, HotKeyEntryError);
}

void LoadPairEntry(PairList& pairs, const QString& text, qsizetype start, qsizetype stop,
                   const QString& message) {
    const QStringView piece = QStringView(text).mid(start, stop - start);
    const qsizetype marker = piece.indexOf(PairMarker);
    if (marker < 0) {
        ShowError(message);
        return;
    }
    pairs.Pairs.append(
        Pair{piece.left(marker).toString(), piece.mid(marker + PairMarker.size()).toString()});
}

QString RevertDfChoices(const TextList& choices) {
    return escapeQuotes(joinEntries(choices.Items));
}

QString RevertAutoSave(const TextList& entries) {
    return escapeQuotes(joinEntries(entries.Items));
}

QString RevertDBUpdates(const PairList& updates) {
    return escapeQuotes(joinEntries(pairEntries(updates)));
}

QString RevertHKData(const PairList& hotKeys) {
    return joinEntries(pairEntries(hotKeys));
}

} // namespace scv
