/*
 * Checks the text helpers with Qt Test's data-driven slots: each _data slot fills a table of rows,
 * and its partner fetches one row at a time and compares the helper's result with the expected
 * column. Replace is checked for cascading rescans, very long texts and the length limit, and it
 * is compared with a plain search-from-start loop on pseudo-random texts. The list and pair-list
 * readers and writers are checked for CRLF splitting, the quote code, and the error boxes that bad
 * pair entries raise, which a ScriptedInteraction records. The Windows-1252 decoders and the RTF
 * encoder are checked byte by byte.
 */
#include "ScriptedInteraction.h"
#include "shared/core/ScvError.h"
#include "shared/text/TextCodecs.h"
#include "shared/text/TextDecoding.h"

#include <QTest>

using namespace scv;

// Registers PairList with Qt's metatype system so that it can be held in a QVariant.
Q_DECLARE_METATYPE(scv::PairList)

namespace {

// A single double-quote character, used to build the expected items where a stored |||CODEQUOTE|||
// must read back as a real quote.
const QString Q = QStringLiteral("\"");

// Builds stored text in the helpers' format, with items separated by CRLF and no trailing
// separator, so {"a", ""} gives "a\r\n" with an empty last item.
QString joined(const QStringList& lines) {
    return lines.join(CRLF);
}

} // namespace

// Qt Test calls each slot X once for every row that X_data adds, and QFETCH reads that row's
// columns.
class TextCodecsTest : public QObject {
    Q_OBJECT

private slots:
    void replace_data();
    void replace();
    void replaceOverflow_data();
    void replaceOverflow();
    void replaceEqualsRescanFromStartOnRandomTexts();

    void splitList_data();
    void splitList();
    void quotedListRoundTrip_data();
    void quotedListRoundTrip();

    void pairList_data();
    void pairList();
    void hotKeysAreNotUnescaped();
    void pairEncoders();
    void windows1252_data();
    void windows1252();
    void windows1252EveryByteRoundTrips();
};

// Replace searches the text again after each replacement unless the replacement holds the search
// text, so a replacement can create a new match out of its neighbours.
void TextCodecsTest::replace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no match") << "Hello"
                              << "x"
                              << "y"
                              << "Hello";
    QTest::newRow("empty text") << ""
                                << "x"
                                << "y"
                                << "";
    QTest::newRow("case matters") << "Name"
                                  << "name"
                                  << "X"
                                  << "Name";
    QTest::newRow("all occurrences") << "a-b-c"
                                     << "-"
                                     << "+"
                                     << "a+b+c";
    // "abb" with "ab" replaced gives "a"+"b" = "ab", which matches again and gives "a".
    QTest::newRow("cascade at seam") << "abb"
                                     << "ab"
                                     << "a"
                                     << "a";
    // The first match, at 0, gives "b"+"a" = "ba", and no "aa" is left, so overlapping matches are
    // taken from the left.
    QTest::newRow("left to right") << "aaa"
                                   << "aa"
                                   << "b"
                                   << "ba";
    // Removing the "ab" at index 2 gives "xabx", which joins a new "ab" that is removed in turn,
    // leaving "xx".
    QTest::newRow("removal joins") << "xaabbx"
                                   << "ab"
                                   << ""
                                   << "xx";
    // The replacement holds no CRLF, so the CRLF is replaced once and nothing cascades.
    QTest::newRow("eoln two passes") << "L1\r\nL2"
                                     << "\r\n"
                                     << "<eoln>\\par "
                                     << "L1<eoln>\\par L2";
    // These rows follow the one-pass path that replace() checks against QString::replace, so "."
    // becomes ".." once and the text does not grow without end.
    QTest::newRow("replacement holds search: one pass") << "a.b"
                                                        << "."
                                                        << ".."
                                                        << "a..b";
    QTest::newRow("own placeholder") << "[<X>]"
                                     << "<X>"
                                     << "v<X>"
                                     << "[v<X>]";
    QTest::newRow("same length, one pass") << "<N> and <N>."
                                           << "<N>"
                                           << "Ann"
                                           << "Ann and Ann.";
    QTest::newRow("shorter, one pass") << "[abc][abc]x"
                                       << "abc"
                                       << "z"
                                       << "[z][z]x";
    QTest::newRow("longer replacement") << "1,2,3"
                                        << ","
                                        << ", "
                                        << "1, 2, 3";
    // Each replacement makes the next match one place further left: as many replacements as
    // characters, each looked at with the few around it.
    QTest::newRow("match moving left through 100,000 characters")
        << QString(100000, QLatin1Char('x')) + QLatin1Char('a') << "xa"
        << "ax" << QLatin1Char('a') + QString(100000, QLatin1Char('x'));
    // 50,000 'a' then 50,000 'b': each removal of the central "ab" brings another 'a' and 'b'
    // together at the same seam, so all 100,000 characters go in 50,000 steps.
    QTest::newRow("50,000 removals joining at one seam")
        << QString(50000, QLatin1Char('a')) + QString(50000, QLatin1Char('b')) << "ab"
        << ""
        << "";
    // The first "ab" follows 'x', so it becomes "b" once; "aab" becomes "ab" and then "b", so only
    // the second match cascades.
    QTest::newRow("matches far apart in a long text, replacement may cascade")
        << QString(70000, QLatin1Char('x')) + "ab" + QString(70000, QLatin1Char('y')) + "aab"
        << "ab"
        << "b" << QString(70000, QLatin1Char('x')) + "b" + QString(70000, QLatin1Char('y')) + "b";
}

