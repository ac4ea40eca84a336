/*
 * Reads one dBASE table through shapelib into a RowBuffer. The constructor opens the file through
 * hooks that keep their state per thread. It checks the header's lengths against each other and
 * against the file size, chooses a decoder from the declared code page and decodes the field
 * names. read then walks every record, optionally keeping only those whose chosen field matches a
 * prefix pattern. appendField turns each field's trimmed bytes into a typed value, or into UTF-8
 * text when they do not parse as their type.
 */
#include "shared/store/DbaseFile.h"

#include "shared/core/ScvError.h"
#include "shared/store/DbaseCodePage.h"
#include "shared/store/PrefixPattern.h"
#include "shared/store/RowBuffer.h"
#include "shared/text/CodePageDecoder.h"
#include "shared/text/TextDecoding.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <shapefil.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace scv {

namespace {

// shapelib opens "name.dbf" or "name.DBF" only and reports errors through a hook; these
// hooks open the exact file asked for (any letter case of its extension) and keep the last
// message for the error's description. One file is opened at a time on a thread.
thread_local std::string t_exactPath;
// Both are set and read on the constructor's thread while DBFOpenLL runs, so two threads opening
// tables at once do not see each other's path or message.
thread_local std::string t_lastError;

// Only a regular file is read: a pipe or a device beside the table (its .cpg) would block the
// read or never end.
std::FILE* openRegular(const char* filename, const char* mode) {
    if (mode[0] != 'r' || std::strchr(mode, '+'))
        return nullptr; // tables are only read
    // O_NONBLOCK keeps open() from waiting on a FIFO that has no writer. Once fstat shows a
    // regular file, the flag is cleared so that reads behave normally.
    const int fd = ::open(filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    // If fdopen fails, the descriptor is still open and is closed here. On success the FILE owns
    // it.
    std::FILE* file = ::fdopen(fd, mode);
    if (!file)
        ::close(fd);
    return file;
}

SAFile openExact(const char* filename, const char* mode) {
    const std::string name(filename);
    // Only the table itself is redirected to the exact path. Any other file shapelib opens, such
    // as the .cpg beside the table, keeps the name shapelib built.
    const bool isTable = name.size() >= 4 && (name.compare(name.size() - 4, 4, ".dbf") == 0 ||
                                              name.compare(name.size() - 4, 4, ".DBF") == 0);
    return reinterpret_cast<SAFile>(openRegular(isTable ? t_exactPath.c_str() : filename, mode));
}

void keepError(const char* message) {
    t_lastError = message ? message : "";
}

DBFHandle handleOf(void* handle) {
    return static_cast<DBFHandle>(handle);
}

bool isAscii(const char* text, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

DbaseFile::DbaseFile(const QString& path) : m_path(path) {
    const QFileInfo info(path);
    if (!info.isFile())
        throw ScvError::couldNotFindFile(path);
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = openExact;
    hooks.Error = keepError;
    // Set before DBFOpenLL, which calls openExact with a file name of its own making.
    t_exactPath = QFile::encodeName(path).toStdString();
    t_lastError.clear();
    const DBFHandle dbf = DBFOpenLL(t_exactPath.c_str(), "rb", &hooks);
    if (!dbf)
        fail(QString::fromLocal8Bit(t_lastError.c_str()));
    m_handle.reset(dbf);

    const int fields = DBFGetFieldCount(dbf);
    const int records = DBFGetRecordCount(dbf);
    // Each field descriptor takes 32 bytes after a 32-byte file header, so a table with three
    // fields needs a header of at least 128 bytes.
    if (fields < 0 || records < 0 || dbf->nRecordLength < 1 ||
        dbf->nHeaderLength < 32 * (fields + 1))
        fail(QStringLiteral("damaged header"));
    for (int i = 0; i < fields; ++i) {
        // Byte 0 of a record is its deletion flag, so a field starts at offset 1 or later, and it
        // must end within the record.
        if (dbf->panFieldOffset[i] < 1 || dbf->panFieldSize[i] < 0 ||
            dbf->panFieldOffset[i] + dbf->panFieldSize[i] > dbf->nRecordLength)
            fail(QStringLiteral("damaged field description"));
    }
    // Computed in 64 bits: 100000 records of 30000 bytes each overflow an int but not this sum.
    if (qint64(dbf->nHeaderLength) + qint64(records) * qint64(dbf->nRecordLength) > info.size())
        fail(QStringLiteral("the file is shorter than its records"));

    // A name no decoder knows leaves m_decoder null. Such texts then take the
    // UTF-8-or-Windows-1252 path, like those of a table that declares no code page.
    if (const char* declared = DBFGetCodePage(dbf))
        m_decoder = CodePageDecoder::create(DbaseCodePageName(QByteArray(declared)));
    for (int i = 0; i < fields; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(dbf, i, name, nullptr, nullptr);
        m_fieldNames.append(decode(QByteArrayView(name, qsizetype(std::strlen(name)))));
    }
}

QByteArray DbaseFile::codePage() const {
    return m_decoder ? m_decoder->name() : QByteArray();
}

QString DbaseFile::decode(QByteArrayView bytes) const {
    if (isAscii(bytes.data(), bytes.size()))
        return QString::fromLatin1(bytes.data(), bytes.size());
    return m_decoder ? m_decoder->decode(bytes) : DecodeUtf8OrWindows1252(bytes.toByteArray());
}

DbaseFile::~DbaseFile() = default;

void DbaseFile::closeHandle(void* handle) {
    if (handle)
        DBFClose(handleOf(handle));
}

void DbaseFile::fail(const QString& why) const {
    throw ScvError::externalTableFormat(m_path, why);
}

int DbaseFile::fieldIndex(const QString& name) const {
    // Returns the first match, so of two names that differ only in case, the earlier field is
    // found.
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DbaseFile::read(RowBuffer& rows, int filterField, const PrefixPattern* pattern) const {
    const DBFHandle dbf = handleOf(m_handle.get());
    const int fields = int(m_fieldNames.size());
    const int records = DBFGetRecordCount(dbf);
    // The layout is taken once per read, so each record's fields are cut out without asking
    // shapelib again.
    std::vector<FieldLayout> layout(static_cast<size_t>(fields));
    for (int i = 0; i < fields; ++i) {
        FieldLayout& field = layout[size_t(i)];
        field.type = int(DBFGetFieldInfo(dbf, i, nullptr, nullptr, nullptr));
        field.character = DBFGetNativeFieldType(dbf, i) == 'C';
        field.offset = dbf->panFieldOffset[i];
        field.size = dbf->panFieldSize[i];
    }

    rows.reset(fields);
    for (int record = 0; record < records; ++record) {
        const char* tuple = DBFReadTuple(dbf, record);
        if (!tuple)
            fail(QStringLiteral("record %1 cannot be read").arg(record + 1));
        if (tuple[0] == '*') // marked deleted
            continue;
        if (pattern && filterField >= 0) {
            const FieldLayout& field = layout[size_t(filterField)];
            const QByteArrayView value = fieldBytes(tuple, field);
            // A non-character field that shapelib reads as null never matches. A character field
            // is always matched by its bytes.
            if (!field.character && DBFIsAttributeNULL(dbf, record, filterField))
                continue;
            // Most look-up values are ASCII: those are matched without decoding.
            const bool matched =
                isAscii(value.data(), value.size())
                    ? pattern->matches(QLatin1StringView(value.data(), value.size()))
                    : pattern->matches(decode(value));
            if (!matched)
                continue;
        }
        // beginRow is given the record's position in the file, not a count of the rows kept.
        rows.beginRow(record);
        for (int i = 0; i < fields; ++i)
            appendField(rows, record, i, layout[size_t(i)], fieldBytes(tuple, layout[size_t(i)]));
    }
}

QByteArrayView DbaseFile::fieldBytes(const char* tuple, const FieldLayout& field) {
    const char* start = tuple + field.offset;
    qsizetype size = qsizetype(field.size);
    // A text ends at its first NUL, as some writers pad with NULs.
    if (const void* nul = std::memchr(start, 0, size_t(size)))
        size = static_cast<const char*>(nul) - start;
    // Character fields are padded with blanks at the end; leading blanks belong to the text.
    while (size > 0 && start[size - 1] == ' ')
        --size;
    // For example, a numeric field "   42 " gives "42", while a character field "  ab  " gives "
    // ab".
    if (!field.character) {
        while (size > 0 && *start == ' ') {
            ++start;
            --size;
        }
    }
    return QByteArrayView(start, size);
}

void DbaseFile::appendField(RowBuffer& rows, int record, int index, const FieldLayout& field,
                            QByteArrayView bytes) const {
    const char* raw = bytes.data();
    const qsizetype size = bytes.size();
    // A character field has no null of its own: blanks are the empty text.
    if (!field.character && DBFIsAttributeNULL(handleOf(m_handle.get()), record, index)) {
        rows.appendNull();
        return;
    }
    bool ok = false;
    switch (field.type) {
    // "42" gives 42. "4x" does not parse, so ok stays false and the field is kept below as the
    // text "4x".
    case FTInteger: {
        const qlonglong value = bytes.toByteArray().toLongLong(&ok);
        if (ok)
            rows.appendInteger(value);
        break;
    }
    case FTDouble: {
        const double value = bytes.toByteArray().toDouble(&ok);
        if (ok)
            rows.appendReal(value);
        break;
    }
    case FTLogical: {
        // An empty field takes '?', which is not among the eight letters, so it falls through to
        // the empty text.
        const char c = size > 0 ? raw[0] : '?';
        ok = std::char_traits<char>::find("TtYyFfNn", 8, c) != nullptr;
        if (ok)
            rows.appendBool(c == 'T' || c == 't' || c == 'Y' || c == 'y');
        break;
    }
    case FTDate: {
        // A value that is not in the eight-digit year-month-day form, or that is not a real date,
        // is kept as text.
        const QDate date =
            QDate::fromString(QString::fromLatin1(raw, size), QStringLiteral("yyyyMMdd"));
        ok = date.isValid();
        if (ok)
            rows.appendDate(date);
        break;
    }
    default:
        break;
    }
    if (ok)
        return;
    // Text, and any value that does not read as its declared type.
    if (isAscii(raw, size)) {
        rows.appendText(raw, size);
    } else {
        // Non-ASCII bytes reach the buffer as UTF-8, through the declared decoder or else through
        // the UTF-8-or-Windows-1252 rule.
        const QByteArray utf8 = m_decoder ? m_decoder->toUtf8(bytes)
                                          : DecodeUtf8OrWindows1252(bytes.toByteArray()).toUtf8();
        rows.appendText(utf8.constData(), utf8.size());
    }
}

} // namespace scv
