/*
 * Packs a cursor's rows into large malloc'd chunks as tagged values and reads them back on demand.
 * A row is built by beginRow (or replaceRow) and then one append per column: each append takes
 * space from reserve, writes a tag byte and its payload, and valueDone records the row's offset in
 * m_rows only once the last column is written. Reads go through locate, which finds the chunk by
 * its start offset and skips earlier columns with decode; value, text and compare then read the
 * value found. Rowids are implied by row positions until one differs or a row is removed, after
 * which m_rowids holds every row's rowid.
 */
#include "shared/store/RowBuffer.h"

#include "shared/core/ScvError.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace scv {

namespace {

// Chunks start small, so a small result wastes little, and double up to a limit, so a large
// one needs few allocations.
constexpr size_t FirstChunkSize = size_t(64) << 10;
// From 64 KiB the size doubles nine times to reach 32 MiB; every later chunk is 32 MiB unless one
// row needs more.
constexpr size_t LargestChunkSize = size_t(32) << 20;

#ifdef __linux__
// Chunks of 2 MiB or more take the huge-page path; with doubling from 64 KiB, that is the sixth
// chunk onwards.
constexpr size_t HugePage = size_t(2) << 20;
#endif

// The high 5 bits of a tag byte: a text's length up to this, or this and the length after.
constexpr quint8 LongLength = 31;
// Offsets of the rows are 32-bit: the chunks of one cursor hold at most 4 GiB.
constexpr quint64 LargestOffset = quint64(1) << 32;

// Kind goes in the low 3 bits and small must fit the high 5 (at most 31); e.g. a text (kind 5) of
// length 3 gives 5 | 24 = 29.
char tag(quint8 kind, quint8 small) {
    return char(quint8(kind | (small << 3)));
}

// The fewest bytes whose sign extension gives value (none for 0).
quint8 signedBytes(qint64 value) {
    // Zero is stored as a tag alone, which readSigned turns back into 0.
    if (value == 0)
        return 0;
    for (quint8 bytes = 1; bytes < 8; ++bytes) {
        // Examples: 127 needs 1 byte, 128 needs 2, and -128 needs 1, since one byte holds -128 to
        // 127.
        const qint64 limit = qint64(1) << (8 * bytes - 1);
        if (value >= -limit && value < limit)
            return bytes;
    }
    // Only values outside the 7-byte range fall through to the full 8 bytes.
    return 8;
}

// A stored text. ASCII, which most are, is copied straight: cheaper than decoding.
QString storedText(const char* at, size_t bytes) {
    // Any byte of 0x80 or above belongs to a multi-byte UTF-8 sequence; without one, Latin-1 and
    // UTF-8 read the bytes alike.
    for (size_t i = 0; i < bytes; ++i) {
        if (quint8(at[i]) >= 0x80)
            return QString::fromUtf8(at, qsizetype(bytes));
    }
    return QString::fromLatin1(at, qsizetype(bytes));
}

// Bytes are read lowest first, as appendSigned writes them.
qint64 readSigned(const char* at, size_t bytes) {
    quint64 value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= quint64(quint8(at[i])) << (8 * i);
    // Sign extension: one byte 0xFF has its top bit set, so the higher bits fill with ones and the
    // result is -1; with 8 bytes the sign bit is already in place.
    if (bytes > 0 && bytes < 8 && (value >> (8 * bytes - 1)) != 0)
        value |= ~quint64(0) << (8 * bytes);
    return qint64(value);
}

} // namespace

// Releases every chunk; the next reserve starts over at FirstChunkSize because m_chunks is empty
// again.
void RowBuffer::reset(int columnCount) {
    m_columnCount = columnCount;
    m_rows.clear();
    m_rowids.clear();
    m_rowidsKept = false;
    m_chunks.clear();
    m_chunkStarts.clear();
    m_rowStart = m_cursor = m_chunkEnd = nullptr;
    m_chunkSize = 0;
    m_target = -1;
    m_written = 0;
}

// std::free releases both the aligned_alloc and the malloc blocks that allocateLarge hands out.
void RowBuffer::FreeChunk::operator()(char* chunk) const {
    std::free(chunk);
}

