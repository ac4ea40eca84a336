#include "shared/text/ListOrder.h"

#include "shared/text/CaseFold.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <array>
#include <mutex>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

namespace scv {

namespace {

// The weight of each ASCII character in the collator's order, 0 for one it ignores.
using AsciiWeights = std::array<quint8, 128>;

// Whether the collator orders every ASCII text by its characters' weights alone, one after
// another: no two characters together sort as one (as "ch" does in Czech), and no two that
// differ in more than case tie in the first comparison only. Then the weights say the
// order without asking the collator for each text. Checked once on every pair of characters.
std::optional<AsciiWeights> weighAscii(const QCollator& collator) {
    const auto text = [](std::initializer_list<int> codes) {
        QString result;
        for (const int code : codes)
            result.append(QChar(char16_t(code)));
        // As the keys below are made: of the case-folded text.
        return result.toCaseFolded();
    };
    AsciiWeights weights{};
    std::vector<int> counted;
    for (int c = 0; c < 128; ++c) {
        // (The collator puts an empty text first without asking: compare after a letter.)
        if (collator.compare(text({'a', c}), text({'a'})) != 0)
            counted.push_back(c);
    }
    std::stable_sort(counted.begin(), counted.end(),
                     [&](int a, int b) { return collator.compare(text({a}), text({b})) < 0; });
    int weight = 0;
    for (size_t i = 0; i < counted.size(); ++i) {
        if (i == 0 || collator.compare(text({counted[i - 1]}), text({counted[i]})) != 0)
            ++weight;
        weights[size_t(counted[i])] = quint8(weight);
    }
    // Every pair in the order of the weights must be in the collator's order too.
    struct Two {
        int first;
        int second;
    };
    std::vector<Two> pairs;
    pairs.reserve(counted.size() * counted.size());
    for (const int first : counted) {
        for (const int second : counted)
            pairs.push_back({first, second});
    }
    const auto key = [&](const Two& two) {
        return std::make_pair(weights[size_t(two.first)], weights[size_t(two.second)]);
    };
    std::stable_sort(pairs.begin(), pairs.end(),
                     [&](const Two& a, const Two& b) { return key(a) < key(b); });
    for (size_t i = 1; i < pairs.size(); ++i) {
        const int order = collator.compare(text({pairs[i - 1].first, pairs[i - 1].second}),
                                           text({pairs[i].first, pairs[i].second}));
        if (key(pairs[i - 1]) == key(pairs[i]) ? order != 0 : order >= 0)
            return std::nullopt;
    }
    return weights;
}

// The weights for the collator's language, found once per language.
std::optional<AsciiWeights> asciiWeightsFor(const QCollator& collator) {
    static std::mutex mutex;
    static QHash<QString, std::optional<AsciiWeights>> known;
    const std::lock_guard<std::mutex> lock(mutex);
    // The C locale shares its language tag with American English but not its order.
    const QLocale locale = collator.locale();
    const QString name = locale.bcp47Name() + QLatin1Char('/') + locale.name();
    const auto found = known.constFind(name);
    if (found != known.constEnd())
        return *found;
    return *known.insert(name, weighAscii(collator));
}

bool isAscii(const QString& entry) {
    for (const QChar c : entry) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

// The order of the entries: two ASCII texts by their weights, laid out one entry after another
// in one buffer; any pair with another text through the collator, on the case-folded texts.
// The weights give the collator's order, so the two agree and one text that is not ASCII
// costs only the comparisons it takes part in.
std::vector<qsizetype> orderByAsciiWeights(const QStringList& entries, const AsciiWeights& weights,
                                           const QCollator& collator) {
    std::vector<char> bytes;
    struct Span {
        size_t offset;
        size_t length;
        bool ascii;
    };
    std::vector<Span> spans;
    spans.reserve(size_t(entries.size()));
    QHash<qsizetype, QString> folded; // of the texts that are not ASCII
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const QString& entry = entries.at(k);
        if (!isAscii(entry)) {
            spans.push_back({0, 0, false});
            folded.insert(k, entry.toCaseFolded());
            continue;
        }
        const size_t start = bytes.size();
        for (const QChar c : entry) {
            if (const quint8 weight = weights[c.unicode()])
                bytes.push_back(char(weight));
        }
        spans.push_back({start, bytes.size() - start, true});
    }
    const auto keyOf = [&](const Span& span) {
        return std::string_view(bytes.data() + span.offset, span.length);
    };
    const auto foldedOf = [&](qsizetype index) {
        const auto found = folded.constFind(index);
        return found != folded.constEnd() ? *found : entries.at(index).toCaseFolded();
    };
    std::vector<qsizetype> order(size_t(entries.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const Span& first = spans[size_t(a)];
        const Span& second = spans[size_t(b)];
        if (first.ascii && second.ascii)
            return keyOf(first) < keyOf(second);
        return collator.compare(foldedOf(a), foldedOf(b)) < 0;
    });
    return order;
}

} // namespace

QLocale ListOrderLocale() {
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

std::vector<qsizetype> ListBoxOrder(const QStringList& items) {
    std::vector<qsizetype> order(std::size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (items.size() < 2)
        return order;
    QCollator collator(ListOrderLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Texts made only of ASCII characters, the usual look-up values, are sorted by their
    // characters' weights where the language allows it: a long list would otherwise spend
    // most of its time in the collator. The others among them go through the collator.
    if (items.size() > 1000) {
        if (const std::optional<AsciiWeights> weights = asciiWeightsFor(collator))
            return orderByAsciiWeights(items, *weights, collator);
    }
    // Each text is folded once; two are then compared through the collator, measured faster
    // than making and comparing collation keys.
    std::vector<QString> folded;
    folded.reserve(std::size_t(items.size()));
    for (const QString& item : items)
        folded.push_back(CaseFolded(item));
    const auto before = [&](qsizetype a, qsizetype b) {
        return collator.compare(folded[std::size_t(a)], folded[std::size_t(b)]) < 0;
    };
    // A list read in key order (case-folded character codes) is mostly in this order already,
    // and then one comparison per entry proves it: the stable sort would keep it as it is.
    if (std::is_sorted(order.begin(), order.end(), before))
        return order;
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

void SortLikeListBox(QStringList& items) {
    if (items.size() < 2)
        return;
    const std::vector<qsizetype> order = ListBoxOrder(items);
    QStringList sorted;
    sorted.reserve(items.size());
    for (const qsizetype index : order)
        sorted.append(std::move(items[index]));
    items = std::move(sorted);
}

} // namespace scv
