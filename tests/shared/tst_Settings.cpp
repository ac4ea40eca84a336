/*
 * Tests the user settings file, a run of CR LF records: five quoted texts (name, a salutation that
 * may span lines, a hot key block, the editor filename, the template definition filename) followed
 * by six geometry numbers. Each slot writes a scratch file through TestDir, calls ReadSettings,
 * QuickSettings or one of the three writers, and compares fields or raw bytes, while
 * ScriptedInteraction collects any message boxes. Damaged input must raise ScvError with a number
 * and a description. A failed write must leave the old file whole with no other entry beside it.
 * The texts-only and geometry-only writers must merge into the file as it is when they write, even
 * while another process writes.
 */
#include "FileSizeLimit.h"
#include "ScriptedInteraction.h"
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace scv;

namespace {

// Appends CR LF after every record, the last included, so lines({"a", "b"}) gives "a\r\nb\r\n". A
// quoted text spanning two lines is passed as two records.
QByteArray lines(const QList<QByteArray>& records) {
    QByteArray bytes;
    for (const QByteArray& record : records)
        bytes += record + "\r\n";
    return bytes;
}

// The example file: Jane Doe, a two-line salutation, two hot keys, main window geometry.
const QByteArray Example =
    lines({"\"Jane Doe\"", "\"Yours sincerely,", "Jane Doe\"", "\"2A<referenced to>Kind regards",
           "51<referenced to>See |||CODEQUOTE|||terms|||CODEQUOTE|||\"", "\"C:\\APPS\\EDITOR.EXE\"",
           "\"C:\\LETTERS\\OFFER.TDF\"", "1200", "900", "9600", "7200", "-1", "-1"});

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void exampleReadsAndWritesBackByteForByte();
    void missingFileGivesEmptyTextsAndUnsetGeometry();
    void damagedFile_data();
    void damagedFile();
    void roundTrip_data();
    void roundTrip();
    void quickSettingsReadsRecordFourAsStored();
    void badHotKeyEntryReportedAndDropped();
    void textsAndGeometryWrittenOverTheFileAsItIsNow();
    void failedWriteLeavesOldFileWhole_data();
    void failedWriteLeavesOldFileWhole();
    void windows1252FileIsRead();
    void lineEnds_data();
    void lineEnds();
    void measureOutOfRangeIsUnset_data();
    void measureOutOfRangeIsUnset();
    void measureClampedWhenWritten_data();
    void measureClampedWhenWritten();
    void concurrentSavesKeepEachOthersRecords();
};

// Expects the salutation's line break back as CR LF and the hot key block split into pairs at each
// "<referenced to>". Writing the settings unchanged must then reproduce the example exactly, so
// quoting and line ends must match what was read.
void SettingsTest::exampleReadsAndWritesBackByteForByte() {
    TestDir dir;
    dir.write("settings.txt", Example);
    ScriptedInteraction script;
    UserSettings settings;
    ReadSettings(dir.filePath("settings.txt"), settings);
    QCOMPARE(settings.Name, QStringLiteral("Jane Doe"));
    QCOMPARE(settings.Salutation, QStringLiteral("Yours sincerely,\r\nJane Doe"));
    QCOMPARE(settings.HotKeys.Pairs,
             (QList<Pair>{{"2A", "Kind regards"}, {"51", "See \"terms\""}}));
    QCOMPARE(settings.EditorFilename, QStringLiteral("C:\\APPS\\EDITOR.EXE"));
    QCOMPARE(settings.TDFFilename, QStringLiteral("C:\\LETTERS\\OFFER.TDF"));
    QCOMPARE(settings.Geometry, (std::array<int, 6>{1200, 900, 9600, 7200, -1, -1}));
    // An empty list means the read showed the user nothing.
    QVERIFY(script.boxes.isEmpty());

    // The written file is compared with the example byte for byte, not field by field.
    WriteSettings(dir.filePath("written.txt"), settings);
    QCOMPARE(dir.read("written.txt"), Example);
}