void* RowBuffer::allocateLarge(size_t size) {
#ifdef __linux__
    // Large blocks are filled at once while a result loads; huge pages spare the many page
    // faults of touching them page by page, which on a virtual machine cost more than the
    // copying (measured: a million-row search took twice the bare query without them).
    if (size >= HugePage) {
        // aligned_alloc wants a size that is a multiple of the alignment, e.g. 3 MiB becomes 4
        // MiB; reserve still records the size it asked for.
        size = (size + HugePage - 1) / HugePage * HugePage;
        void* block = std::aligned_alloc(HugePage, size);
        if (!block)
            throw std::bad_alloc();
        // madvise is only advice; its result is not checked and the block is used either way.
        madvise(block, size, MADV_HUGEPAGE);
        return block;
    }
#endif
    // Asking for at least one byte keeps a null result meaning out of memory, since malloc(0) may
    // return null.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

// Hands out bytes at m_cursor in the last chunk, opening a new chunk when they do not fit; with no
// chunk yet, the null pointers give zero room, so the first call always allocates.
char* RowBuffer::reserve(size_t bytes) {
    if (size_t(m_chunkEnd - m_cursor) < bytes) {
        // The part of the row already written moves along, so a row never spans chunks.
        const size_t written = size_t(m_cursor - m_rowStart);
        const size_t grown =
            m_chunks.empty() ? FirstChunkSize : std::min(LargestChunkSize, 2 * m_chunkSize);
        // A single value larger than the grown size gets a chunk just big enough for the partial
        // row plus that value.
        const size_t size = std::max(grown, written + bytes);
        // Offsets run on from the previous chunk's full size, unused tail included: a first chunk
        // of 64 KiB covers 0 to 65535, so the second starts at 65536.
        const quint64 start = m_chunks.empty() ? 0 : m_chunkStarts.back() + m_chunkSize;
        // Keeps every offset within 32 bits, so the quint32 entries of m_rows and positionOf never
        // wrap.
        if (start + size > LargestOffset)
            throw ScvError::overflow();
        Chunk chunk(static_cast<char*>(allocateLarge(size)));
        // The old chunk keeps its copy of the partial row unused; earlier rows stay in their
        // chunks, so their offsets remain valid.
        if (written > 0)
            std::memcpy(chunk.get(), m_rowStart, written);
        m_rowStart = chunk.get();
        m_cursor = m_rowStart + written;
        m_chunkEnd = m_rowStart + size;
        m_chunkSize = size;
        m_chunkStarts.push_back(start);
        m_chunks.push_back(std::move(chunk));
    }
    char* at = m_cursor;
    m_cursor += bytes;
    return at;
}

// Offset of a pointer into the last chunk: that chunk's start plus the distance into it; 0 when
// nothing has been allocated.
quint32 RowBuffer::positionOf(const char* at) const {
    // The row being written is always in the last chunk.
    return m_chunks.empty() ? 0
                            : quint32(m_chunkStarts.back() + quint64(at - m_chunks.back().get()));
}

void RowBuffer::startRow(qsizetype target) {
    m_target = target;
    m_rowStart = m_cursor;
    m_written = 0;
    // With no columns valueDone never runs, so the row's place is recorded here.
    if (m_columnCount == 0)
        m_rows[size_t(target)] = positionOf(m_rowStart);
}

// The row's entry is set only after its last value, so a row being rewritten by replaceRow reads
// its old values until the new ones are complete.
void RowBuffer::valueDone() {
    if (++m_written == m_columnCount)
        m_rows[size_t(m_target)] = positionOf(m_rowStart);
}

void RowBuffer::beginRow(qint64 rowid) {
    const qsizetype row = rowCount();
    // On the first rowid that differs from its position, the implied rowids are written out: rows
    // 0, 1 and 2 then a rowid of 7 give 0, 1, 2, 7.
    if (!m_rowidsKept && rowid != row) {
        for (qsizetype i = 0; i < row; ++i)
            m_rowids.push_back(i);
        m_rowidsKept = true;
    }
    if (m_rowidsKept)
        m_rowids.push_back(rowid);
    m_rows.push_back(0);
    startRow(row);
}

// Example: 300 (0x012C) needs 2 bytes, so the tag is 1 | 2 << 3 = 17, followed by 0x2C and 0x01.
void RowBuffer::appendSigned(Kind kind, qint64 value) {
    const quint8 bytes = signedBytes(value);
    char* at = reserve(1 + size_t(bytes));
    *at = tag(quint8(kind), bytes);
    for (quint8 i = 0; i < bytes; ++i)
        at[1 + i] = char(quint8(quint64(value) >> (8 * i)));
    valueDone();
}

void RowBuffer::appendBytes(Kind kind, const char* bytes, qsizetype size) {
    // Lengths stay within qint32 so a text or blob never outgrows what QString and QByteArray take
    // back on reading.
    if (size > std::numeric_limits<qint32>::max())
        throw ScvError::overflow();
    const auto length = size_t(size);
    size_t lengthBytes = 0;
    // Each 7-bit group of the length takes one byte: 200 needs two, a length of exactly 31 needs
    // one.
    if (length >= LongLength) {
        for (size_t rest = length; rest != 0; rest >>= 7)
            ++lengthBytes;
    }
    char* at = reserve(1 + lengthBytes + length);
    *at++ = tag(quint8(kind), length >= LongLength ? LongLength : quint8(length));
    // Lowest group first, the high bit set on all but the last: 200 is written as 0xC8 then 0x01.
    for (size_t rest = length, i = 0; i < lengthBytes; ++i, rest >>= 7)
        *at++ = char(quint8((rest & 0x7f) | (i + 1 < lengthBytes ? 0x80 : 0)));
    if (length > 0)
        std::memcpy(at, bytes, length);
    valueDone();
}

void RowBuffer::appendNull() {
    *reserve(1) = tag(quint8(Kind::Null), 0);
    valueDone();
}

void RowBuffer::appendInteger(qint64 value) {
    appendSigned(Kind::Integer, value);
}

// The double's 8 bytes are copied as they lie in memory; memcpy because the place is not aligned.
void RowBuffer::appendReal(double value) {
    char* at = reserve(1 + sizeof value);
    *at = tag(quint8(Kind::Real), 0);
    std::memcpy(at + 1, &value, sizeof value);
    valueDone();
}

// The value sits in the tag's small number; no payload follows.
void RowBuffer::appendBool(bool value) {
    *reserve(1) = tag(quint8(Kind::Bool), value ? 1 : 0);
    valueDone();
}

void RowBuffer::appendDate(QDate value) {
    // An invalid date is stored as null, so it reads back as a null QVariant rather than a date.
    if (!value.isValid()) {
        appendNull();
        return;
    }
    appendSigned(Kind::Date, value.toJulianDay());
}

void RowBuffer::appendText(const char* utf8, qsizetype size) {
    appendBytes(Kind::Text, utf8, size);
}

void RowBuffer::appendBlob(const void* bytes, qsizetype size) {
    appendBytes(Kind::Blob, static_cast<const char*>(bytes), size);
}

void RowBuffer::appendValue(const QVariant& value) {
    if (value.isNull()) {
        appendNull();
        return;
    }
    // Types not listed here, among them QString and ULongLong, are stored as the UTF-8 of
    // toString().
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
    default: {
        const QByteArray text = value.toString().toUtf8();
        appendText(text.constData(), text.size());
        break;
    }
    }
}

