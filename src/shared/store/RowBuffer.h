#pragma once

#include <QDate>
#include <QList>
#include <QVariant>
#include <cstdlib>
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

    qint64 rowid(qsizetype row) const { return m_rows[size_t(row)].rowid; }
    QVariant value(qsizetype row, int column) const;
    // Compares the values of two rows in a column as SQLite orders them: null first, then
    // numbers (booleans as 0 and 1), then texts by their characters' codes (dates as their
    // ISO text), then bytes. Negative, 0 or positive.
    int compare(qsizetype rowA, qsizetype rowB, int column) const;
    qsizetype indexOfRowid(qint64 rowid) const; // -1 when absent

    // Changing: replace a row's values, or drop a row.
    void replaceRow(qsizetype row, const QList<QVariant>& values);
    void removeRow(qsizetype row);

private:
    enum class Type : quint8 { Null, Integer, Real, Bool, Date, Text, Blob };
    struct RowRef {
        qint64 rowid;
        const char* data; // the row's values, one after another
    };

    // Each value is a type byte followed by 8 bytes (integer, double, Julian day), 1 byte
    // (bool), 4 bytes of length and the bytes (text, blob), or nothing (null). A row is
    // written straight into a chunk; chunks never move, so rows can point into them.
    // Memory for the large blocks a big result fills at once; released with std::free.
    static void* allocateLarge(size_t bytes);
    struct FreeChunk {
        void operator()(char* chunk) const;
    };
    using Chunk = std::unique_ptr<char, FreeChunk>;
    template <typename T> struct LargeAllocator {
        using value_type = T;
        LargeAllocator() = default;
        template <typename U> LargeAllocator(const LargeAllocator<U>&) {}
        T* allocate(size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
        void deallocate(T* block, size_t) { std::free(block); }
        bool operator==(const LargeAllocator&) const { return true; }
    };
    char* reserve(size_t bytes);
    void appendFixed(Type type, const void* bytes, size_t size);
    void startRow(qsizetype target);
    void valueDone();
    const char* locate(qsizetype row, int column) const;

    int m_columnCount = 0;
    std::vector<RowRef, LargeAllocator<RowRef>> m_rows;
    std::vector<Chunk> m_chunks;
    char* m_rowStart = nullptr; // the row being written
    char* m_cursor = nullptr;
    char* m_chunkEnd = nullptr;
    size_t m_chunkSize = 0;
    qsizetype m_target = -1; // the row that receives the row being written
    int m_written = 0;       // values written of that row
};

} // namespace scv
