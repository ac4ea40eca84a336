// The cursor's row store: every value read back as written, whatever its size, rows past the
// chunks' ends, rowids kept as given through removals and replacements, and the order of
// values by kind.
#include "shared/store/RowBuffer.h"

#include <QTest>
#include <limits>

using namespace scv;

// Every slot builds its own RowBuffer and calls reset with the column count first, then writes
// rows and reads back values, rowids or comparisons. No state is shared between slots.
class RowBufferTest : public QObject {
    Q_OBJECT

private slots:
    void valuesReadBackAsWritten_data();
    void valuesReadBackAsWritten();
    void rowsPastChunkEndsReadBack();
    void rowidsSurviveRemovalAndReplacement();
    void valuesCompareByKindThenValue();
};

namespace {

// Returns size bytes that cycle a to z, so the last byte shows the length mod 26. A size of 28
// ends in 'b', since (28 - 1) % 26 = 1. A size of 0 gives an empty array.
QByteArray textOf(qsizetype size) {
    QByteArray text(size, 'a');
    for (qsizetype i = 0; i < size; ++i)
        text[i] = char('a' + i % 26);
    return text;
}

} // namespace

void RowBufferTest::valuesReadBackAsWritten_data() {
    QTest::addColumn<QVariant>("value");
    QTest::newRow("null") << QVariant();
    QTest::newRow("false") << QVariant(false);
    QTest::newRow("true") << QVariant(true);
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    // Integers at and just past the signed 8-, 16-, 32- and 56-bit bounds, plus the 64-bit
    // extremes and their neighbours. A width chosen by size must hold each of them without loss.
    for (const qint64 n :
         {qint64(0), qint64(1), qint64(-1), qint64(127), qint64(128), qint64(-128), qint64(-129),
          qint64(255), qint64(32767), qint64(-32769), qint64(1) << 31, -(qint64(1) << 31) - 1,
          qint64(1) << 55, (qint64(1) << 55) - 1, -(qint64(1) << 55), max, min, max - 1, min + 1})
        QTest::newRow(qPrintable(QStringLiteral("integer %1").arg(n))) << QVariant(qlonglong(n));
    QTest::newRow("real") << QVariant(-2.5e300);
    QTest::newRow("real zero") << QVariant(0.0);
    QTest::newRow("date") << QVariant(QDate(2026, 12, 14));
    // Julian day -5000000 lies far before day zero, so this date is read back from a negative day
    // number.
    QTest::newRow("date before the calendar") << QVariant(QDate::fromJulianDay(-5000000));
    // Each pair straddles a power of two: 31 and 32 (2^5), 127 and 128 (2^7), 16383 and 16384
    // (2^14), and 2097151 and 2097152 (2^21).
    for (const qsizetype size : {0, 1, 30, 31, 32, 127, 128, 16383, 16384, 2097151, 2097152})
        QTest::newRow(qPrintable(QStringLiteral("text of %1 bytes").arg(size)))
            << QVariant(QString::fromLatin1(textOf(size)));
    // The umlauts, the dash and the euro sign each take more than one byte in UTF-8, so a length
    // counted in characters would not match a length counted in bytes.
    QTest::newRow("text not ASCII") << QVariant(QStringLiteral("Ärger über Öl – €"));
    // An empty byte array that is not null must read back with the QByteArray type, which the
    // isNull and typeId checks below require.
    QTest::newRow("empty blob") << QVariant(QByteArray(""));
    // Five bytes with a zero and high bytes, so only a read that keeps all five passes.
    QTest::newRow("blob") << QVariant(QByteArray("\0\xff\x80zz", 5));
    QTest::newRow("long blob") << QVariant(textOf(300));
}

// The value goes into column 1 of two rows with different neighbours. Row 1 ends in a null, so a
// null after the value is also read.
void RowBufferTest::valuesReadBackAsWritten() {
    QFETCH(QVariant, value);
    // Between two texts, so a value read too long or too short shows in its neighbours.
    RowBuffer rows;
    rows.reset(3);
    rows.appendRow(7, {QStringLiteral("before"), value, QStringLiteral("after")});
    rows.appendRow(9, {QStringLiteral("next"), value, QVariant()});
    for (int row = 0; row < 2; ++row) {
        const QVariant read = rows.value(row, 1);
        QCOMPARE(read.isNull(), value.isNull());
        if (!value.isNull()) {
            QCOMPARE(read.typeId(), value.typeId());
            QCOMPARE(read, value);
        }
    }
    // Two equal values in the same column compare as 0, and this holds for null against null too.
    QCOMPARE(rows.compare(0, 1, 1), 0);
    QCOMPARE(rows.value(0, 2).toString(), QStringLiteral("after"));
    QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("next"));
    QVERIFY(rows.value(1, 2).isNull());
    // Rowids 7 and 9 differ from indexes 0 and 1, so rowid must return exactly what appendRow was
    // given.
    QCOMPARE(rows.rowid(0), 7);
    QCOMPARE(rows.rowid(1), 9);
}