// A missing file is not an error, but every field is still reset: the stale Name is cleared, no
// hot keys remain, and all six measures become -1, the unset value.
void SettingsTest::missingFileGivesEmptyTextsAndUnsetGeometry() {
    TestDir dir;
    UserSettings settings;
    settings.Name = "stale";
    ReadSettings(dir.filePath("settings.txt"), settings);
    QCOMPARE(settings.Name, QString());
    QCOMPARE(settings.HotKeys.Count(), 0);
    QCOMPARE(settings.Geometry, (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
    QCOMPARE(QuickSettings(dir.filePath("settings.txt")), QString());
}

// Every row must be refused. "truncated mid record" drops the "1\r\n" of the final "-1\r\n", which
// leaves a lone "-" as the sixth number. "number record missing" has five numbers where six are
// needed. The binary row passes an explicit length so bytes after the leading zero byte are kept.
void SettingsTest::damagedFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated after texts") << lines({"\"a\"", "\"b\"", "\"\"", "\"\"", "\"\""});
    QTest::newRow("truncated mid record") << Example.left(Example.size() - 3);
    QTest::newRow("unclosed quote") << QByteArray("\"never closed\r\n");
    QTest::newRow("text record without quote") << lines({"name"});
    QTest::newRow("number is garbage")
        << lines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "12x", "1", "1", "1", "1", "1"});
    QTest::newRow("number with a plus sign")
        << lines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "+5", "1", "1", "1", "1", "1"});
    QTest::newRow("number record missing")
        << lines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "1", "1", "1", "1", "1"});
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe garbage\x01", 13);
}

// Every row must reach the catch. Returning normally hits QFAIL.
void SettingsTest::damagedFile() {
    QFETCH(QByteArray, bytes);
    TestDir dir;
    dir.write("settings.txt", bytes);
    UserSettings settings;
    try {
        ReadSettings(dir.filePath("settings.txt"), settings);
        QFAIL("a damaged file was read without an error");
    } catch (const ScvError& error) {
        QVERIFY(error.number() != 0);
        QVERIFY(!error.description().isEmpty());
    }
}

// Rows cover a quote inside a text, an embedded CR LF, all texts empty, a hot key block with
// quotes and an entry with nothing after its separator, and characters outside ASCII.
void SettingsTest::roundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("salutation");
    QTest::addColumn<QString>("hotKeyBlock");

    QTest::newRow("quote in name") << "Jane \"JD\" Doe"
                                   << "Regards"
                                   << "";
    QTest::newRow("two-line salutation") << "A"
                                         << "Yours,\r\nA"
                                         << "";
    QTest::newRow("empty everything") << ""
                                      << ""
                                      << "";
    QTest::newRow("hot keys with quote") << "B"
                                         << ""
                                         << "2A<referenced to>Say \"hi\"\r\n7Z<referenced to>";
    QTest::newRow("non-ASCII") << "Zoë Åström €"
                               << "Grüße"
                               << "";
}

void SettingsTest::roundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, salutation);
    QFETCH(QString, hotKeyBlock);
    TestDir dir;
    UserSettings written;
    written.Name = name;
    written.Salutation = salutation;
    written.HotKeyBlock = hotKeyBlock;
    written.EditorFilename = "/usr/bin/editor";
    // 32767 and -32768 are the limits the writer clamps to (see measureClampedWhenWritten), so
    // both extremes and negatives must survive unchanged.
    written.Geometry = {1, -2, 3, -4, 32767, -32768};
    WriteSettings(dir.filePath("settings.txt"), written);

    UserSettings read;
    ReadSettings(dir.filePath("settings.txt"), read);
    QCOMPARE(read.Name, name);
    QCOMPARE(read.Salutation, salutation);
    QCOMPARE(read.HotKeyBlock, hotKeyBlock);
    QCOMPARE(read.EditorFilename, written.EditorFilename);
    QCOMPARE(read.Geometry, written.Geometry);
    // An empty hot key block must still take a record of its own, an empty quoted text, directly
    // before the editor filename.
    if (hotKeyBlock.isEmpty())
        QVERIFY(dir.read("settings.txt").contains("\r\n\"\"\r\n\"/usr/bin/editor\""));
}

// The file holds only four records and no numbers. QuickSettings still succeeds, so it reads no
// further than record four and returns it as stored.
void SettingsTest::quickSettingsReadsRecordFourAsStored() {
    TestDir dir;
    dir.write("settings.txt", lines({"\"n\"", "\"s\"", "\"\"", "\"/opt/a|||CODEQUOTE|||b\""}));
    QCOMPARE(QuickSettings(dir.filePath("settings.txt")), QStringLiteral("/opt/a|||CODEQUOTE|||b"));
}

