#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace scv {

// Text in a named code page, decoded by the system's converter (iconv), so every code page the
// system knows is read, also those Qt has no decoder for (the DOS code pages). A byte the code
// page leaves undefined becomes U+FFFD. One decoder serves one thread at a time.
class CodePageDecoder {
public:
    // The decoder for a code page by its system name ("CP850", "ISO-8859-15"); null when the
    // system cannot convert from it.
    static std::unique_ptr<CodePageDecoder> create(const QByteArray& name);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    const QByteArray& name() const { return m_name; }
    QByteArray toUtf8(QByteArrayView bytes) const;
    QString decode(QByteArrayView bytes) const;

private:
    CodePageDecoder(const QByteArray& name, void* converter);

    QByteArray m_name;
    void* m_converter; // the iconv_t
};

} // namespace scv
