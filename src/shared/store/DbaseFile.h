#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

namespace scv {

class CodePageDecoder;
class PrefixPattern;
class RowBuffer;

// One dBASE table file read through shapelib. The header is checked against the file's size
// before any record is read, so a damaged file fails with ExternalTableFormat instead of
// being read past its end. Texts are decoded by the code page the table declares (its
// language-driver byte or a .cpg file beside it); one that declares none is read as UTF-8
// where that is valid, as Windows-1252 otherwise.
class DbaseFile {
public:
    explicit DbaseFile(const QString& path);
    ~DbaseFile();
    DbaseFile(const DbaseFile&) = delete;
    DbaseFile& operator=(const DbaseFile&) = delete;

    const QStringList& fieldNames() const { return m_fieldNames; }
    // The system's name of the declared code page the texts are decoded by; empty for none.
    QByteArray codePage() const;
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
    void appendField(RowBuffer& rows, int record, int index, const FieldLayout& field,
                     QByteArrayView bytes) const;
    QString decode(QByteArrayView bytes) const;
    [[noreturn]] void fail(const QString& why) const;

    QString m_path;
    // The DBFHandle, kept out of this header; closed also when the constructor fails.
    static void closeHandle(void* handle);
    std::unique_ptr<void, void (*)(void*)> m_handle{nullptr, &closeHandle};
    QStringList m_fieldNames;
    std::unique_ptr<CodePageDecoder> m_decoder; // null: none declared, or one not known
};

} // namespace scv