// Replacing "<referenced to>" in the second entry leaves that entry without a separator. The read
// must show one box with the quoted text and keep only the first pair.
void SettingsTest::badHotKeyEntryReportedAndDropped() {
    TestDir dir;
    QByteArray bytes = Example;
    bytes.replace("51<referenced to>See", "51 See");
    dir.write("settings.txt", bytes);
    ScriptedInteraction script;
    UserSettings settings;
    ReadSettings(dir.filePath("settings.txt"), settings);
    QCOMPARE(script.boxTexts(), QStringList{"Error loading hotkey entry"});
    QCOMPARE(settings.HotKeys.Pairs, (QList<Pair>{{"2A", "Kind regards"}}));
    // The block itself is kept as read, so a program that only writes geometry keeps it.
    QVERIFY(settings.HotKeyBlock.contains("51 See"));
}

// Order matters here. The tool's copy is read before the geometry is saved, yet after
// WriteSettingsTexts the file holds both the new name and the other program's geometry. So the
// texts writer takes the numbers from the file, not from its own stale copy.
void SettingsTest::textsAndGeometryWrittenOverTheFileAsItIsNow() {
    TestDir dir;
    const QString path = dir.filePath("settings.txt");
    dir.write("settings.txt", Example);
    UserSettings tool; // what the settings tool read earlier, then edited
    ReadSettings(path, tool);
    tool.Name = "New Name";

    // Meanwhile the fill-in program closed and stored its window placement.
    UserSettings fill;
    ReadSettings(path, fill);
    fill.Geometry = {10, 20, 8000, 6000, 3000, 2000};
    WriteSettingsGeometry(path, fill);

    WriteSettingsTexts(path, tool);
    UserSettings result;
    ReadSettings(path, result);
    QCOMPARE(result.Name, QStringLiteral("New Name"));
    QCOMPARE(result.Geometry, fill.Geometry);

    // And the fill-in program closing later keeps the tool's texts.
    fill.Geometry = {11, 21, 8001, 6001, 3001, 2001};
    // The geometry writer in turn keeps the tool's texts that are now in the file, not the name it
    // read at the start.
    WriteSettingsGeometry(path, fill);
    ReadSettings(path, result);
    QCOMPARE(result.Name, QStringLiteral("New Name"));
    QCOMPARE(result.Geometry, fill.Geometry);

    // With no file at all, each writes what it has.
    QFile::remove(path);
    // With no file to merge into, the geometry writer writes its own texts as well. That is why
    // the name read from the example earlier comes back.
    WriteSettingsGeometry(path, fill);
    ReadSettings(path, result);
    QCOMPARE(result.Name, QStringLiteral("Jane Doe"));
}

void SettingsTest::failedWriteLeavesOldFileWhole_data() {
    QTest::addColumn<int>("writer"); // 0 all records, 1 the texts, 2 the geometry
    QTest::newRow("whole file") << 0;
    QTest::newRow("texts over the file") << 1;
    QTest::newRow("geometry over the file") << 2;
}

// First, a path whose folder does not exist must throw before any size limit is set.
void SettingsTest::failedWriteLeavesOldFileWhole() {
    QFETCH(int, writer);
    TestDir dir;
    QVERIFY_THROWS_EXCEPTION(ScvError,
                             WriteSettings(dir.filePath("missing/settings.txt"), UserSettings()));

    dir.write("settings.txt", Example);
    UserSettings settings;
    settings.Name = "lost";
    settings.Geometry = {1, 2, 3, 4, 5, 6};
    const QString path = dir.filePath("settings.txt");
    std::optional<ScvError> failure;
    {
        // The file may not grow past its second record, as on a nearly full disk.
        FileSizeLimit full(30);
        try {
            if (writer == 0)
                WriteSettings(path, settings);
            else if (writer == 1)
                WriteSettingsTexts(path, settings);
            else
                WriteSettingsGeometry(path, settings);
        } catch (const ScvError& error) {
            // The error is copied out so the checks below run after the size limit has gone out of
            // scope.
            failure = error;
        }
    }
    QVERIFY2(failure, "a failed write was reported as done");
    // The message joins the path and the system text for EFBIG, the error for a file that would
    // grow past the allowed size.
    QCOMPARE(failure->description(), "Cannot write " + path + ": " + qt_error_string(EFBIG));
    // The old file must be intact, and no other entry, hidden ones included, may be left in the
    // folder.
    QCOMPARE(dir.read("settings.txt"), Example);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"settings.txt"});
}