void TextCodecsTest::replace() {
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    // Replace changes text in place, so the same variable holds the result that is compared.
    Replace(text, search, replacement);
    QCOMPARE(text, expected);
}

// An empty head with a length of n gives n 'a's, and a head of "ab" keeps the total at exactly
// length.
void TextCodecsTest::replaceOverflow_data() {
    // The text is head followed by length - head.size() times 'a', made in the test itself:
    // texts at the limit are too big to keep side by side in the table.
    QTest::addColumn<QString>("head");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("overflows");

    // Far past the 16-bit numbers of old: texts of 32,768 characters and more are replaced.
    QTest::newRow("40,000 characters") << "" << qsizetype(40000) << "a"
                                       << "bb" << false;
    // Exactly MaxTextLength characters with no growth pass without an error.
    QTest::newRow("at the limit") << "" << MaxTextLength << "b"
                                  << "c" << false;
    // A text one character too long throws even though "b" never matches, so the check does not
    // depend on a match.
    QTest::newRow("one past the limit, without match") << "" << MaxTextLength + 1 << "b"
                                                       << "c" << true;
    // Every 'a' becomes two characters: (MaxTextLength/2 + 1) * 2 = MaxTextLength + 2, which is
    // two past the limit.
    QTest::newRow("grows past the limit") << "" << MaxTextLength / 2 + 1 << "a"
                                          << "bb" << true;
    // "aa" holds its search text "a", so this growth happens on the one-pass path and must still
    // be caught.
    QTest::newRow("one pass grows past the limit") << "" << MaxTextLength / 2 + 1 << "a"
                                                   << "aa" << true;
    // "ab" plus MaxTextLength - 2 'a's becomes "bba" plus those 'a's, one character longer, so the
    // total is MaxTextLength + 1.
    QTest::newRow("rescanning grows past the limit") << "ab" << MaxTextLength << "ab"
                                                     << "bba" << true;
}

