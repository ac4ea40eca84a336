// dBASE tables are read in the code page they declare, by the language-driver byte of their
// header or by a .cpg file beside them; a table that declares none is read as before (UTF-8
// where valid, Windows-1252 otherwise). Tables written here with shapelib.
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/store/DbaseCodePage.h"
#include "shared/store/RecordStore.h"
#include "shared/text/CodePageDecoder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>
#include <functional>
#include <shapefil.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace scv;

namespace {

// Record order matters: readNames must return exactly this list. Four names hold letters outside
// ASCII, and Smith is plain ASCII.
const QStringList Names{QStringLiteral("Köln"), QStringLiteral("Ärger"), QStringLiteral("Straße"),
                        QStringLiteral("Zürich"), QStringLiteral("Smith")};

// The names' bytes in DOS code page 850 (437 and 852 agree on these letters).
QByteArray dosBytes(const QString& text) {
    // Only the four letters used in Names are mapped; any other character goes through toLatin1,
    // which for ASCII is the same byte. For example, "Köln" gives K, 0x94, l, n.
    QByteArray bytes;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x00F6: // ö
            bytes += '\x94';
            break;
        case 0x00C4: // Ä
            bytes += '\x8E';
            break;
        case 0x00DF: // ß
            bytes += '\xE1';
            break;
        case 0x00FC: // ü
            bytes += '\x81';
            break;
        default:
            bytes += char(c.toLatin1());
        }
    }
    return bytes;
}

// How the names' bytes are written into the table; Latin1 is used for Windows-1252 tables, which
// agree on these letters.
enum class Bytes { Dos, Latin1, Utf8 };

QByteArray encoded(const QString& text, Bytes bytes) {
    switch (bytes) {
    case Bytes::Dos:
        return dosBytes(text);
    case Bytes::Latin1:
        return text.toLatin1();
    case Bytes::Utf8:
        break;
    }
    return text.toUtf8();
}

// Writes People.dbf, declaring codePage as shapelib does ("LDID/n" in the header, any other
// text into People.cpg; null: none).
void writeTable(const QString& directory, const char* codePage, Bytes bytes) {
    // The directory is joined without a separator, so it must already end with one.
    const QByteArray path = QFile::encodeName(directory + QStringLiteral("People.dbf"));
    DBFHandle dbf = DBFCreateEx(path.constData(), codePage);
    // A failed check here returns from this helper only; the test is marked failed and goes on.
    QVERIFY(dbf);
    // A single 20-character string field, wide enough for every name in each encoding used.
    QCOMPARE(DBFAddField(dbf, "NAME", FTString, 20, 0), 0);
    for (int record = 0; record < Names.size(); ++record)
        QVERIFY(DBFWriteStringAttribute(dbf, record, 0, encoded(Names[record], bytes).constData()));
    // Closing writes the table out before anything reads it.
    DBFClose(dbf);
}

QStringList readNames(const QString& directory) {
    // Reads every record's NAME in record order through the dBASE source, so the store's code-page
    // choice decides the text.
    Database db;
    db.openExternal(directory, QStringLiteral("DBASE IV;"));
    auto rs = db.openTable(QStringLiteral("People"));
    QStringList names;
    for (; !rs->eof(); rs->moveNext())
        names.append(rs->text(QStringLiteral("NAME")));
    return names;
}

QStringList found(const QString& directory, const QString& text) {
    Database db;
    db.openExternal(directory, QStringLiteral("DBASE IV;"));
    // A prefix search on NAME; tables() expects it to ignore the case of non-ASCII letters, so
    // "KÖ" finds Köln.
    auto rs = db.searchPrefix(QStringLiteral("People"), QStringLiteral("NAME"), text);
    QStringList names;
    for (; !rs->eof(); rs->moveNext())
        names.append(rs->text(QStringLiteral("NAME")));
    return names;
}

