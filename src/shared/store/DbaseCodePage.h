#pragma once

#include <QByteArray>

namespace scv {

// The system's name (for iconv) of the code page a dBASE table declares, as shapelib reports
// it: "LDID/n" from the language-driver byte of the header, or the first line of a .cpg file
// beside the table ("850", "CP850", "ANSI 1252", "88591", "UTF-8", ...). Empty for a table
// that declares none, and for the byte 87 (0x57), which shapelib and other writers put in
// every table whatever its bytes: such texts are read as UTF-8 when they are valid UTF-8 and
// as Windows-1252 otherwise.
QByteArray DbaseCodePageName(const QByteArray& declared);

} // namespace scv