void TextCodecsTest::replaceOverflow() {
    QFETCH(QString, head);
    QFETCH(qsizetype, length);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, overflows);
    // Subtracting head.size() makes the text exactly length characters, whatever the head.
    QString text = head + QString(length - head.size(), QLatin1Char('a'));
    // If Replace throws when overflows is false, the QVERIFY in the catch fails; if nothing is
    // thrown when overflows is true, the QVERIFY after Replace fails.
    try {
        Replace(text, search, replacement);
        QVERIFY(!overflows);
    } catch (const ScvError& error) {
        QVERIFY(overflows);
        QCOMPARE(error.number(), ErrorNumber::Overflow);
        // The description is compared word for word, including the number as formatted in the
        // message.
        QCOMPARE(error.description(),
                 QStringLiteral("The text is longer than 67,108,864 characters"));
    }
}

// The scan that skips known-clean text must give exactly what searching again from the
// start after every replacement gives.
void TextCodecsTest::replaceEqualsRescanFromStartOnRandomTexts() {
    // Reference result: after every replacement the search starts again at index 0 until no match
    // remains; it is used only when the replacement does not contain the search text.
    auto naive = [](QString text, const QString& search, const QString& replacement) {
        for (qsizetype found = text.indexOf(search); found >= 0; found = text.indexOf(search))
            text = text.left(found) + replacement + text.mid(found + search.size());
        return text;
    };
    const QStringList searches{"ab", "aa", "aba", "b", "abab", "bca", "abc"};
    const QStringList replacements{"",   "a",   "b",   "ba", "bb",   "aab",
                                   "cc", "cab", "bcb", "c",  "xabx", "abab"};
    // A fixed seed draws the same 4000 cases on every run, so a failing case repeats.
    quint32 seed = 12345;
    auto next = [&seed] {
        // A linear congruential step in 32-bit unsigned arithmetic that wraps modulo 2^32; only
        // the upper 16 bits are returned.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    for (int round = 0; round < 4000; ++round) {
        QString text;
        // Long texts, also over three letters, so that plain runs are searched in one go.
        const int length = int(next() % (round % 4 == 0 ? 200 : 30));
        // Odd rounds use only 'a' and 'b', which makes matches and cascades frequent, and even
        // rounds also use 'c'.
        const int letters = round % 2 ? 2 : 3;
        for (int i = 0; i < length; ++i)
            text += QLatin1Char(char('a' + next() % letters));
        const QString search = searches.at(next() % searches.size());
        const QString replacement = replacements.at(next() % replacements.size());
        QString actual = text;
        Replace(actual, search, replacement);
        // A replacement holding the search text: one left-to-right pass.
        if (replacement.contains(search))
            QCOMPARE(actual, QString(text).replace(search, replacement));
        else
            QCOMPARE(actual, naive(text, search, replacement));
    }
}

// SplitList splits only on CRLF and turns |||CODEQUOTE||| back into a quote.
void TextCodecsTest::splitList_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("items");

    // An empty stored text gives no items, not one empty item.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("three with quotes")
        << joined({"Yes", "No", "Say |||CODEQUOTE|||maybe|||CODEQUOTE|||"})
        << QStringList{"Yes", "No", "Say " + Q + "maybe" + Q};
    QTest::newRow("trailing line break gives empty last item")
        << joined({"a", ""}) << QStringList{"a", ""};
    // A bare LF stays inside the item; only the full CRLF pair separates items.
    QTest::newRow("lone LF is not a separator") << "a\nb" << QStringList{"a\nb"};
}

void TextCodecsTest::splitList() {
    QFETCH(QString, stored);
    QFETCH(QStringList, items);
    QCOMPARE(SplitList(stored).Items, items);
}