// Runs work in a child process that the system ends after seconds, so a read that would
// block for ever fails the test instead of hanging it. The child's exit code; -1 when ended.
int inBoundedChild(const std::function<int()>& work, unsigned seconds) {
    const pid_t child = fork();
    // -2 when no child could be started.
    if (child < 0)
        return -2;
    if (child == 0) {
        ::alarm(seconds);
        // 3 is the exit code when work throws.
        int code = 3;
        try {
            code = work();
        } catch (...) {
        }
        // _exit skips atexit handlers and stdio flushing, so the child's end runs none of the
        // parent's test cleanup.
        _exit(code);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -2;
    // A child ended by a signal, the alarm among them, yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class DbaseCodePageTest : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void decoder_data();
    void decoder();
    void tables_data();
    void tables();
    void codePageFileNotRegular();
};

void DbaseCodePageTest::names_data() {
    QTest::addColumn<QByteArray>("declared");
    QTest::addColumn<QByteArray>("name"); // for iconv; empty: read as undeclared
    // Each row pairs a declared code page, as shapelib writes it, with the name handed to iconv.
    QTest::newRow("language driver 2") << QByteArray("LDID/2") << QByteArray("CP850");
    QTest::newRow("language driver 1") << QByteArray("LDID/1") << QByteArray("CP437");
    QTest::newRow("language driver 3") << QByteArray("LDID/3") << QByteArray("CP1252");
    QTest::newRow("language driver 100") << QByteArray("LDID/100") << QByteArray("CP852");
    QTest::newRow("language driver 201") << QByteArray("LDID/201") << QByteArray("CP1251");
    QTest::newRow("language driver 87, written everywhere")
        << QByteArray("LDID/87") << QByteArray();
    QTest::newRow("language driver unknown") << QByteArray("LDID/250") << QByteArray();
    QTest::newRow("language driver not a number") << QByteArray("LDID/x") << QByteArray();
    // A declaration of blanks only counts as none.
    QTest::newRow("empty") << QByteArray(" ") << QByteArray();
    QTest::newRow("number") << QByteArray("850") << QByteArray("CP850");
    QTest::newRow("CP number") << QByteArray("cp850") << QByteArray("CP850");
    QTest::newRow("OEM number") << QByteArray("OEM 850") << QByteArray("CP850");
    // Blanks around the declaration are trimmed before it is matched.
    QTest::newRow("ANSI number") << QByteArray(" ANSI 1252 ") << QByteArray("CP1252");
    QTest::newRow("Windows name") << QByteArray("windows-1251") << QByteArray("CP1251");
    QTest::newRow("ESRI ISO 8859") << QByteArray("88591") << QByteArray("ISO-8859-1");
    QTest::newRow("ISO 8859 part 15") << QByteArray("ISO 8859-15") << QByteArray("ISO-8859-15");
    QTest::newRow("ISO 8859 dashed") << QByteArray("ISO-8859-2") << QByteArray("ISO-8859-2");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("UTF-8");
    QTest::newRow("utf8") << QByteArray("utf8") << QByteArray("UTF-8");
    QTest::newRow("UTF-8 by number") << QByteArray("65001") << QByteArray("UTF-8");
    QTest::newRow("other system name") << QByteArray("koi8-r") << QByteArray("KOI8-R");
}

void DbaseCodePageTest::names() {
    QFETCH(QByteArray, declared);
    QFETCH(QByteArray, name);
    QCOMPARE(DbaseCodePageName(declared), name);
    // Each expected name must also be one the system's converter accepts, or tables declaring it
    // could not be read.
    if (!name.isEmpty())
        QVERIFY2(CodePageDecoder::create(name), name.constData());
}

void DbaseCodePageTest::decoder_data() {
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The final e stands in its own literal because \xE1e would be read as one longer hex escape.
    QTest::newRow("850") << QByteArray("CP850")
                         << QByteArray("K\x94ln \x8Er stra\xE1"
                                       "e")
                         << QStringLiteral("Köln Är straße");
    QTest::newRow("1252") << QByteArray("CP1252") << QByteArray("\x80 \xE4") << "€ ä";
    // 0x81 has no character in Windows-1252 and becomes U+FFFD.
    QTest::newRow("undefined byte")
        << QByteArray("CP1252") << QByteArray("a\x81z") << QStringLiteral("a\uFFFDz");
    QTest::newRow("two-byte code page")
        << QByteArray("CP932") << QByteArray("\x93\xfa") << QStringLiteral("日");
    // A lead byte with no trail byte at the end becomes one U+FFFD.
    QTest::newRow("cut at the end")
        << QByteArray("CP932") << QByteArray("a\x93") << QStringLiteral("a\uFFFD");
    QTest::newRow("invalid UTF-8")
        << QByteArray("UTF-8") << QByteArray("\xC3\xA4\xFF!") << QStringLiteral("ä\uFFFD!");
    // 5000 bytes each decoding to ß, so the text has as many characters as there were bytes.
    QTest::newRow("long") << QByteArray("CP850") << QByteArray(5000, '\xE1')
                          << QString(5000, QChar(0x00DF));
    QTest::newRow("empty") << QByteArray("CP850") << QByteArray() << QString();
}

void DbaseCodePageTest::decoder() {
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const auto decoder = CodePageDecoder::create(codePage);
    QVERIFY(decoder);
    QCOMPARE(decoder->decode(bytes), text);
    // The state of one text never carries into the next.
    QCOMPARE(decoder->decode(bytes), text);
    // An unknown code page yields no decoder.
    QVERIFY(!CodePageDecoder::create("NO-SUCH-CODE-PAGE"));
}

void DbaseCodePageTest::tables_data() {
    QTest::addColumn<QByteArray>("declared"); // as shapelib writes it; null: none
    // Held as an int so the column needs no metatype for Bytes.
    QTest::addColumn<int>("bytes");
    QTest::newRow("850 by the language driver") << QByteArray("LDID/2") << int(Bytes::Dos);
    QTest::newRow("437 by the language driver") << QByteArray("LDID/1") << int(Bytes::Dos);
    QTest::newRow("852 by the language driver") << QByteArray("LDID/100") << int(Bytes::Dos);
    QTest::newRow("850 in a .cpg") << QByteArray("850") << int(Bytes::Dos);
    // The line break after the name in a .cpg must be trimmed.
    QTest::newRow("OEM 850 in a .cpg, line break") << QByteArray("OEM 850\r\n") << int(Bytes::Dos);
    QTest::newRow("1252 by the language driver") << QByteArray("LDID/3") << int(Bytes::Latin1);
    QTest::newRow("ANSI 1252 in a .cpg") << QByteArray("ANSI 1252") << int(Bytes::Latin1);
    QTest::newRow("88591 in a .cpg") << QByteArray("88591") << int(Bytes::Latin1);
    QTest::newRow("UTF-8 in a .cpg") << QByteArray("UTF-8") << int(Bytes::Utf8);
    // As before where nothing is declared.
    QTest::newRow("language driver 87, UTF-8") << QByteArray("LDID/87") << int(Bytes::Utf8);
    // Declared nothing usable and not valid UTF-8, so the Windows-1252 fallback is used.
    QTest::newRow("language driver 87, Windows-1252")
        << QByteArray("LDID/87") << int(Bytes::Latin1);
    QTest::newRow("none, UTF-8") << QByteArray() << int(Bytes::Utf8);
    QTest::newRow("none, Windows-1252") << QByteArray() << int(Bytes::Latin1);
    // An unknown name is read as if nothing were declared.
    QTest::newRow("unknown code page, Windows-1252")
        << QByteArray("NO-SUCH-CODE-PAGE") << int(Bytes::Latin1);
}

void DbaseCodePageTest::tables() {
    QFETCH(QByteArray, declared);
    QFETCH(int, bytes);
    TestDir dir;
    // A null declaration is passed as nullptr, so shapelib writes no code page at all.
    writeTable(dir.path(), declared.isNull() ? nullptr : declared.constData(), Bytes(bytes));
    QCOMPARE(readNames(dir.path()), Names);
    // Lowercase "är" finds Ärger, so the search folds the case of non-ASCII letters.
    QCOMPARE(found(dir.path(), QStringLiteral("är")), QStringList{QStringLiteral("Ärger")});
    QCOMPARE(found(dir.path(), QStringLiteral("straße")), QStringList{QStringLiteral("Straße")});
    QCOMPARE(found(dir.path(), QStringLiteral("KÖ")), QStringList{QStringLiteral("Köln")});
    QCOMPARE(found(dir.path(), QStringLiteral("zü")), QStringList{QStringLiteral("Zürich")});
    // Only Köln begins with K, so exactly one name is expected.
    QCOMPARE(found(dir.path(), QStringLiteral("K")), QStringList{QStringLiteral("Köln")});
}

void DbaseCodePageTest::codePageFileNotRegular() {
    // A pipe where the .cpg would be is not read (it would wait for a writer for ever): the
    // table reads as one that declares nothing.
    TestDir dir;
    writeTable(dir.path(), nullptr, Bytes::Latin1);
    // No .cpg was written, so the pipe takes its place under that name.
    QCOMPARE(
        ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("People.cpg"))).constData(), 0600),
        0);
    // Exit code 0 when the names read back right, 1 when they differ, 3 when reading threw, -1
    // when the 20-second alarm ended a blocked read.
    const int code = inBoundedChild([&] { return readNames(dir.path()) == Names ? 0 : 1; }, 20);
    QCOMPARE(code, 0);
}

QTEST_GUILESS_MAIN(DbaseCodePageTest)
#include "tst_DbaseCodePage.moc"
