// The quoted-list and pair codecs and Replace: what is encoded decodes to the same list, any
// stored text decodes without a fault, and Replace gives what searching again from the start
// after every replacement gives.
#include "FuzzSupport.h"
#include "shared/core/ScvError.h"
#include "shared/text/TextCodecs.h"

#include <optional>

using namespace scv;

namespace {

// Searching again from the start after every replacement; nothing when it would not end.
std::optional<QString> naiveReplace(QString text, const QString& search, const QString& replace,
                                    bool& overflows) {
    overflows = text.size() > MaxTextLength;
    if (overflows || search.isEmpty())
        return text;
    if (replace.contains(search)) {
        text.replace(search, replace);
        overflows = text.size() > MaxTextLength;
        return text;
    }
    for (int round = 0; round < 2000; ++round) {
        const qsizetype found = text.indexOf(search);
        if (found < 0)
            return text;
        text = text.left(found) + replace + text.mid(found + search.size());
        if (text.size() > MaxTextLength) {
            overflows = true;
            return text;
        }
    }
    return std::nullopt;
}

void checkReplace(const QStringList& pieces) {
    const QString text = pieces.value(0);
    const QString search = pieces.value(1);
    const QString replacement = pieces.value(2);
    bool expectOverflow = false;
    const std::optional<QString> expected = naiveReplace(text, search, replacement, expectOverflow);
    if (!expected)
        return;
    QString actual = text;
    try {
        Replace(actual, search, replacement);
    } catch (const ScvError& error) {
        FUZZ_CHECK(error.number() == ErrorNumber::Overflow);
        FUZZ_CHECK(expectOverflow);
        return;
    }
    FUZZ_CHECK(!expectOverflow);
    FUZZ_CHECK_MSG(actual == *expected,
                   text + QStringLiteral(" / ") + search + QStringLiteral(" / ") + replacement);
}

// Items the stored form can carry: no line break pair and no bar (the quote code's letter).
bool storable(const QString& item) {
    return !item.contains(CRLF) && !item.contains(QLatin1Char('|'));
}

void checkLists(const QStringList& items) {
    TextList list{items};
    bool fits = true;
    for (const QString& item : items)
        fits = fits && storable(item);
    // A list of one empty item is stored as an empty text, which reads as no item.
    if (!fits || (items.size() == 1 && items[0].isEmpty()))
        return;
    QString stored;
    try {
        stored = RevertDfChoices(list);
        FUZZ_CHECK(RevertAutoSave(list) == stored);
    } catch (const ScvError& error) {
        FUZZ_CHECK(error.number() == ErrorNumber::Overflow);
        return;
    }
    FUZZ_CHECK(!stored.contains(QLatin1Char('"')));
    FUZZ_CHECK(SplitList(stored).Items == items);
}

void checkPairs(const QStringList& items) {
    PairList pairs;
    for (const QString& item : items) {
        const qsizetype cut = item.indexOf(QLatin1Char('\x02'));
        pairs.Pairs << Pair{cut < 0 ? item : item.left(cut),
                            cut < 0 ? QString() : item.mid(cut + 1)};
    }
    for (const Pair& pair : pairs.Pairs) {
        // The first marker of an entry ends its left side.
        if (!storable(pair.Left) || !storable(pair.Right) || pair.Left.contains(PairMarker))
            return;
    }
    fuzz::RecordingInteraction seam;
    QString updates;
    QString hotKeys;
    try {
        updates = RevertDBUpdates(pairs);
        hotKeys = RevertHKData(pairs);
    } catch (const ScvError& error) {
        FUZZ_CHECK(error.number() == ErrorNumber::Overflow);
        return;
    }
    PairList back;
    try {
        back = SplitPairList(updates);
        FUZZ_CHECK(back.Pairs == pairs.Pairs);
        back = SplitHotKeys(hotKeys);
        FUZZ_CHECK(back.Pairs == pairs.Pairs);
    } catch (const ScvError& error) {
        // Escaped quotes can make the stored text longer than the routines take.
        FUZZ_CHECK(error.number() == ErrorNumber::Overflow);
        FUZZ_CHECK(updates.size() > MaxTextLength || hotKeys.size() > MaxTextLength);
    }
    FUZZ_CHECK(seam.boxes.isEmpty());
}

// Any stored text: lists and pairs or the entry message, and an unchanged text when encoded
// again (for texts in the stored spelling).
void checkStored(const QString& text) {
    fuzz::RecordingInteraction seam;
    const TextList list = SplitList(text);
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('|')))
        FUZZ_CHECK(RevertDfChoices(list) == text);
    PairList pairs;
    try {
        pairs = SplitPairList(text);
        for (const QString& box : seam.boxes)
            FUZZ_CHECK(box == QStringLiteral("Error loading Database Update entry"));
        const int bad = int(seam.boxes.size());
        const int entries = text.isEmpty() ? 0 : int(text.count(CRLF)) + 1;
        FUZZ_CHECK(pairs.Count() + bad == entries || text.contains(QLatin1Char('|')));
        pairs = SplitHotKeys(text);
    } catch (const ScvError& error) {
        FUZZ_CHECK(error.number() == ErrorNumber::Overflow);
        FUZZ_CHECK(text.size() > MaxTextLength);
    }
    FUZZ_CHECK(seam.questions == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        checkReplace(fuzz::piecesOf(rest, '\x01'));
        break;
    case 1:
        checkLists(fuzz::piecesOf(rest, '\x01'));
        break;
    case 2:
        checkPairs(fuzz::piecesOf(rest, '\x01'));
        break;
    default:
        checkStored(QString::fromUtf8(rest));
        break;
    }
    return 0;
}
