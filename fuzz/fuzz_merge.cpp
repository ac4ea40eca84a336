// The letter merge: a template and values give a letter no longer than the limit, or a clear
// error; a merge that reports nothing has every section of a well-formed template in it.
#include "FuzzSupport.h"
#include "shared/core/ScvError.h"
#include "shared/merge/LetterMerge.h"
#include "shared/merge/LongDate.h"

#include <QHash>

using namespace scv;

namespace {

// The letter of a template whose sections are each "[" text "<" name ">" text "]" with no
// other bracket, and whose literal text holds no bracket: what the merge must make of it.
// Nothing for any other template.
std::optional<QString> expectedLetter(const QString& t, const LetterMerge::ValueLookup& lookup) {
    QString letter;
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype open = t.indexOf(QLatin1Char('['), i);
        const QString literal = t.mid(i, open < 0 ? -1 : open - i);
        if (literal.contains(QLatin1Char(']')))
            return std::nullopt;
        letter += literal;
        if (open < 0)
            break;
        const qsizetype close = t.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            return std::nullopt;
        QString section = t.mid(open + 1, close - open - 1);
        if (section.contains(QLatin1Char('[')) || section.count(QLatin1Char('<')) != 1 ||
            section.count(QLatin1Char('>')) != 1)
            return std::nullopt;
        const qsizetype lt = section.indexOf(QLatin1Char('<'));
        const qsizetype gt = section.indexOf(QLatin1Char('>'));
        if (gt < lt)
            return std::nullopt;
        const QString name = section.mid(lt + 1, gt - lt - 1);
        const std::optional<QString> value = lookup(name);
        if (!value)
            return std::nullopt;
        if (!value->isEmpty()) {
            Replace(section, QLatin1Char('<') + name + QLatin1Char('>'),
                    LetterMerge::ValueLineBreaks(*value));
            letter += section;
        }
        i = close + 1;
    }
    return letter;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList pieces = fuzz::piecesOf(fuzz::bytesOf(data, size), '\x01');
    const QString templateText = pieces.value(0);
    UserSettings settings;
    settings.Name = pieces.value(1);
    settings.Salutation = pieces.value(2);
    QHash<QString, QString> values;
    for (qsizetype i = 3; i < pieces.size(); ++i) {
        const qsizetype cut = pieces[i].indexOf(QLatin1Char('\x02'));
        values.insert(pieces[i].left(cut < 0 ? pieces[i].size() : cut),
                      cut < 0 ? QString() : pieces[i].mid(cut + 1));
    }
    const LetterMerge::ValueLookup lookup = [&values](const QString& name) {
        const auto found = values.constFind(name);
        return found == values.constEnd() ? std::nullopt : std::optional<QString>(*found);
    };

    fuzz::RecordingInteraction seam;
    QString letter;
    bool failed = false;
    try {
        letter = LetterMerge::MergeLetter(templateText, lookup, settings, QDate(2024, 2, 29));
    } catch (const ScvError& error) {
        FUZZ_CHECK(!error.description().isEmpty());
        failed = true;
    }
    FUZZ_CHECK(seam.questions == 0);
    FUZZ_CHECK(seam.boxes.size() <= 1);
    for (const QString& box : seam.boxes)
        FUZZ_CHECK(box == QStringLiteral("No matching ] bracket!") ||
                   box == QStringLiteral("Invalid Variable."));
    if (failed)
        return 0;
    FUZZ_CHECK(letter.size() <= MaxTextLength);
    if (!seam.boxes.isEmpty())
        return 0;

    // Success: no section may be missing. A "[" that no "]" follows is always reported.
    const qsizetype lastOpen = templateText.lastIndexOf(QLatin1Char('['));
    FUZZ_CHECK(lastOpen < 0 || templateText.indexOf(QLatin1Char(']'), lastOpen) >= 0);
    // The keywords are replaced in the whole letter afterwards: compare only without them.
    bool keywords = templateText.contains(QLatin1Char('/'));
    for (const QString& value : values)
        keywords = keywords || value.contains(QLatin1Char('/'));
    if (keywords)
        return 0;
    std::optional<QString> expected;
    try {
        expected = expectedLetter(templateText, lookup);
    } catch (const ScvError&) {
        return 0;
    }
    if (expected)
        FUZZ_CHECK_MSG(letter == *expected, templateText);
    return 0;
}