// readBack is what survives a write and a read, so rows where it differs from items show what the
// format cannot keep.
void TextCodecsTest::quotedListRoundTrip_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("readBack");

    QTest::newRow("plain") << QStringList{"Smith", "Adams"} << QStringList{"Smith", "Adams"};
    QTest::newRow("no items") << QStringList() << QStringList();
    // A lone empty item is lost: it reads back as an empty list.
    QTest::newRow("one empty item reads back as none") << QStringList{""} << QStringList();
    QTest::newRow("quote survives") << QStringList{"a" + Q + "b"} << QStringList{"a" + Q + "b"};
    // An embedded CRLF is indistinguishable from a separator, so one item comes back as two.
    QTest::newRow("line break splits the item")
        << QStringList{"two\r\nlines"} << QStringList{"two", "lines"};
    // A quote code typed into an item reads back as a real quote, because the reader cannot tell
    // it from an encoded one.
    QTest::newRow("typed quote code reads as a quote")
        << QStringList{"x|||CODEQUOTE|||y"} << QStringList{"x" + Q + "y"};
}

void TextCodecsTest::quotedListRoundTrip() {
    QFETCH(QStringList, items);
    QFETCH(QStringList, readBack);
    // The same checks run for RevertDfChoices and RevertAutoSave through a list of function
    // pointers.
    for (auto encode : {&RevertDfChoices, &RevertAutoSave}) {
        const QString stored = encode(TextList{items});
        // No raw quote may reach the stored text; quotes must appear only in their encoded form.
        QVERIFY(!stored.contains(Q));
        QCOMPARE(SplitList(stored).Items, readBack);
    }
}

// Each CRLF-separated entry splits at its first "<referenced to>"; an entry without the marker is
// dropped and raises one error box, counted in errorBoxes.
void TextCodecsTest::pairList_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<Pair>>("pairs");
    QTest::addColumn<int>("errorBoxes");

    QTest::newRow("empty") << "" << QList<Pair>{} << 0;
    QTest::newRow("two updates") << joined(
                                        {"CUSTNAME<referenced to>Name", "CITY<referenced to>Town"})
                                 << QList<Pair>{{"CUSTNAME", "Name"}, {"CITY", "Town"}} << 0;
    // Only the first marker splits the entry, so the right side keeps any later marker as text.
    QTest::newRow("only first marker splits")
        << "a<referenced to>b<referenced to>c" << QList<Pair>{{"a", "b<referenced to>c"}} << 0;
    QTest::newRow("empty left") << "<referenced to>x" << QList<Pair>{{"", "x"}} << 0;
    QTest::newRow("empty right") << "x<referenced to>" << QList<Pair>{{"x", ""}} << 0;
    QTest::newRow("malformed entry dropped")
        << joined({"A<referenced to>1", "junk", "B<referenced to>2"})
        << QList<Pair>{{"A", "1"}, {"B", "2"}} << 1;
    // A trailing CRLF leaves an empty last entry that has no marker, so unlike in SplitList it
    // counts as malformed.
    QTest::newRow("trailing line break is a malformed entry")
        << joined({"A<referenced to>1", ""}) << QList<Pair>{{"A", "1"}} << 1;
    QTest::newRow("two bad entries, two boxes") << joined({"bad", "worse"}) << QList<Pair>{} << 2;
    QTest::newRow("quote code undone")
        << "F|||CODEQUOTE|||<referenced to>V" << QList<Pair>{{"F" + Q, "V"}} << 0;
}

void TextCodecsTest::pairList() {
    QFETCH(QString, stored);
    QFETCH(QList<Pair>, pairs);
    QFETCH(int, errorBoxes);
    // The ScriptedInteraction is created before SplitPairList runs, so the boxes that the call
    // raises are recorded in script.boxes.
    ScriptedInteraction script;
    QCOMPARE(SplitPairList(stored).Pairs, pairs);
    QCOMPARE(script.boxes.size(), errorBoxes);
    // Every recorded box must carry the same text, title, Stop icon and single OK button.
    for (const auto& box : script.boxes) {
        QCOMPARE(box.text, QStringLiteral("Error loading Database Update entry"));
        QCOMPARE(box.title, QStringLiteral("Error!"));
        QCOMPARE(box.icon, MessageIcon::Stop);
        QCOMPARE(box.buttons, MessageButtons::Ok);
    }
}

