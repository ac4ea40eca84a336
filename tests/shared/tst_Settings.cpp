#include "ScriptedInteraction.h"
#include "TestDir.h"
#include "shared/core/ScvError.h"
#include "shared/settings/Settings.h"

#include <QFile>
#include <QTest>
#include <unistd.h>

using namespace scv;

namespace {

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
    void failedWriteLeavesOldFileWhole();
    void windows1252FileIsRead();
};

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
    QVERIFY(script.boxes.isEmpty());

    WriteSettings(dir.filePath("written.txt"), settings);
    QCOMPARE(dir.read("written.txt"), Example);
}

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

void SettingsTest::damagedFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated after texts") << lines({"\"a\"", "\"b\"", "\"\"", "\"\"", "\"\""});
    QTest::newRow("truncated mid record") << Example.left(Example.size() - 3);
    QTest::newRow("unclosed quote") << QByteArray("\"never closed\r\n");
    QTest::newRow("text record without quote") << lines({"name"});
    QTest::newRow("number is garbage")
        << lines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "12x", "1", "1", "1", "1", "1"});
    QTest::newRow("number out of range")
        << lines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "40000", "1", "1", "1", "1", "1"});
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe garbage\x01", 13);
}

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
    written.Geometry = {1, -2, 3, -4, 32767, -32768};
    WriteSettings(dir.filePath("settings.txt"), written);

    UserSettings read;
    ReadSettings(dir.filePath("settings.txt"), read);
    QCOMPARE(read.Name, name);
    QCOMPARE(read.Salutation, salutation);
    QCOMPARE(read.HotKeyBlock, hotKeyBlock);
    QCOMPARE(read.EditorFilename, written.EditorFilename);
    QCOMPARE(read.Geometry, written.Geometry);
    if (hotKeyBlock.isEmpty())
        QVERIFY(dir.read("settings.txt").contains("\r\n\"\"\r\n\"/usr/bin/editor\""));
}

void SettingsTest::quickSettingsReadsRecordFourAsStored() {
    TestDir dir;
    dir.write("settings.txt", lines({"\"n\"", "\"s\"", "\"\"", "\"/opt/a|||CODEQUOTE|||b\""}));
    QCOMPARE(QuickSettings(dir.filePath("settings.txt")), QStringLiteral("/opt/a|||CODEQUOTE|||b"));
}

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
    WriteSettingsGeometry(path, fill);
    ReadSettings(path, result);
    QCOMPARE(result.Name, QStringLiteral("New Name"));
    QCOMPARE(result.Geometry, fill.Geometry);

    // With no file at all, each writes what it has.
    QFile::remove(path);
    WriteSettingsGeometry(path, fill);
    ReadSettings(path, result);
    QCOMPARE(result.Name, QStringLiteral("Jane Doe"));
}

void SettingsTest::failedWriteLeavesOldFileWhole() {
    TestDir dir;
    QVERIFY_THROWS_EXCEPTION(ScvError,
                             WriteSettings(dir.filePath("missing/settings.txt"), UserSettings()));

    dir.write("settings.txt", Example);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    UserSettings settings;
    settings.Name = "lost";
    bool failed = false;
    try {
        WriteSettings(dir.filePath("settings.txt"), settings);
    } catch (const ScvError& error) {
        failed = true;
        QVERIFY(error.description().contains("settings.txt"));
    }
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!failed && getuid() == 0)
        QSKIP("running as root: the directory cannot be made read-only");
    QVERIFY(failed);
    QCOMPARE(dir.read("settings.txt"), Example);
}

void SettingsTest::windows1252FileIsRead() {
    TestDir dir;
    dir.write("settings.txt", lines({"\"Zo\xeb\"", "\"\x80 5\"", "\"\"", "\"\"", "\"\"", "-1", "-1",
                                     "-1", "-1", "-1", "-1"}));
    UserSettings settings;
    ReadSettings(dir.filePath("settings.txt"), settings);
    QCOMPARE(settings.Name, QStringLiteral("Zoë"));
    QCOMPARE(settings.Salutation, QStringLiteral("€ 5"));
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_Settings.moc"