// Byte 0xEB is ë in Windows-1252, and byte 0x80 is € there. The second shows the reader uses
// Windows-1252, not Latin-1.
void SettingsTest::windows1252FileIsRead() {
    TestDir dir;
    dir.write("settings.txt", lines({"\"Zo\xeb\"", "\"\x80 5\"", "\"\"", "\"\"", "\"\"", "-1", "-1",
                                     "-1", "-1", "-1", "-1"}));
    UserSettings settings;
    ReadSettings(dir.filePath("settings.txt"), settings);
    QCOMPARE(settings.Name, QStringLiteral("Zoë"));
    QCOMPARE(settings.Salutation, QStringLiteral("€ 5"));
}

// "mixed" changes only the line ends after a closing quote that follows the name: the first record
// and the salutation's second line. The LF rows show that the reader turns a line break inside a
// text into CR LF, since the expected salutation keeps "\r\n".
void SettingsTest::lineEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray lf = Example;
    lf.replace("\r\n", "\n");
    QTest::newRow("LF") << lf;
    QTest::newRow("CR LF, last one missing") << Example.chopped(2);
    QTest::newRow("LF, last one missing") << lf.chopped(1);
    QByteArray mixed = Example;
    mixed.replace("Jane Doe\"\r\n", "Jane Doe\"\n");
    QTest::newRow("mixed") << mixed;
}

void SettingsTest::lineEnds() {
    QFETCH(QByteArray, bytes);
    TestDir dir;
    dir.write("settings.txt", bytes);
    ScriptedInteraction script;
    UserSettings settings;
    ReadSettings(dir.filePath("settings.txt"), settings);
    QVERIFY(script.boxes.isEmpty());
    QCOMPARE(settings.Name, QStringLiteral("Jane Doe"));
    QCOMPARE(settings.Salutation, QStringLiteral("Yours sincerely,\r\nJane Doe"));
    QCOMPARE(settings.HotKeys.Pairs,
             (QList<Pair>{{"2A", "Kind regards"}, {"51", "See \"terms\""}}));
    QCOMPARE(settings.TDFFilename, QStringLiteral("C:\\LETTERS\\OFFER.TDF"));
    QCOMPARE(settings.Geometry, (std::array<int, 6>{1200, 900, 9600, 7200, -1, -1}));
    QCOMPARE(QuickSettings(dir.filePath("settings.txt")), QStringLiteral("C:\\APPS\\EDITOR.EXE"));

    // Whatever was read, CR LF is written, and a save of one program keeps the other's records.
    settings.Geometry = {1, 2, 3, 4, 5, 6};
    WriteSettingsGeometry(dir.filePath("settings.txt"), settings);
    QByteArray expected = Example;
    expected.replace("1200\r\n900\r\n9600\r\n7200\r\n-1\r\n-1\r\n",
                     "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    QCOMPARE(dir.read("settings.txt"), expected);
}

// Values just past the 16-bit signed range, and values far past any int.
void SettingsTest::measureOutOfRangeIsUnset_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("too wide") << QByteArray("32768");
    QTest::newRow("far left") << QByteArray("-32769");
    QTest::newRow("huge") << QByteArray("123456789012345678901234567890");
    QTest::newRow("huge negative") << QByteArray("-99999999999");
}

void SettingsTest::measureOutOfRangeIsUnset() {
    QFETCH(QByteArray, stored);
    // Each position in turn gets the out-of-range value. Only that measure becomes -1, and the
    // read neither throws nor loses the name, unlike the garbage numbers in damagedFile.
    for (int record = 0; record < 6; ++record) {
        QList<QByteArray> numbers{"1200", "900", "9600", "7200", "3000", "2000"};
        numbers[record] = stored;
        TestDir dir;
        dir.write("settings.txt",
                  lines(QList<QByteArray>{"\"Jane\"", "\"\"", "\"\"", "\"\"", "\"\""} + numbers));
        UserSettings settings;
        ReadSettings(dir.filePath("settings.txt"), settings);
        std::array<int, 6> expected{1200, 900, 9600, 7200, 3000, 2000};
        expected[record] = -1;
        QCOMPARE(settings.Geometry, expected);
        QCOMPARE(settings.Name, QStringLiteral("Jane"));
    }
}