// Values missing at the end are stored as null; values beyond columnCount() are ignored.
void RowBuffer::appendRow(qint64 rowid, const QList<QVariant>& values) {
    beginRow(rowid);
    for (int column = 0; column < m_columnCount; ++column)
        appendValue(column < values.size() ? values[column] : QVariant());
}

RowBuffer::Value RowBuffer::decode(const char* at) {
    const auto byte = quint8(*at);
    // size starts at 0, which is right for null and bool, whose whole value is in the tag.
    Value value{Kind(byte & 7), quint8(byte >> 3), at + 1, 0};
    switch (value.kind) {
    case Kind::Null:
    case Kind::Bool:
        break;
    case Kind::Integer:
    case Kind::Date:
        value.size = value.small;
        break;
    case Kind::Real:
        value.size = sizeof(double);
        break;
    case Kind::Text:
    case Kind::Blob:
        if (value.small < LongLength) {
            value.size = value.small;
        } else {
            int shift = 0;
            quint8 group = 0;
            // Reads the 7-bit groups appendBytes wrote, moving payload past them: 0xC8 then 0x01
            // give 72 | 1 << 7 = 200.
            do {
                group = quint8(*value.payload++);
                value.size |= size_t(group & 0x7f) << shift;
                shift += 7;
            } while ((group & 0x80) != 0);
        }
        break;
    }
    return value;
}

const char* RowBuffer::locate(qsizetype row, int column) const {
    const quint32 position = m_rows[size_t(row)];
    // upper_bound finds the first chunk starting after the offset, and the one before it holds the
    // row: with starts 0, 65536 and 196608, offset 70000 lies in chunk 1, 4464 bytes in.
    const size_t chunk =
        size_t(std::upper_bound(m_chunkStarts.begin(), m_chunkStarts.end(), quint64(position)) -
               m_chunkStarts.begin()) -
        1;
    const char* at = m_chunks[chunk].get() + (position - m_chunkStarts[chunk]);
    // Values have no fixed width, so every earlier column of the row is decoded and stepped over.
    for (int i = 0; i < column; ++i) {
        const Value skipped = decode(at);
        at = skipped.payload + skipped.size;
    }
    return at;
}

