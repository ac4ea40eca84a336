#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

namespace scv {

class PrefixPattern;
class RowBuffer;

// One dBASE table file read through shapelib. The header is checked against the file's size
// before any record is read, so a damaged file fails with ExternalTableFormat instead of
// being read past its end.
class DbaseFile {
public:
    explicit DbaseFile(const QString& path);
    ~DbaseFile();
    DbaseFile(const DbaseFile&) = delete;
    DbaseFile& operator=(const DbaseFile&) = delete;

    const QStringList& fieldNames() const { return m_fieldNames; }
    // The field's position, its name found ignoring case; -1 when absent.
    int fieldIndex(const QString& name) const;
    // Reads every record not marked deleted, in file order; with a pattern, only those whose
    // field filterField matches it.
    void read(RowBuffer& rows, int filterField = -1, const PrefixPattern* pattern = nullptr) const;

private:
    struct FieldLayout {
        int type = 0;           // shapelib's DBFFieldType
        bool character = false; // a text field ('C'), whose leading blanks are kept
        int offset = 0;         // in the record
        int size = 0;
    };
    // The field's bytes in a record as read whole: a character field without the blanks
    // that pad it at the end, any other field without blanks on either side.
    static QByteArrayView fieldBytes(const char* tuple, const FieldLayout& field);
    static void appendField(RowBuffer& rows, void* handle, int record, int index,
                            const FieldLayout& field, QByteArrayView bytes);
    [[noreturn]] void fail(const QString& why) const;

    QString m_path;
    // The DBFHandle, kept out of this header; closed also when the constructor fails.
    static void closeHandle(void* handle);
    std::unique_ptr<void, void (*)(void*)> m_handle{nullptr, &closeHandle};
    QStringList m_fieldNames;
};

} // namespace scv