// On writing, measures are clamped to -32768..32767. For example, 40000 is stored as 32767 and
// -40000 as -32768, while the limits themselves pass unchanged.
void SettingsTest::measureClampedWhenWritten_data() {
    QTest::addColumn<int>("measure");
    QTest::addColumn<int>("stored");
    QTest::newRow("window wider than a record holds") << 40000 << 32767;
    QTest::newRow("largest") << 32767 << 32767;
    QTest::newRow("far left") << -40000 << -32768;
    QTest::newRow("smallest") << -32768 << -32768;
}

void SettingsTest::measureClampedWhenWritten() {
    QFETCH(int, measure);
    QFETCH(int, stored);
    TestDir dir;
    UserSettings settings;
    settings.Geometry = {measure, 900, measure, 7200, measure, -1};
    // No file exists yet, so the file also gets five empty quoted texts ahead of the numbers.
    WriteSettingsGeometry(dir.filePath("settings.txt"), settings);
    const QByteArray number = QByteArray::number(stored);
    // Only the first, third and fifth measures carry the row's value. The others check that
    // clamping leaves in-range values alone.
    QCOMPARE(dir.read("settings.txt"), lines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", number, "900",
                                              number, "7200", number, "-1"}));
    UserSettings read;
    ReadSettings(dir.filePath("settings.txt"), read);
    QCOMPARE(read.Geometry, (std::array<int, 6>{stored, 900, stored, 7200, stored, -1}));
}

void SettingsTest::concurrentSavesKeepEachOthersRecords() {
    // The settings tool saves its texts while the fill-in program saves its geometry, again
    // and again. Each checks, before and after each of its saves, that the file still holds
    // what it saved last: a save of the other built on an older file would have undone it.
    TestDir dir;
    const QString path = dir.filePath("settings.txt");
    // A complete file exists before either process starts, so the first reads do not fail.
    WriteSettings(path, UserSettings());
    constexpr int Rounds = 200;
    // Counts a loss when the file cannot be read or the field this side saved last no longer holds
    // this round. The texts side checks Name, and the geometry side checks MainLeft.
    auto lost = [&path](bool texts, int round) {
        UserSettings now;
        try {
            ReadSettings(path, now);
        } catch (const ScvError&) {
            return true; // a torn file
        }
        return texts ? now.Name != QString::number(round)
                     : now.Geometry[UserSettings::MainLeft] != round;
    };
    auto run = [&](bool texts) {
        int losses = 0;
        for (int round = 1; round <= Rounds; ++round) {
            UserSettings mine;
            mine.Name = QString::number(round);
            // All six measures are set so MainLeft holds the round number too.
            mine.Geometry.fill(round);
            if (texts)
                WriteSettingsTexts(path, mine);
            else
                WriteSettingsGeometry(path, mine);
            losses += lost(texts, round);
            // A short pause gives the other process a chance to save between the two checks.
            usleep(200);
            losses += lost(texts, round);
        }
        return losses;
    };
    // The forked child saves geometry and the parent saves texts, so the two writers really run at
    // the same time against one file.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        int losses = 0;
        try {
            losses = run(false);
        } catch (...) {
            // _exit skips the test framework's cleanup in the child. Exit status 100 marks an
            // exception, and losses are capped at 99 so they cannot reach that code or overflow
            // the 8-bit status.
            _exit(100);
        }
        _exit(losses > 99 ? 99 : losses);
    }
    const int toolLosses = run(true);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    // Zero means the child found no loss and threw nothing.
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(toolLosses, 0);
    UserSettings last;
    ReadSettings(path, last);
    // Each side's last round must remain in the final file.
    QCOMPARE(last.Name, QString::number(Rounds));
    QCOMPARE(last.Geometry[UserSettings::MainLeft], Rounds);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"settings.txt"});
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_Settings.moc"
