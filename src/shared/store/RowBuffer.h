#pragma once

#include <QDate>
#include <QList>
#include <QVariant>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

namespace scv {

// The rows of a cursor, kept compactly: every row's values packed one after another in large
// chunks, so that loading a large look-up result (a million rows) makes no allocation per row
// or value. Values become QVariants only when they are read. Ordering and seeking are the
// engine's: the rows stay in the order in which they were delivered.
class RowBuffer {
public:
    void reset(int columnCount);
    int columnCount() const { return m_columnCount; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }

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

    qint64 rowid(qsizetype row) const { return m_rowidsKept ? m_rowids[size_t(row)] : qint64(row); }
    QVariant value(qsizetype row, int column) const;
    // value(row, column) as text, null as "": what Recordset::text reads, without a QVariant.
    QString text(qsizetype row, int column) const;
    // Compares the values of two rows in a column as SQLite orders them: null first, then
    // numbers (booleans as 0 and 1), then texts by their characters' codes (dates as their
    // ISO text), then bytes. Negative, 0 or positive.
    int compare(qsizetype rowA, qsizetype rowB, int column) const;
    qsizetype indexOfRowid(qint64 rowid) const; // -1 when absent

    // Changing: replace a row's values, or drop a row.
    void replaceRow(qsizetype row, const QList<QVariant>& values);
    void removeRow(qsizetype row);

private:
    // Each value is a tag byte, its kind in the low 3 bits and a small number in the high 5,
    // and what the number says follows: a text's or blob's length when under 31 (31: the
    // length follows in 7-bit groups, lowest first) and then the bytes; an integer's or
    // date's (Julian day) count of bytes, lowest first, sign-extended (none for 0); a
    // bool's value; 8 bytes of a real; nothing for a null. A million rows of a few short
    // texts and small numbers so cost little more than their characters.
    enum class Kind : quint8 { Null, Integer, Real, Bool, Date, Text, Blob };
    struct Value {
        Kind kind;
        quint8 small;
        const char* payload;
        size_t size; // the payload's bytes
    };
    static Value decode(const char* at);

    // Memory for the large blocks a big result fills at once; released with std::free.
    static void* allocateLarge(size_t bytes);
    struct FreeChunk {
        void operator()(char* chunk) const;
    };
    using Chunk = std::unique_ptr<char, FreeChunk>;
    char* reserve(size_t bytes);
    void appendSigned(Kind kind, qint64 value);
    void appendBytes(Kind kind, const char* bytes, qsizetype size);
    void startRow(qsizetype target);
    void valueDone();
    quint32 positionOf(const char* at) const;
    const char* locate(qsizetype row, int column) const;

    int m_columnCount = 0;
    // Each row's place: its offset in the chunks laid end to end. A row is written straight
    // into a chunk and never spans two; a deque grows without copying what it holds.
    std::deque<quint32> m_rows;
    // The rows' rowids, kept only once one differs from its row's position (a search's
    // rows are numbered in order and keep none).
    std::deque<qint64> m_rowids;
    bool m_rowidsKept = false;
    std::vector<Chunk> m_chunks;
    std::vector<quint64> m_chunkStarts; // each chunk's first offset
    char* m_rowStart = nullptr;         // the row being written
    char* m_cursor = nullptr;
    char* m_chunkEnd = nullptr;
    size_t m_chunkSize = 0;
    qsizetype m_target = -1; // the row that receives the row being written
    int m_written = 0;       // values written of that row
};

} // namespace scv
