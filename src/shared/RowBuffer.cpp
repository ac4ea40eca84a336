/*
 * Stores the rows of a cursor as a flat array of cells plus one shared byte buffer. Each row
 * records its rowid and the index of its first cell; its cells follow in column order. Text and
 * blob cells hold an offset and size into m_bytes. Replacing, removing, moving and reordering
 * change only the row references, so existing cells and bytes never move until reset.
 */
#include "RowBuffer.h"

#include "ScvError.h"

#include <QByteArray>
#include <QDateTime>
#include <bit>
#include <cstring>

namespace scv {

// Must come before building, because the column count fixes how many cells each row spans.
void RowBuffer::reset(int columnCount) {
    m_columnCount = columnCount;
    m_rows.clear();
    m_cells.clear();
    m_bytes.clear();
}

void RowBuffer::reserveRows(qsizetype rows) {
    m_rows.reserve(size_t(rows));
    // One cell per value, for example 1000 rows of 5 columns reserve 5000 cells.
    m_cells.reserve(size_t(rows) * size_t(m_columnCount));
}

void RowBuffer::beginRow(qint64 rowid) {
    // A row starts at the current cell count, so exactly columnCount appends must follow.
    m_rows.push_back(RowRef{rowid, m_cells.size()});
}

void RowBuffer::appendNull() {
    m_cells.push_back(Cell{});
}

void RowBuffer::appendInteger(qint64 value) {
    m_cells.push_back(Cell{value, 0, Type::Integer});
}

void RowBuffer::appendReal(double value) {
    // The double is kept as its bit pattern in payload, and value() turns it back with bit_cast.
    m_cells.push_back(Cell{std::bit_cast<qint64>(value), 0, Type::Real});
}

void RowBuffer::appendBool(bool value) {
    m_cells.push_back(Cell{value ? 1 : 0, 0, Type::Bool});
}

void RowBuffer::appendDate(QDate value) {
    // An invalid date becomes a null cell.
    if (!value.isValid())
        appendNull();
    else
        m_cells.push_back(Cell{value.toJulianDay(), 0, Type::Date});
}

void RowBuffer::appendText(const char* utf8, qsizetype size) {
    appendBytes(Type::Text, utf8, size);
}

void RowBuffer::appendBlob(const void* bytes, qsizetype size) {
    appendBytes(Type::Blob, bytes, size);
}

void RowBuffer::appendBytes(Type type, const void* bytes, qsizetype size) {
    // The size must fit the cell's qint32 size field; a larger size throws Overflow.
    if (size > std::numeric_limits<qint32>::max())
        throw ScvError(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    const qint64 offset = qint64(m_bytes.size());
    // An empty text still gets a cell, with the current offset and size 0.
    if (size > 0) {
        const char* begin = static_cast<const char*>(bytes);
        m_bytes.insert(m_bytes.end(), begin, begin + size);
    }
    m_cells.push_back(Cell{offset, qint32(size), type});
}

void RowBuffer::appendValue(const QVariant& value) {
    // Checked first, so a null of any type becomes a Null cell.
    if (value.isNull()) {
        appendNull();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        appendBool(value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        appendInteger(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        appendReal(value.toDouble());
        break;
    case QMetaType::QDate:
        appendDate(value.toDate());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        appendBlob(bytes.constData(), bytes.size());
        break;
    }
    // Every other type is stored as its UTF-8 string.
    default: {
        const QByteArray text = value.toString().toUtf8();
        appendText(text.constData(), text.size());
        break;
    }
    }
}

void RowBuffer::appendRow(qint64 rowid, const QList<QVariant>& values) {
    beginRow(rowid);
    for (int column = 0; column < m_columnCount; ++column)
        appendValue(column < values.size() ? values[column] : QVariant());
}

QVariant RowBuffer::value(qsizetype row, int column) const {
    // The row and column must be in range.
    const Cell& cell = m_cells[m_rows[size_t(row)].firstCell + size_t(column)];
    switch (cell.type) {
    case Type::Null:
        return QVariant();
    case Type::Integer:
        return QVariant(qlonglong(cell.payload));
    case Type::Real:
        return QVariant(std::bit_cast<double>(cell.payload));
    case Type::Bool:
        return QVariant(cell.payload != 0);
    case Type::Date:
        return QVariant(QDate::fromJulianDay(cell.payload));
    case Type::Text:
        return QVariant(QString::fromUtf8(m_bytes.data() + cell.payload, cell.size));
    case Type::Blob:
        return QVariant(QByteArray(m_bytes.data() + cell.payload, cell.size));
    }
    return QVariant();
}

QByteArray RowBuffer::utf8(qsizetype row, int column) const {
    const Cell& cell = m_cells[m_rows[size_t(row)].firstCell + size_t(column)];
    if (cell.type == Type::Text || cell.type == Type::Blob)
        return QByteArray(m_bytes.data() + cell.payload, cell.size);
    if (cell.type == Type::Null)
        return QByteArray();
    // Other types are formatted through QVariant, for example Integer 42 gives "42".
    return value(row, column).toString().toUtf8();
}

qsizetype RowBuffer::indexOfRowid(qint64 rowid) const {
    // A linear scan; the first row with the rowid wins.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].rowid == rowid)
            return qsizetype(i);
    }
    return -1;
}

void RowBuffer::replaceRow(qsizetype row, const QList<QVariant>& values) {
    // The new cells go to the end; the row then points at them. The old cells stay unused
    // until the next reload, which keeps every other row's cells where they are.
    const size_t first = m_cells.size();
    for (int column = 0; column < m_columnCount; ++column)
        appendValue(column < values.size() ? values[column] : QVariant());
    m_rows[size_t(row)].firstCell = first;
}

void RowBuffer::removeRow(qsizetype row) {
    // Its cells stay in m_cells, unused.
    m_rows.erase(m_rows.begin() + row);
}

void RowBuffer::moveRow(qsizetype from, qsizetype to) {
    if (from == to)
        return;
    const RowRef moved = m_rows[size_t(from)];
    // to is the position in the resulting order: A B C with moveRow(0, 2) gives B C A.
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, moved);
}

void RowBuffer::reorder(const std::vector<qsizetype>& order) {
    std::vector<RowRef> rows;
    rows.reserve(order.size());
    // For A B C, the order {2, 0, 1} gives C A B.
    for (qsizetype from : order)
        rows.push_back(m_rows[size_t(from)]);
    m_rows.swap(rows);
}

} // namespace scv
