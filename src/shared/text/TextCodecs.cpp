#include "shared/text/TextCodecs.h"

#include "shared/core/ScvError.h"
#include "shared/seam/Interaction.h"

#include <QLocale>
#include <QStringMatcher>
#include <algorithm>
#include <optional>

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

// Parses one "name<marker>value" entry, or reports message when it has no marker.
std::optional<Pair> parsePairEntry(QStringView piece, const QString& message) {
    const qsizetype marker = piece.indexOf(PairMarker);
    if (marker < 0) {
        ShowError(message);
        return std::nullopt;
    }
    return Pair{piece.left(marker).toString(), piece.mid(marker + PairMarker.size()).toString()};
}

PairList splitPairs(const QString& text, const QString& message) {
    PairList pairs;
    if (text.isEmpty())
        return pairs;
    forEachPiece(text, [&](qsizetype start, qsizetype stop) {
        if (auto pair = parsePairEntry(QStringView(text).mid(start, stop - start), message))
            pairs.Pairs.append(std::move(*pair));
    });
    return pairs;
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

// Replaces the matches found left to right, none overlapping, the first at first, in the
// text's own memory where it has room.
void replaceInOnePass(QString& text, const QStringMatcher& matcher, qsizetype first,
                      const QString& replacement) {
    const qsizetype n = matcher.pattern().size();
    const qsizetype r = replacement.size();
    const QChar* with = replacement.constData();
    if (r == n) {
        // Same length: only the matches change.
        QChar* data = text.data();
        for (qsizetype at = first; at >= 0; at = matcher.indexIn(text, at + n))
            std::copy_n(with, r, data + at);
        return;
    }
    if (r < n) {
        // Shrinking: front to back, what is written never passes what is still to be read, so
        // each match is found as the text is written.
        const qsizetype oldSize = text.size();
        QChar* data = text.data();
        qsizetype write = first;
        for (qsizetype at = first; at >= 0;) {
            std::copy_n(with, r, data + write);
            write += r;
            const qsizetype from = at + n;
            at = matcher.indexIn(QStringView(data + from, oldSize - from)); // unread text only
            const qsizetype to = at < 0 ? oldSize : from + at;
            std::copy(data + from, data + to, data + write);
            write += to - from;
            if (at >= 0)
                at = to;
        }
        text.truncate(write);
        return;
    }
    // Growing: the positions first, so the result's size is known before anything moves.
    QList<qsizetype> found;
    for (qsizetype at = first; at >= 0; at = matcher.indexIn(text, at + n))
        found.append(at);
    const qsizetype oldSize = text.size();
    const qsizetype size = oldSize + found.size() * (r - n);
    if (size > MaxTextLength)
        throw TextTooLong();
    // Growing: back to front into the grown text.
    text.resize(size);
    QChar* data = text.data();
    qsizetype end = oldSize; // the text before end has not moved yet
    qsizetype write = size;
    for (qsizetype k = found.size() - 1; k >= 0; --k) {
        const qsizetype at = found.at(k);
        std::copy_backward(data + at + n, data + end, data + write);
        write -= end - (at + n);
        write -= r;
        std::copy_n(with, r, data + write);
        end = at;
    }
}

// Replaces the first match again and again, each time searching from the start, as long as
// one is left; first is where the first one stands. Text before a match holds none, so the
// result is kept as a stack that holds no match: every character is pushed once and looked at
// with the few before it, a replacement goes back to the front of what is still to come, and
// plain input far enough from a replacement is searched in one go.
void replaceRescanning(QString& text, const QStringMatcher& matcher, qsizetype first,
                       const QString& replacement) {
    const QString search = matcher.pattern();
    const qsizetype n = search.size();
    const QChar last = search.back();
    const QString input = text;
    QString out = input.first(first);
    out.reserve(input.size());
    QString pending;           // replacement text still to be pushed, the next character last
    qsizetype pos = first + n; // input before pos has been taken
    qsizetype rawFrom = -1;    // where the run of plain input since the last replacement began
    const auto replaced = [&] {
        for (qsizetype k = replacement.size() - 1; k >= 0; --k)
            pending.append(replacement.at(k));
        rawFrom = -1;
        if (out.size() + pending.size() + (input.size() - pos) > MaxTextLength)
            throw TextTooLong();
    };
    // Whether out ends in a match; when it does the match is taken off.
    const auto endsInMatch = [&] {
        if (out.size() < n || out.back() != last || QStringView(out).last(n) != QStringView(search))
            return false;
        out.chop(n);
        return true;
    };
    replaced();
    for (;;) {
        if (!pending.isEmpty()) {
            out.append(pending.back());
            pending.chop(1);
            if (endsInMatch())
                replaced();
            continue;
        }
        if (rawFrom < 0)
            rawFrom = pos;
        if (pos - rawFrom < n - 1) {
            // A match may still begin before the plain run: one character at a time.
            if (pos >= input.size())
                break;
            out.append(input.at(pos++));
            if (endsInMatch())
                replaced();
            continue;
        }
        // Any match left begins in the plain run or after it, so it lies wholly in input.
        const qsizetype at = matcher.indexIn(input, rawFrom);
        if (at < 0) {
            out.append(QStringView(input).sliced(pos));
            break;
        }
        if (at >= pos)
            out.append(QStringView(input).sliced(pos, at - pos));
        else
            out.chop(pos - at);
        pos = at + n;
        replaced();
    }
    text = std::move(out);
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

ScvError TextTooLong() {
    return ScvError(
        ErrorNumber::Overflow,
        QStringLiteral("The text is longer than %1 characters")
            .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(MaxTextLength)));
}

void CheckTextLength(const QString& text) {
    if (text.size() > MaxTextLength)
        throw TextTooLong();
}

void Replace(QString& bigString, const QString& searchString, const QString& replaceString) {
    CheckTextLength(bigString);
    if (searchString.isEmpty())
        return;
    const QStringMatcher matcher(searchString, Qt::CaseSensitive);
    const qsizetype first = matcher.indexIn(bigString);
    if (first < 0)
        return;
    // Rescanning would find a replacement holding the search text again and again: one pass
    // instead. Where no match can form across a replacement, one pass gives the same text.
    if (replaceString.contains(searchString) ||
        !replacementCanFormMatch(searchString, replaceString))
        replaceInOnePass(bigString, matcher, first, replaceString);
    else
        replaceRescanning(bigString, matcher, first, replaceString);
}

TextList SplitList(const QString& text) {
    TextList list;
    if (text.isEmpty())
        return list;
    QString decoded = text;
    Replace(decoded, QuoteCode, QStringLiteral("\""));
    forEachPiece(decoded, [&](qsizetype start, qsizetype stop) {
        list.Items << decoded.mid(start, stop - start);
    });
    return list;
}

PairList SplitPairList(const QString& text) {
    CheckTextLength(text);
    QString decoded = text;
    Replace(decoded, QuoteCode, QStringLiteral("\""));
    return splitPairs(decoded, DBUpdateEntryError);
}

PairList SplitHotKeys(const QString& text) {
    CheckTextLength(text);
    return splitPairs(text, HotKeyEntryError);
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
