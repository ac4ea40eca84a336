#include "shared/store/SearchOrder.h"

#include "shared/store/RowBuffer.h"

#include <QDate>
#include <algorithm>
#include <numeric>
#include <vector>

namespace scv {

namespace {

enum class Rank { Null, Number, Text, Bytes };

Rank rankOf(const QVariant& value) {
    if (value.isNull())
        return Rank::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return Rank::Number;
    case QMetaType::QByteArray:
        return Rank::Bytes;
    default:
        return Rank::Text;
    }
}

QString textOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

// UTF-16 code units compared as the code points they encode: a surrogate (a character beyond
// U+FFFF) sorts after every unit from U+E000 on.
int compareCodePoints(const QString& a, const QString& b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        const auto lift = [](char16_t unit) -> int {
            if (unit >= 0xD800 && unit <= 0xDFFF)
                return int(unit) + 0x2000;
            if (unit >= 0xE000)
                return int(unit) - 0x800;
            return int(unit);
        };
        return lift(x) < lift(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareSearchValues(const QVariant& a, const QVariant& b) {
    const Rank first = rankOf(a);
    const Rank second = rankOf(b);
    if (first != second)
        return first < second ? -1 : 1;
    switch (first) {
    case Rank::Null:
        return 0;
    case Rank::Number: {
        const bool whole = a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double;
        return whole ? threeWay(a.toLongLong(), b.toLongLong())
                     : threeWay(a.toDouble(), b.toDouble());
    }
    case Rank::Bytes: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        return threeWay(x, y);
    }
    case Rank::Text:
        break;
    }
    return compareCodePoints(textOf(a), textOf(b));
}

void SortSearchRows(RowBuffer& rows, int field) {
    const qsizetype count = rows.rowCount();
    const int columns = rows.columnCount();
    std::vector<qsizetype> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        int result = CompareSearchValues(rows.value(a, field), rows.value(b, field));
        for (int column = 0; result == 0 && column < columns; ++column)
            result = CompareSearchValues(rows.value(a, column), rows.value(b, column));
        return result < 0;
    });
    RowBuffer sorted;
    sorted.reset(columns);
    for (const qsizetype row : order) {
        QList<QVariant> values;
        values.reserve(columns);
        for (int column = 0; column < columns; ++column)
            values.append(rows.value(row, column));
        sorted.appendRow(rows.rowid(row), values);
    }
    rows = std::move(sorted);
}

} // namespace scv
