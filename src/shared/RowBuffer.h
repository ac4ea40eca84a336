#pragma once

#include <QDate>
#include <QList>
#include <QVariant>
#include <vector>

namespace scv {

// The rows of a cursor, kept compactly: one cell per value in a flat array and the bytes of
// all texts in one buffer, so that loading a large result makes no allocation per value.
// Values become QVariants only when they are read.
class RowBuffer {
public:
    void reset(int columnCount);
    int columnCount() const { return m_columnCount; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    void reserveRows(qsizetype rows);

    // Building: beginRow, then exactly columnCount() appends.
    void beginRow(qint64 rowid);
    void appendNull();
    void appendInteger(qint64 value);
    void appendReal(double value);
    void appendBool(bool value);
    void appendDate(QDate value);
    void appendText(const char* utf8, qsizetype size);
    void appendBlob(const void* bytes, qsizetype size);
    void appendValue(const QVariant& value);
    // Appends a row made of the given values.
    void appendRow(qint64 rowid, const QList<QVariant>& values);

    qint64 rowid(qsizetype row) const { return m_rows[size_t(row)].rowid; }
    QVariant value(qsizetype row, int column) const;
    // The value as UTF-8 text without making a QVariant; null reads as empty.
    QByteArray utf8(qsizetype row, int column) const;
    qsizetype indexOfRowid(qint64 rowid) const; // -1 when absent

    // Changing: replace a row's values, drop a row, move a row to another position, or
    // put all rows into a new order (order[i] = old position of the row that goes to i).
    void replaceRow(qsizetype row, const QList<QVariant>& values);
    void removeRow(qsizetype row);
    void moveRow(qsizetype from, qsizetype to);
    void reorder(const std::vector<qsizetype>& order);

private:
    enum class Type : quint8 { Null, Integer, Real, Bool, Date, Text, Blob };
    struct Cell {
        qint64 payload = 0; // integer, double bits, Julian day or offset into m_bytes
        qint32 size = 0;    // bytes of a text or blob
        Type type = Type::Null;
    };
    struct RowRef {
        qint64 rowid;
        size_t firstCell;
    };

    void appendBytes(Type type, const void* bytes, qsizetype size);

    int m_columnCount = 0;
    std::vector<RowRef> m_rows;
    std::vector<Cell> m_cells;
    std::vector<char> m_bytes;
};

} // namespace scv