QVariant RowBuffer::value(qsizetype row, int column) const {
    const Value at = decode(locate(row, column));
    switch (at.kind) {
    case Kind::Null:
        return QVariant();
    case Kind::Integer:
        return QVariant(qlonglong(readSigned(at.payload, at.size)));
    case Kind::Real: {
        double real = 0;
        std::memcpy(&real, at.payload, sizeof real);
        return QVariant(real);
    }
    case Kind::Bool:
        return QVariant(at.small != 0);
    case Kind::Date:
        return QVariant(QDate::fromJulianDay(readSigned(at.payload, at.size)));
    case Kind::Text:
        return QVariant(storedText(at.payload, at.size));
    case Kind::Blob:
        return QVariant(QByteArray(at.payload, qsizetype(at.size)));
    }
    // Reached only for a tag whose kind is none of the seven.
    return QVariant();
}

QString RowBuffer::text(qsizetype row, int column) const {
    const Value at = decode(locate(row, column));
    // Texts are read straight from their bytes; other kinds go through value() and QVariant's own
    // text form.
    if (at.kind == Kind::Text)
        return storedText(at.payload, at.size);
    const QVariant other = value(row, column);
    return other.isNull() ? QString(QLatin1String("")) : other.toString();
}

namespace {

// Uses only <, so it serves both the integer and the QByteArray comparisons below.
int threeWay(auto a, auto b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int RowBuffer::compare(qsizetype rowA, qsizetype rowB, int column) const {
    const Value a = decode(locate(rowA, column));
    const Value b = decode(locate(rowB, column));
    const auto rank = [](Kind kind) {
        switch (kind) {
        case Kind::Null:
            return 0;
        case Kind::Integer:
        case Kind::Real:
        case Kind::Bool:
            return 1;
        case Kind::Date:
        case Kind::Text:
            return 2;
        case Kind::Blob:
            return 3;
        }
        return 0;
    };
    if (rank(a.kind) != rank(b.kind))
        return threeWay(rank(a.kind), rank(b.kind));
    // Ranks match, so both values are null and equal.
    if (a.kind == Kind::Null)
        return 0;
    if (a.kind == b.kind && (a.kind == Kind::Text || a.kind == Kind::Blob)) {
        // UTF-8 compared byte by byte orders by character code.
        const int bytes = std::memcmp(a.payload, b.payload, std::min(a.size, b.size));
        // When the shared bytes are equal, the shorter value comes first: "ab" sorts before "abc".
        return bytes != 0 ? (bytes < 0 ? -1 : 1) : threeWay(a.size, b.size);
    }
    // Two integers or two dates are compared as their stored numbers, a date being its Julian day.
    if (a.kind == b.kind && (a.kind == Kind::Integer || a.kind == Kind::Date))
        return threeWay(readSigned(a.payload, a.size), readSigned(b.payload, b.size));
    const QVariant x = value(rowA, column);
    const QVariant y = value(rowB, column);
    // Mixed numbers, and two reals or two bools, are compared as doubles: false as 0, true as 1,
    // and an integer 2 before a real 2.5.
    if (rank(a.kind) == 1)
        return threeWay(x.toDouble(), y.toDouble());
    // A date beside a text: as its ISO text.
    const auto text = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8()
                                              : v.toString().toUtf8();
    };
    return threeWay(text(x), text(y));
}

qsizetype RowBuffer::indexOfRowid(qint64 rowid) const {
    if (!m_rowidsKept)
        return rowid >= 0 && rowid < rowCount() ? qsizetype(rowid) : -1;
    // When rowids are kept, the search is linear over every row.
    const auto found = std::find(m_rowids.begin(), m_rowids.end(), rowid);
    return found == m_rowids.end() ? -1 : qsizetype(found - m_rowids.begin());
}

void RowBuffer::replaceRow(qsizetype row, const QList<QVariant>& values) {
    // The new values are written like a new row; the old ones stay unused until the next
    // reload, which keeps every other row where it is.
    startRow(row);
    for (int column = 0; column < m_columnCount; ++column)
        appendValue(column < values.size() ? values[column] : QVariant());
}

void RowBuffer::removeRow(qsizetype row) {
    // The rows after it move up: their rowids are no longer their positions.
    if (!m_rowidsKept) {
        for (qsizetype i = 0; i < rowCount(); ++i)
            m_rowids.push_back(i);
        m_rowidsKept = true;
    }
    m_rowids.erase(m_rowids.begin() + row);
    m_rows.erase(m_rows.begin() + row);
}

} // namespace scv
