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
constexpr size_t LargestChunkSize = size_t(32) << 20;

#ifdef __linux__
constexpr size_t HugePage = size_t(2) << 20;
#endif

template <typename T> T readAt(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

void RowBuffer::reset(int columnCount) {
    m_columnCount = columnCount;
    m_rows.clear();
    m_chunks.clear();
    m_rowStart = m_cursor = m_chunkEnd = nullptr;
    m_chunkSize = 0;
    m_target = -1;
    m_written = 0;
}

void RowBuffer::FreeChunk::operator()(char* chunk) const {
    std::free(chunk);
}

void* RowBuffer::allocateLarge(size_t size) {
#ifdef __linux__
    // Large blocks are filled at once while a result loads; huge pages spare the many page
    // faults of touching them page by page, which on a virtual machine cost more than the
    // copying (measured: a million-row search took twice the bare query without them).
    if (size >= HugePage) {
        size = (size + HugePage - 1) / HugePage * HugePage;
        void* block = std::aligned_alloc(HugePage, size);
        if (!block)
            throw std::bad_alloc();
        madvise(block, size, MADV_HUGEPAGE);
        return block;
    }
#endif
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

char* RowBuffer::reserve(size_t bytes) {
    if (size_t(m_chunkEnd - m_cursor) < bytes) {
        // The part of the row already written moves along, so a row never spans chunks.
        const size_t written = size_t(m_cursor - m_rowStart);
        const size_t grown =
            m_chunks.empty() ? FirstChunkSize : std::min(LargestChunkSize, 2 * m_chunkSize);
        const size_t size = std::max(grown, written + bytes);
        Chunk chunk(static_cast<char*>(allocateLarge(size)));
        if (written > 0)
            std::memcpy(chunk.get(), m_rowStart, written);
        m_rowStart = chunk.get();
        m_cursor = m_rowStart + written;
        m_chunkEnd = m_rowStart + size;
        m_chunkSize = size;
        m_chunks.push_back(std::move(chunk));
    }
    char* at = m_cursor;
    m_cursor += bytes;
    return at;
}

void RowBuffer::startRow(qsizetype target) {
    m_target = target;
    m_rowStart = m_cursor;
    m_written = 0;
    if (m_columnCount == 0)
        m_rows[size_t(target)].data = m_rowStart;
}

void RowBuffer::valueDone() {
    if (++m_written == m_columnCount)
        m_rows[size_t(m_target)].data = m_rowStart;
}

void RowBuffer::beginRow(qint64 rowid) {
    m_rows.push_back(RowRef{rowid, nullptr});
    startRow(qsizetype(m_rows.size()) - 1);
}

void RowBuffer::appendFixed(Type type, const void* bytes, size_t size) {
    char* at = reserve(1 + size);
    *at = char(type);
    if (size > 0)
        std::memcpy(at + 1, bytes, size);
    valueDone();
}

void RowBuffer::appendNull() {
    appendFixed(Type::Null, nullptr, 0);
}

void RowBuffer::appendInteger(qint64 value) {
    appendFixed(Type::Integer, &value, sizeof value);
}

void RowBuffer::appendReal(double value) {
    appendFixed(Type::Real, &value, sizeof value);
}

void RowBuffer::appendBool(bool value) {
    const char byte = value ? 1 : 0;
    appendFixed(Type::Bool, &byte, 1);
}

void RowBuffer::appendDate(QDate value) {
    if (!value.isValid()) {
        appendNull();
        return;
    }
    const qint64 day = value.toJulianDay();
    appendFixed(Type::Date, &day, sizeof day);
}

void RowBuffer::appendText(const char* utf8, qsizetype size) {
    if (size > std::numeric_limits<qint32>::max())
        throw ScvError::overflow();
    char* at = reserve(1 + sizeof(qint32) + size_t(size));
    *at = char(Type::Text);
    const qint32 length = qint32(size);
    std::memcpy(at + 1, &length, sizeof length);
    if (size > 0)
        std::memcpy(at + 1 + sizeof length, utf8, size_t(size));
    valueDone();
}

void RowBuffer::appendBlob(const void* bytes, qsizetype size) {
    appendText(static_cast<const char*>(bytes), size);
    // Same layout as a text; only the type byte differs.
    m_cursor[-qsizetype(1 + sizeof(qint32) + size_t(size))] = char(Type::Blob);
}

void RowBuffer::appendValue(const QVariant& value) {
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

const char* RowBuffer::locate(qsizetype row, int column) const {
    const char* at = m_rows[size_t(row)].data;
    for (int i = 0; i < column; ++i) {
        switch (Type(*at)) {
        case Type::Null:
            at += 1;
            break;
        case Type::Bool:
            at += 2;
            break;
        case Type::Integer:
        case Type::Real:
        case Type::Date:
            at += 1 + sizeof(qint64);
            break;
        case Type::Text:
        case Type::Blob:
            at += 1 + sizeof(qint32) + size_t(readAt<qint32>(at + 1));
            break;
        }
    }
    return at;
}

QVariant RowBuffer::value(qsizetype row, int column) const {
    const char* at = locate(row, column);
    switch (Type(*at)) {
    case Type::Null:
        return QVariant();
    case Type::Integer:
        return QVariant(qlonglong(readAt<qint64>(at + 1)));
    case Type::Real:
        return QVariant(readAt<double>(at + 1));
    case Type::Bool:
        return QVariant(at[1] != 0);
    case Type::Date:
        return QVariant(QDate::fromJulianDay(readAt<qint64>(at + 1)));
    case Type::Text:
        return QVariant(QString::fromUtf8(at + 1 + sizeof(qint32), readAt<qint32>(at + 1)));
    case Type::Blob:
        return QVariant(QByteArray(at + 1 + sizeof(qint32), readAt<qint32>(at + 1)));
    }
    return QVariant();
}

namespace {

int threeWay(auto a, auto b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The bytes of a text or blob value: UTF-8 compared byte by byte orders by character code.
int compareBytes(const char* a, const char* b) {
    const auto sizeA = size_t(readAt<qint32>(a + 1));
    const auto sizeB = size_t(readAt<qint32>(b + 1));
    const int bytes =
        std::memcmp(a + 1 + sizeof(qint32), b + 1 + sizeof(qint32), std::min(sizeA, sizeB));
    return bytes != 0 ? (bytes < 0 ? -1 : 1) : threeWay(sizeA, sizeB);
}

} // namespace

int RowBuffer::compare(qsizetype rowA, qsizetype rowB, int column) const {
    const char* a = locate(rowA, column);
    const char* b = locate(rowB, column);
    const auto rank = [](Type type) {
        switch (type) {
        case Type::Null:
            return 0;
        case Type::Integer:
        case Type::Real:
        case Type::Bool:
            return 1;
        case Type::Date:
        case Type::Text:
            return 2;
        case Type::Blob:
            return 3;
        }
        return 0;
    };
    const Type typeA = Type(*a);
    const Type typeB = Type(*b);
    if (rank(typeA) != rank(typeB))
        return threeWay(rank(typeA), rank(typeB));
    if (typeA == Type::Null)
        return 0;
    if (typeA == typeB && (typeA == Type::Text || typeA == Type::Blob))
        return compareBytes(a, b);
    if (typeA == typeB && (typeA == Type::Integer || typeA == Type::Date))
        return threeWay(readAt<qint64>(a + 1), readAt<qint64>(b + 1));
    const QVariant x = value(rowA, column);
    const QVariant y = value(rowB, column);
    if (rank(typeA) == 1)
        return threeWay(x.toDouble(), y.toDouble());
    // A date beside a text: as its ISO text.
    const auto text = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8()
                                              : v.toString().toUtf8();
    };
    return threeWay(text(x), text(y));
}

qsizetype RowBuffer::indexOfRowid(qint64 rowid) const {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].rowid == rowid)
            return qsizetype(i);
    }
    return -1;
}

void RowBuffer::replaceRow(qsizetype row, const QList<QVariant>& values) {
    // The new values are written like a new row; the old ones stay unused until the next
    // reload, which keeps every other row where it is.
    startRow(row);
    for (int column = 0; column < m_columnCount; ++column)
        appendValue(column < values.size() ? values[column] : QVariant());
}

void RowBuffer::removeRow(qsizetype row) {
    m_rows.erase(m_rows.begin() + row);
}

} // namespace scv
