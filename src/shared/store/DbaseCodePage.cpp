/*
 * Turns the code-page text a dBASE table declares into a name a converter knows. A language-driver
 * id is looked up in a fixed table. Free-form names go through a chain of tests tried in order,
 * and the first match wins. The input is trimmed and upper-cased first, so every test sees one
 * spelling.
 */
#include "shared/store/DbaseCodePage.h"

#include <QRegularExpression>
#include <utility>

namespace scv {

namespace {

// The code pages of the dBASE language-driver byte.
QByteArray languageDriverCodePage(int id) {
    // An id absent from this table, such as 87, gives an empty name, the same as a table that
    // declares none.
    static const std::pair<int, const char*> codePages[] = {
        {1, "CP437"},     {2, "CP850"},
        {3, "CP1252"},    {4, "MACINTOSH"},
        {8, "CP865"},     {9, "CP437"},
        {10, "CP850"},    {11, "CP437"},
        {13, "CP437"},    {14, "CP850"},
        {15, "CP437"},    {16, "CP850"},
        {17, "CP437"},    {18, "CP850"},
        {19, "CP932"},    {20, "CP850"},
        {21, "CP437"},    {22, "CP850"},
        {23, "CP865"},    {24, "CP437"},
        {25, "CP437"},    {26, "CP850"},
        {27, "CP437"},    {28, "CP863"},
        {29, "CP850"},    {31, "CP852"},
        {34, "CP852"},    {35, "CP852"},
        {36, "CP860"},    {37, "CP850"},
        {38, "CP866"},    {55, "CP850"},
        {64, "CP852"},    {77, "CP936"},
        {78, "CP949"},    {79, "CP950"},
        {80, "CP874"},    {88, "CP1252"},
        {89, "CP1252"},   {100, "CP852"},
        {101, "CP866"},   {102, "CP865"},
        {103, "CP861"},   {106, "CP737"},
        {107, "CP857"},   {108, "CP863"},
        {120, "CP950"},   {121, "CP949"},
        {122, "CP936"},   {123, "CP932"},
        {124, "CP874"},   {125, "CP1255"},
        {126, "CP1256"},  {134, "CP737"},
        {135, "CP852"},   {136, "CP857"},
        {150, "CP10007"}, {151, "MAC-CENTRALEUROPE"},
        {200, "CP1250"},  {201, "CP1251"},
        {202, "CP1254"},  {203, "CP1253"},
        {204, "CP1257"}};
    for (const auto& [number, name] : codePages) {
        if (number == id)
            return QByteArray(name);
    }
    return QByteArray();
}

} // namespace

QByteArray DbaseCodePageName(const QByteArray& declared) {
    const QByteArray text = declared.trimmed().toUpper();
    if (text.isEmpty())
        return QByteArray();
    // For example, "ldid/3" becomes "LDID/3", and the digits after the five-character prefix give
    // 3. Text after the prefix that is not a number gives an empty name.
    if (text.startsWith("LDID/")) {
        bool ok = false;
        const int id = text.mid(5).toInt(&ok);
        return ok ? languageDriverCodePage(id) : QByteArray();
    }
    if (text == "UTF-8" || text == "UTF8" || text == "65001")
        return QByteArrayLiteral("UTF-8");
    // ISO 8859 parts, also as ESRI writes them: "88591", "ISO 88591", "8859-15".
    static const QRegularExpression iso(QStringLiteral("^(?:ISO[ _-]?)?8859[ _-]?(\\d{1,2})$"));
    // Tried before the code-page numbers, because "88591" would also match five digits there and
    // become "CP88591". Here it gives "ISO-8859-1", and "8859-15" gives "ISO-8859-15".
    const QRegularExpressionMatch isoPart = iso.match(QString::fromLatin1(text));
    if (isoPart.hasMatch())
        return "ISO-8859-" + isoPart.captured(1).toLatin1();
    // A code page by its number: "850", "CP850", "ANSI 1252", "OEM 850", "WINDOWS-1252".
    static const QRegularExpression number(
        QStringLiteral("^(?:(?:CP|ANSI|OEM|WINDOWS|IBM|MS)[ _-]?)?(\\d{3,5})$"));
    // "ANSI 1252" drops its prefix and blank and gives "CP1252", and a bare "850" gives "CP850".
    // Fewer than three digits or more than five fall through to the name as written.
    const QRegularExpressionMatch numbered = number.match(QString::fromLatin1(text));
    if (numbered.hasMatch())
        return "CP" + numbered.captured(1).toLatin1();
    // Any other name is the system's own ("KOI8-R", "BIG5").
    return text;
}

} // namespace scv