void RowBufferTest::rowsPastChunkEndsReadBack() {
    // Enough rows to fill several chunks, and now and then a row larger than a whole chunk.
    RowBuffer rows;
    rows.reset(3);
    // Rows with i % 5000 == 4999 (12 rows, 4999 through 59999) carry 200000 + i bytes, such as
    // 204999 for row 4999. All other rows carry i % 200 bytes.
    constexpr int Count = 60000;
    for (int i = 0; i < Count; ++i) {
        const QByteArray text = i % 5000 == 4999 ? textOf(200000 + i) : textOf(i % 200);
        rows.beginRow(i);
        // Odd rows store i * -1000003, down to -59999179997 for row 59999, which lies outside 32
        // bits.
        rows.appendInteger(qint64(i) * (i % 2 == 0 ? 1 : -1000003));
        rows.appendText(text.constData(), text.size());
        rows.appendInteger(i);
    }
    QCOMPARE(rows.rowCount(), Count);
    for (int i = 0; i < Count; ++i) {
        const qsizetype size = i % 5000 == 4999 ? 200000 + i : i % 200;
        QCOMPARE(rows.value(i, 0).toLongLong(), qint64(i) * (i % 2 == 0 ? 1 : -1000003));
        const QString text = rows.value(i, 1).toString();
        QCOMPARE(text.size(), size);
        // Checking only the last character keeps the loop cheap but still catches a wrong length
        // or offset. Row 4999 must end in 'o', because 204998 % 26 = 14.
        if (size > 0)
            QCOMPARE(text.back(), QLatin1Char(char('a' + (size - 1) % 26)));
        QCOMPARE(rows.value(i, 2).toInt(), i);
        QCOMPARE(rows.rowid(i), i);
    }
}

void RowBufferTest::rowidsSurviveRemovalAndReplacement() {
    // Rows numbered in order, as a search gives them, then changed as a table's cursor is.
    RowBuffer rows;
    rows.reset(1);
    for (int i = 0; i < 5; ++i)
        rows.appendRow(i, {QString::number(i)});
    QCOMPARE(rows.indexOfRowid(4), 4);
    QCOMPARE(rows.indexOfRowid(5), -1);
    QCOMPARE(rows.indexOfRowid(-1), -1);
    // Removing index 1 drops rowid 1 and moves the later rows down, so the rowids become 0, 2, 3,
    // 4 and rowid 4 now sits at index 3.
    rows.removeRow(1);
    QCOMPARE(rows.rowCount(), 4);
    QCOMPARE(rows.rowid(1), 2);
    QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("2"));
    QCOMPARE(rows.indexOfRowid(1), -1);
    QCOMPARE(rows.indexOfRowid(4), 3);
    // replaceRow changes only the values, so the row keeps rowid 2.
    rows.replaceRow(1, {QStringLiteral("two")});
    QCOMPARE(rows.rowid(1), 2);
    QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("two"));
    QCOMPARE(rows.value(2, 0).toString(), QStringLiteral("3"));
    // A rowid out of order among rows numbered in order so far.
    rows.appendRow(-42, {QStringLiteral("last")});
    QCOMPARE(rows.rowid(0), 0);
    QCOMPARE(rows.rowid(4), -42);
    // With rowids 0, 2, 3, 4, -42 the sequence is no longer ascending, yet the lookup must still
    // find -42 at index 4.
    QCOMPARE(rows.indexOfRowid(-42), 4);

    // The rowids start at 10, so a lookup of rowid 0 must fail rather than fall back to index 0.
    RowBuffer table;
    table.reset(1);
    table.appendRow(10, {QStringLiteral("ten")});
    table.appendRow(20, {QStringLiteral("twenty")});
    QCOMPARE(table.indexOfRowid(0), -1);
    QCOMPARE(table.indexOfRowid(20), 1);
}

void RowBufferTest::valuesCompareByKindThenValue() {
    // In SQLite's order: null, numbers, texts (dates as their ISO text), bytes.
    const QList<QVariant> ascending{QVariant(),
                                    QVariant(qlonglong(std::numeric_limits<qint64>::min())),
                                    QVariant(qlonglong(-129)),
                                    QVariant(-1.5),
                                    QVariant(qlonglong(0)),
                                    QVariant(0.5),
                                    QVariant(true),
                                    QVariant(qlonglong(128)),
                                    QVariant(qlonglong(std::numeric_limits<qint64>::max())),
                                    QVariant(QString(QLatin1String(""))),
                                    QVariant(QStringLiteral("2026-01-01")),
                                    QVariant(QDate(2026, 1, 2)),
                                    QVariant(QString::fromLatin1(textOf(40))),
                                    QVariant(QString::fromLatin1(textOf(41))),
                                    QVariant(QStringLiteral("b")),
                                    QVariant(QStringLiteral("Ä")),
                                    QVariant(QByteArray("")),
                                    QVariant(QByteArray("\x01", 1))};
    RowBuffer rows;
    rows.reset(1);
    // The rowid is the row count at the time of appending, so each row's index equals its place in
    // the list.
    for (const QVariant& value : ascending)
        rows.appendRow(rows.rowCount(), {value});
    // All 18 by 18 pairs are checked, so the order must be strict and give 0 only on the diagonal.
    // True sits between 0.5 and 128, the date 2026-01-02 falls between the text "2026-01-01" and
    // the texts that start with 'a', textOf(40) comes before textOf(41) because it is a prefix of
    // it, 'Ä' comes after 'b', and the empty blob comes after every text.
    for (qsizetype a = 0; a < rows.rowCount(); ++a) {
        for (qsizetype b = 0; b < rows.rowCount(); ++b) {
            const int expected = a < b ? -1 : (a > b ? 1 : 0);
            QVERIFY2(rows.compare(a, b, 0) == expected,
                     qPrintable(QStringLiteral("rows %1 and %2").arg(a).arg(b)));
        }
    }
    // Dates by their day, before and after the Julian day's sign changes.
    RowBuffer dates;
    dates.reset(1);
    // Ascending Julian days, each compared only with the next one.
    for (const qint64 day : {qint64(-200), qint64(-1), qint64(0), qint64(255), qint64(2461024)})
        dates.appendRow(dates.rowCount(), {QVariant(QDate::fromJulianDay(day))});
    for (qsizetype a = 0; a + 1 < dates.rowCount(); ++a)
        QCOMPARE(dates.compare(a, a + 1, 0), -1);
}

QTEST_GUILESS_MAIN(RowBufferTest)
#include "tst_RowBuffer.moc"
