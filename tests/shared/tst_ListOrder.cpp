// The order of a sorted list box, long lists of ASCII texts included: the same as comparing
// every two case-folded entries with the language's collator, equal entries kept in order.
// The folding itself is Qt's.
#include "shared/text/CaseFold.h"
#include "shared/text/ListOrder.h"

#include <QCollator>
#include <QTest>
#include <algorithm>

namespace {

// count entries of ASCII letters, digits, blanks and punctuation, each letter in either case;
// with extra, texts outside ASCII as well (separated by "|"), spread among them.
QStringList sampleEntries(int count, const QString& extra) {
    const QString alphabet = QStringLiteral("aAbBcChHzZ09 -,.'_!~chCHaaAA");
    QStringList entries;
    quint32 seed = 12345;
    for (int i = 0; i < count; ++i) {
        QString entry;
        const int length = 1 + int(seed % 6);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            entry.append(alphabet.at(qsizetype((seed >> 16) % quint32(alphabet.size()))));
        }
        entries << entry;
    }
    if (!extra.isEmpty()) {
        const QStringList others = extra.split(QLatin1Char('|'));
        for (qsizetype k = 0; k < others.size(); ++k)
            entries.insert(k * entries.size() / others.size(), others.at(k));
    }
    return entries;
}

} // namespace

class TestListOrder : public QObject {
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void asPersonExpects_data();
    void asPersonExpects();
    void caseFoldedAsQt();
};

void TestListOrder::order_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("extra");
    for (const char* locale : {"C", "en_US", "de_DE", "cs_CZ", "da_DK", "th_TH", "sv_SE"}) {
        QTest::addRow("%s, short list", locale) << locale << 50 << QString();
        QTest::addRow("%s, long list", locale) << locale << 5000 << QString();
        QTest::addRow("%s, long list with an umlaut", locale)
            << locale << 5000 << QString::fromUtf8("Äbc");
        QTest::addRow("%s, long list with several texts outside ASCII", locale)
            << locale << 5000 << QString::fromUtf8("Äbc|äBC|ÄBC|Čap|Cha|straße|ßa|Øre|aa ñ|z é");
    }
}

void TestListOrder::order() {
    QFETCH(QString, locale);
    QFETCH(int, count);
    QFETCH(QString, extra);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QStringList entries = sampleEntries(count, extra);
    QStringList expected = entries;
    QCollator collator(scv::ListOrderLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The rule: the collator's order of the case-folded texts.
    std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a.toCaseFolded(), b.toCaseFolded()) < 0;
    });
    QStringList sorted = entries;
    scv::SortLikeListBox(sorted);
    // A list already in order, equal entries among them, stays as it is.
    QStringList again = expected;
    scv::SortLikeListBox(again);
    QLocale::setDefault(before);
    QCOMPARE(sorted, expected);
    QCOMPARE(again, expected);
}

void TestListOrder::asPersonExpects_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("padding"); // ASCII entries after "Zeta", for the long-list path
    // The locales of many servers and containers name no language: letters with accents
    // still sort beside their base letters.
    for (const char* locale : {"C", "POSIX", "C.UTF-8", "en_US", "de_DE", "fr_FR"}) {
        QTest::addRow("%s, short list", locale) << locale << 0;
        QTest::addRow("%s, long list", locale) << locale << 3000;
    }
}

void TestListOrder::asPersonExpects() {
    QFETCH(QString, locale);
    QFETCH(int, padding);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QStringList tail;
    for (int i = 0; i < padding; ++i)
        tail << QStringLiteral("zz%1").arg(i, 5, 10, QLatin1Char('0'));
    QStringList entries =
        QStringList{QStringLiteral("Zeta"), QString::fromUtf8("Ärger"), QStringLiteral("apple"),
                    QStringLiteral("Beta"), QStringLiteral("alpha")} +
        tail;
    scv::SortLikeListBox(entries);
    QStringList ascii = QStringList{QStringLiteral("Zeta"), QStringLiteral("apple"),
                                    QStringLiteral("Beta"), QStringLiteral("alpha")} +
                        tail;
    scv::SortLikeListBox(ascii);
    QLocale::setDefault(before);
    QCOMPARE(entries, QStringList({QStringLiteral("alpha"), QStringLiteral("apple"),
                                   QString::fromUtf8("Ärger"), QStringLiteral("Beta"),
                                   QStringLiteral("Zeta")}) +
                          tail);
    QCOMPARE(ascii, QStringList({QStringLiteral("alpha"), QStringLiteral("apple"),
                                 QStringLiteral("Beta"), QStringLiteral("Zeta")}) +
                        tail);
}

void TestListOrder::caseFoldedAsQt() {
    QStringList texts{QString(),
                      QStringLiteral(""),
                      QStringLiteral("V12"),
                      QStringLiteral("v12"),
                      QStringLiteral("Mixed Case_Name 9"),
                      QString::fromUtf8("ÄrgerA"),
                      QString::fromUtf8("aßB"),
                      QString::fromUtf8("Kelvin \u212A K")};
    for (int c = 0; c < 128; ++c)
        texts << QString(QChar(char16_t(c))) + QStringLiteral("xY");
    for (const QString& text : texts) {
        const QString folded = scv::CaseFolded(text);
        QCOMPARE(folded, text.toCaseFolded());
        QCOMPARE(folded.isNull(), text.toCaseFolded().isNull());
    }
}

QTEST_GUILESS_MAIN(TestListOrder)
#include "tst_ListOrder.moc"
