#pragma once

#include <QByteArray>
#include <QString>

namespace scv {

// Text files of the user: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
QString DecodeUtf8OrWindows1252(const QByteArray& bytes);
bool IsValidUtf8(const QByteArray& bytes);
// Windows-1252 bytes as text, byte for byte: Qt's Latin-1 decoding, the bytes 0x80..0x9F by
// the table below. The five bytes the code page leaves undefined are taken as the C1 control
// of the same number, so encoding gives the bytes back.
QString DecodeWindows1252(const QByteArray& bytes);
// The same by the program's own table, which needs nothing of the Qt build.
QString DecodeWindows1252ByTable(const QByteArray& bytes);
// Text as Windows-1252 for RTF: a character the code page cannot hold is written as the
// RTF escape \uN? (N the signed 16-bit code unit), so nothing is lost.
QByteArray EncodeRtfWindows1252(const QString& text);

} // namespace scv
