#include "shared/text/TextDecoding.h"

#include <QStringDecoder>
#include <array>

namespace scv {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined,
// which are taken as the C1 control of the same number.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t fromWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && HighControls[byte - 0x80] != 0)
        return HighControls[byte - 0x80];
    return byte;
}

// The Windows-1252 byte of a character, or -1 when the code page has none.
int toWindows1252(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < int(HighControls.size()); ++i) {
        if (HighControls[i] == ch)
            return 0x80 + i;
    }
    if (ch >= 0x80 && ch <= 0x9F && HighControls[ch - 0x80] == 0)
        return ch;
    return -1;
}

} // namespace

QString DecodeWindows1252ByTable(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(fromWindows1252(static_cast<unsigned char>(bytes.at(i))));
    return text;
}

QString DecodeWindows1252(const QByteArray& bytes) {
    // The code page is Latin-1 but for the bytes 0x80..0x9F: Qt's Latin-1 decoding, which is
    // as fast as a copy, then those bytes by the table. Templates of many megabytes are read so.
    QString text = QString::fromLatin1(bytes);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    QChar* out = nullptr;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (in[i] >= 0x80 && in[i] <= 0x9F) {
            if (!out)
                out = text.data();
            out[i] = QChar(fromWindows1252(in[i]));
        }
    }
    return text;
}

QString DecodeUtf8OrWindows1252(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes); // decodes on conversion
    return !decoder.hasError();
}

QByteArray EncodeRtfWindows1252(const QString& text) {
    QByteArray bytes;
    // Room for a line end after the text, as a letter file has.
    bytes.reserve(text.size() + 2);
    const QChar* in = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // A run of characters that are their own byte, written straight into the bytes.
        qsizetype run = i;
        while (run < size && (in[run].unicode() < 0x80 ||
                              (in[run].unicode() >= 0xA0 && in[run].unicode() <= 0xFF)))
            ++run;
        if (run > i) {
            const qsizetype at = bytes.size();
            bytes.resize(at + (run - i));
            char* out = bytes.data() + at;
            for (qsizetype k = i; k < run; ++k)
                *out++ = char(in[k].unicode());
            i = run;
            continue;
        }
        const int byte = toWindows1252(in[i].unicode());
        if (byte >= 0) {
            bytes.append(char(byte));
        } else {
            bytes.append("\\u");
            bytes.append(QByteArray::number(qint16(in[i].unicode())));
            bytes.append('?');
        }
        ++i;
    }
    return bytes;
}

} // namespace scv