// SplitHotKeys drops bad entries as SplitPairList does, but it leaves |||CODEQUOTE||| as typed and
// names hotkeys in its error box.
void TextCodecsTest::hotKeysAreNotUnescaped() {
    ScriptedInteraction script;
    const PairList hotKeys = SplitHotKeys(joined(
        {"2A<referenced to>Kind regards", "oops", "51<referenced to>See |||CODEQUOTE|||terms"}));
    QCOMPARE(hotKeys.Pairs,
             (QList<Pair>{{"2A", "Kind regards"}, {"51", "See |||CODEQUOTE|||terms"}}));
    QCOMPARE(script.boxTexts(), QStringList{"Error loading hotkey entry"});
}

// RevertDBUpdates encodes quotes as |||CODEQUOTE||| and RevertHKData leaves them raw, matching
// their readers; both join entries with CRLF and no trailing separator.
void TextCodecsTest::pairEncoders() {
    const PairList pairs{{{"CUSTNAME", "Na\"me"}, {"CITY", "Town"}}};
    QCOMPARE(RevertDBUpdates(pairs),
             joined({"CUSTNAME<referenced to>Na|||CODEQUOTE|||me", "CITY<referenced to>Town"}));
    QCOMPARE(RevertHKData(pairs),
             joined({"CUSTNAME<referenced to>Na\"me", "CITY<referenced to>Town"}));
    // An empty pair list gives an empty string.
    QCOMPARE(RevertHKData(PairList{}), QString());
    // What RevertDBUpdates writes must come back through SplitPairList as the same pairs, with the
    // quote restored.
    QCOMPARE(SplitPairList(RevertDBUpdates(pairs)).Pairs, pairs.Pairs);
}

// Each row gives a byte and the UTF-16 unit expected for it; the rows named undefined expect the
// byte's own value.
void TextCodecsTest::windows1252_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::newRow("ASCII") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("undefined 81") << 0x81 << 0x81;
    QTest::newRow("low quote") << 0x82 << 0x201A;
    QTest::newRow("undefined 8D") << 0x8D << 0x8D;
    QTest::newRow("undefined 8F") << 0x8F << 0x8F;
    QTest::newRow("undefined 90") << 0x90 << 0x90;
    QTest::newRow("left quote") << 0x91 << 0x2018;
    QTest::newRow("undefined 9D") << 0x9D << 0x9D;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("a umlaut") << 0xE4 << 0xE4;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
}

// Qt's decoder, where the build has it, and the table give the same text.
void TextCodecsTest::windows1252() {
    QFETCH(int, byte);
    QFETCH(int, character);
    // The byte sits between 'x' and 'y', so a dropped, doubled or merged byte also shows in the
    // comparison.
    const QByteArray bytes = QByteArray("x") + char(byte) + "y";
    const QString expected = QStringLiteral("x") + QChar(char16_t(character)) + QStringLiteral("y");
    QCOMPARE(DecodeWindows1252(bytes), expected);
    QCOMPARE(DecodeWindows1252ByTable(bytes), expected);
    // The RTF encoder must give back the exact bytes, so the mapping must work in both directions
    // for every case.
    QCOMPARE(EncodeRtfWindows1252(expected), bytes);
}

// All 256 byte values in order: both decoders must agree, and encoding must restore every byte, so
// the mapping is one-to-one over the whole range.
void TextCodecsTest::windows1252EveryByteRoundTrips() {
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(char(byte));
    const QString text = DecodeWindows1252(bytes);
    QCOMPARE(text, DecodeWindows1252ByTable(bytes));
    QCOMPARE(EncodeRtfWindows1252(text), bytes);
    // A character outside the code page is written as its escape.
    QCOMPARE(EncodeRtfWindows1252(QStringLiteral("\u3042")), QByteArray("\\u12354?"));
}

QTEST_GUILESS_MAIN(TextCodecsTest)
#include "tst_TextCodecs.moc"
