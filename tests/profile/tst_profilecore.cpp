/*
 * Unit tests for the profile core, run without widgets. They cover how hot-key key data is shown,
 * the selection rules of HotKeyList, and conversions between widget, document and stored text.
 * They also cover ProfileController loading, saving, closing, choosing files and opening help.
 * Each test makes its own scripted interaction seam and scratch program directory, writes a
 * settings file when it needs one, then checks what the core returns and which boxes, file dialogs
 * or help requests went through the seam. A settings file is CRLF-separated records: five quoted
 * texts followed by six geometry numbers.
 */
#include "ScriptedInteraction.h"
#include "TestDir.h"
#include "profile/core/HotKeyList.h"
#include "profile/core/ProfileController.h"
#include "profile/core/ProfileSettings.h"
#include "shared/core/ScvError.h"
#include "shared/text/LineBreaks.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace scv;
using namespace scv::profile;

namespace {

// Builds a pair list with the given key data on the left and a text derived from each key on the
// right, so the expected hot-key block for any key list can be rebuilt with the same call.
PairList pairsOf(const QStringList& keys) {
    PairList pairs;
    for (const QString& key : keys)
        pairs.Pairs << Pair{key, QStringLiteral("text of ") + key};
    return pairs;
}

// Reads back only the key data of each entry, in list order, so contents and order can be compared
// with the keys the list was built from.
QStringList keysOf(const HotKeyList& list) {
    QStringList keys;
    for (const Pair& pair : list.pairs().Pairs)
        keys << pair.Left;
    return keys;
}

// A well-formed settings file: the name Jane, an empty salutation, and a block of two hot keys
// separated by CRLF inside one quoted record. These are followed by the editor and template paths
// and the six geometry numbers.
const QByteArray TwoHotKeys("\"Jane\"\r\n\"\"\r\n\"2A<referenced to>x\r\n51<referenced to>y\"\r\n"
                            "\"/usr/bin/editor\"\r\n\"/letters/offer.tdf\"\r\n"
                            "1200\r\n900\r\n9600\r\n7200\r\n-1\r\n-1\r\n");

// A file dialog that, like a real one, may leave the process in another directory.
class WanderingInteraction : public ScriptedInteraction {
public:
    // Directory the dialog switches the process to before it answers; the choosers test checks
    // that the working directory is the same again after the controller returns.
    QString wanderTo;

protected:
    std::optional<QString> chooseFile(FileDialogKind kind,
                                      const FileDialogRequest& request) override {
        // Changes directory before delegating, so the recorded request is unaffected but the
        // process comes back from the dialog in another directory, as a real dialog may leave it.
        QDir::setCurrent(wanderTo);
        return ScriptedInteraction::chooseFile(kind, request);
    }
};

} // namespace

// Each slot with a _data partner runs once per row added there, and QFETCH reads that row's
// columns by name.
class ProfileCoreTest : public QObject {
    Q_OBJECT
private slots:
    void parsed_data();
    void parsed();
    void loadSelectsTheFirst_data();
    void loadSelectsTheFirst();
    void removeSelectsTheEntryAbove_data();
    void removeSelectsTheEntryAbove();
    void addAppendsASelectedNewHotKey();
    void lineBreaks_data();
    void lineBreaks();
    void documentText_data();
    void documentText();
    void saveKeepsTheMeasuresOnDisk();
    void loadMakesTheList();
    void damagedFileIsReportedAndKept();
    void closing_data();
    void closing();
    void choosers_data();
    void choosers();
    void help();
};

// The first character of key data is a modifier digit and the rest is the key. From these rows, 2
// is Ctrl, 1 is Shift and 4 is Alt, added together: "5Q" is 4 + 1 + Q, shown as Shift + Alt + Q.
// Empty or too-short text, or a letter where the digit belongs, is shown as an invalid-hot-key
// marker quoting the input instead of failing.
void ProfileCoreTest::parsed_data() {
    QTest::addColumn<QString>("keydata");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no modifier") << "0A"
                                 << "A";
    QTest::newRow("ctrl digit") << "21"
                                << "Ctrl + 1";
    QTest::newRow("shift alt") << "5Q"
                               << "Shift + Alt + Q";
    QTest::newRow("all three") << "7Z"
                               << "Ctrl + Shift + Alt + Z";
    QTest::newRow("shift") << "19"
                           << "Shift + 9";
    QTest::newRow("alt") << "4M"
                         << "Alt + M";
    QTest::newRow("ctrl shift") << "3B"
                                << "Ctrl + Shift + B";
    QTest::newRow("empty") << ""
                           << "(invalid hot key \"\")";
    QTest::newRow("too short") << "2"
                               << "(invalid hot key \"2\")";
    QTest::newRow("letter first") << "XA"
                                  << "(invalid hot key \"XA\")";
}

void ProfileCoreTest::parsed() {
    QFETCH(QString, keydata);
    QFETCH(QString, shown);
    QCOMPARE(HotKeyList::Parsed(keydata), shown);
}

// A list built from no pairs has no selection (-1); any non-empty list starts with its first entry
// selected and keeps the given order.
void ProfileCoreTest::loadSelectsTheFirst_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("selected");
    QTest::newRow("none") << QStringList() << -1;
    QTest::newRow("one") << QStringList{"2A"} << 0;
    QTest::newRow("three") << QStringList{"2A", "51", "7Z"} << 0;
}

void ProfileCoreTest::loadSelectsTheFirst() {
    QFETCH(QStringList, keys);
    QFETCH(int, selected);
    const HotKeyList list(pairsOf(keys));
    QCOMPARE(list.selected(), selected);
    QCOMPARE(list.hasSelection(), selected >= 0);
    QCOMPARE(keysOf(list), keys);
}

// Removing an entry selects the one above it. Removing the first entry leaves nothing selected
// even when entries remain. With no selection, removeSelected returns -1 and changes nothing.
void ProfileCoreTest::removeSelectsTheEntryAbove_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("select");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("first of three")
        << QStringList{"2A", "51", "7Z"} << 0 << 0 << QStringList{"51", "7Z"} << -1;
    QTest::newRow("middle of three")
        << QStringList{"2A", "51", "7Z"} << 1 << 1 << QStringList{"2A", "7Z"} << 0;
    QTest::newRow("last of three")
        << QStringList{"2A", "51", "7Z"} << 2 << 2 << QStringList{"2A", "51"} << 1;
    QTest::newRow("the only one") << QStringList{"2A"} << 0 << 0 << QStringList() << -1;
    QTest::newRow("nothing selected")
        << QStringList{"2A", "51"} << -1 << -1 << QStringList{"2A", "51"} << -1;
}

void ProfileCoreTest::removeSelectsTheEntryAbove() {
    QFETCH(QStringList, keys);
    QFETCH(int, select);
    QFETCH(int, removed);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);
    HotKeyList list(pairsOf(keys));
    list.select(select);
    QCOMPARE(list.removeSelected(), removed);
    QCOMPARE(keysOf(list), left);
    QCOMPARE(list.selected(), selectedAfter);
    // block() must equal the block built from the remaining pairs, so the stored text stays in
    // step with the list after a removal.
    QCOMPARE(list.block(), RevertHKData(pairsOf(left)));
}

// add() appends a default entry with key data "0A" and empty text, selects it and returns its
// index, here 2. store then replaces key and text at that index. The block joins entries as key,
// separator and text, with CRLF between entries and none after the last, and keeps quotes in the
// text as they are.
void ProfileCoreTest::addAppendsASelectedNewHotKey() {
    HotKeyList list(pairsOf({"2A", "51"}));
    QCOMPARE(list.add(), 2);
    QCOMPARE(list.selected(), 2);
    QCOMPARE(list.at(2), (Pair{QStringLiteral("0A"), QString()}));
    list.store(2, QStringLiteral("4M"), QStringLiteral("Say \"hi\""));
    QCOMPARE(list.lines(), (QStringList{"Ctrl + A", "Shift + Alt + 1", "Alt + M"}));
    QCOMPARE(list.block(), QStringLiteral("2A<referenced to>text of 2A\r\n"
                                          "51<referenced to>text of 51\r\n"
                                          "4M<referenced to>Say \"hi\""));
    // Selecting an index past the end clears the selection instead of keeping entry 2 selected.
    list.select(7);
    QVERIFY(!list.hasSelection());
}

// Widget text breaks lines with \n and stored text with CRLF. Each row must convert both ways, and
// HasLineBreak must find a break in either form and none in empty text.
void ProfileCoreTest::lineBreaks_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hasBreak");
    QTest::newRow("one line") << "Jane"
                              << "Jane" << false;
    QTest::newRow("two lines") << "Yours,\nJane"
                               << "Yours,\r\nJane" << true;
    QTest::newRow("empty line") << "a\n\nb"
                                << "a\r\n\r\nb" << true;
    QTest::newRow("empty") << ""
                           << "" << false;
}

void ProfileCoreTest::lineBreaks() {
    QFETCH(QString, widget);
    QFETCH(QString, stored);
    QFETCH(bool, hasBreak);
    QCOMPARE(ToStoredText(widget), stored);
    QCOMPARE(ToWidgetText(stored), widget);
    QCOMPARE(HasLineBreak(widget), hasBreak);
    QCOMPARE(HasLineBreak(stored), hasBreak);
}

// Raw document text ends paragraphs with the paragraph separator, and only those become CRLF.
// No-break spaces and line separators stay as they are, and two separators in a row give an empty
// line.
void ProfileCoreTest::documentText_data() {
    QTest::addColumn<QString>("raw"); // QTextDocument::toRawText of a text box
    QTest::addColumn<QString>("stored");
    const QString nbsp(QChar(0x00a0));
    const QString lineSeparator(QChar::LineSeparator);
    const QString paragraph(QChar::ParagraphSeparator);
    QTest::newRow("paragraphs") << "Yours," + paragraph + "Jane"
                                << "Yours,\r\nJane";
    QTest::newRow("no-break space") << "Jane" + nbsp + "Doe"
                                    << "Jane" + nbsp + "Doe";
    QTest::newRow("line separator") << "a" + lineSeparator + "b"
                                    << "a" + lineSeparator + "b";
    QTest::newRow("empty paragraph") << "a" + paragraph + paragraph + "b"
                                     << "a\r\n\r\nb";
}

void ProfileCoreTest::documentText() {
    QFETCH(QString, raw);
    QFETCH(QString, stored);
    QCOMPARE(FromDocumentText(raw), stored);
}

// A hot-key line without the separator is reported once while loading and dropped, so one entry
// remains.
void ProfileCoreTest::saveKeepsTheMeasuresOnDisk() {
    ScriptedInteraction interaction;
    TestDir dir;
    dir.write("settings.txt",
              "\"Jane\"\r\n\"\"\r\n\"2A<referenced to>x\r\njunk\"\r\n\"\"\r\n\"\"\r\n"
              "1200\r\n900\r\n9600\r\n7200\r\n-1\r\n-1\r\n");
    ProfileSettings settings(dir.path());
    settings.load();
    QCOMPARE(interaction.boxTexts(), QStringList{"Error loading hotkey entry"});
    QCOMPARE(settings.settings().HotKeys.Count(), 1);

    // The fill-in program closes meanwhile and writes its geometry.
    UserSettings other = settings.settings();
    other.Geometry = {10, 20, 3000, 4000, 500, 600};
    WriteSettingsGeometry(settings.path(), other);

    // Only the name and hot keys are set, so salutation, editor and template come out as empty
    // records.
    UserSettings texts;
    texts.Name = QStringLiteral("Jo");
    texts.HotKeys = settings.settings().HotKeys;
    // save writes the given texts but takes the geometry from the file as it is on disk now, not
    // as loaded: the expected numbers are the ones written meanwhile. The dropped junk line is not
    // written back.
    settings.save(texts);
    QCOMPARE(dir.read("settings.txt"),
             QByteArray("\"Jo\"\r\n\"\"\r\n\"2A<referenced to>x\"\r\n\"\"\r\n\"\"\r\n"
                        "10\r\n20\r\n3000\r\n4000\r\n500\r\n600\r\n"));
}

// A well-formed file fills the name and the hot-key list in display form, selects the first entry
// and shows no box.
void ProfileCoreTest::loadMakesTheList() {
    ScriptedInteraction interaction;
    TestDir dir;
    dir.write("settings.txt", TwoHotKeys);
    ProfileController core(dir.path());
    core.load();
    QCOMPARE(core.loaded().Name, QStringLiteral("Jane"));
    QCOMPARE(core.hotKeys().lines(), (QStringList{"Ctrl + A", "Shift + Alt + 1"}));
    QCOMPARE(core.hotKeys().selected(), 0);
    QVERIFY(interaction.boxes.isEmpty());
}

// The salutation's quote is never closed, so the file is damaged. load shows one error box naming
// the file's path, leaves the name and hot keys empty and leaves the file's bytes untouched.
void ProfileCoreTest::damagedFileIsReportedAndKept() {
    ScriptedInteraction interaction;
    TestDir dir;
    const QByteArray damaged("\"Jane Doe\"\r\n\"Yours sincerely,\r\nJane Doe\r\n");
    dir.write("settings.txt", damaged);
    ProfileController core(dir.path());
    core.load();
    QCOMPARE(interaction.boxes.size(), 1);
    QCOMPARE(interaction.boxes[0].title, QStringLiteral("Error!"));
    QVERIFY(interaction.boxes[0].text.startsWith(QStringLiteral("Error loading settings: ")));
    QVERIFY(interaction.boxes[0].text.contains(dir.filePath("settings.txt") +
                                               QStringLiteral(" is replaced only if")));
    QVERIFY(core.loaded().Name.isEmpty());
    QCOMPARE(core.hotKeys().count(), 0);
    QCOMPARE(dir.read("settings.txt"), damaged);
}

// Cancel keeps the window; No closes without writing; Yes writes and confirms with a second box;
// Yes with a failed write shows the error instead and keeps the window open.
void ProfileCoreTest::closing_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("blocked"); // a folder stands where the file must go
    QTest::addColumn<bool>("mayClose");
    QTest::addColumn<QStringList>("boxes");
    const QString question = QStringLiteral("Do you wish to save settings first?");
    QTest::newRow("cancel") << int(MessageResult::Cancel) << false << false
                            << QStringList{question};
    QTest::newRow("no") << int(MessageResult::No) << false << true << QStringList{question};
    QTest::newRow("yes") << int(MessageResult::Yes) << false << true
                         << QStringList{question, "Settings saved."};
    QTest::newRow("yes, save fails")
        << int(MessageResult::Yes) << true << false << QStringList{question, "<error>"};
}

void ProfileCoreTest::closing() {
    QFETCH(int, answer);
    QFETCH(bool, blocked);
    QFETCH(bool, mayClose);
    QFETCH(QStringList, boxes);
    ScriptedInteraction interaction;
    TestDir dir;
    dir.write("settings.txt", TwoHotKeys);
    ProfileController core(dir.path());
    core.load();
    // Removes the first of the two loaded hot keys, so a successful save must hold only the
    // second, 51.
    core.hotKeys().removeSelected();
    // A directory standing at the settings path makes the write fail.
    if (blocked) {
        QVERIFY(QFile::remove(dir.filePath("settings.txt")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings.txt")));
    }
    UserSettings texts;
    texts.Name = QStringLiteral("Joan");
    texts.TDFFilename = QStringLiteral("/letters/quote.tdf");

    // Sets the answer the scripted seam gives to the save question.
    interaction.answer(MessageResult(answer));
    QCOMPARE(core.mayClose(texts), mayClose);
    QCOMPARE(interaction.boxes.size(), boxes.size());
    QCOMPARE(interaction.boxes[0].text, boxes[0]);
    QCOMPARE(interaction.boxes[0].title, QStringLiteral("Scrivana Profile"));
    QCOMPARE(interaction.boxes[0].icon, MessageIcon::Question);
    QCOMPARE(interaction.boxes[0].buttons, MessageButtons::YesNoCancel);
    if (blocked) {
        QVERIFY(interaction.boxes[1].text.startsWith(QStringLiteral("Error saving settings: ")));
        QVERIFY(interaction.boxes[1].text.endsWith(
            QStringLiteral("The settings were not saved; the window stays open.")));
        return;
    }
    // texts carries no hot keys, yet the file holds the list's remaining entry, so mayClose saves
    // the controller's list. The geometry stays the one already on disk.
    if (boxes.size() > 1) {
        QCOMPARE(interaction.boxes[1].text, boxes[1]);
        QCOMPARE(interaction.boxes[1].icon, MessageIcon::Information);
        UserSettings read;
        ReadSettings(dir.filePath("settings.txt"), read);
        QCOMPARE(read.Name, QStringLiteral("Joan"));
        QCOMPARE(read.HotKeyBlock, QStringLiteral("51<referenced to>y"));
        QCOMPARE(read.TDFFilename, QStringLiteral("/letters/quote.tdf"));
        QCOMPARE(read.Geometry, (std::array<int, 6>{1200, 900, 9600, 7200, -1, -1}));
    } else {
        // Without a save the file must be byte for byte what was written at the start.
        QCOMPARE(dir.read("settings.txt"), TwoHotKeys);
    }
}

// The editor chooser starts in the directory of the current editor path, uses filter index 1 and
// lists only executables. The template chooser always starts in the program directory, even when a
// current template is given, uses filter index 2 and lists all files.
void ProfileCoreTest::choosers_data() {
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("initialDir"); // "<program>": the program directory
    QTest::addColumn<bool>("executablesOnly");
    const QString editorFilter = QStringLiteral("Wordprocessors|*");
    const QString tdfFilter = QStringLiteral("All Files (*.*)|*.*|TDF Files (*.TDF)|*.tdf");
    QTest::newRow("editor chosen")
        << true << "/usr/bin/editor"
        << "/opt/writer/writer" << editorFilter << 1 << "/usr/bin" << true;
    QTest::newRow("editor cancelled") << true << "/usr/bin/editor"
                                      << "" << editorFilter << 1 << "/usr/bin" << true;
    QTest::newRow("template chosen")
        << false << ""
        << "/letters/quote.tdf" << tdfFilter << 2 << "<program>" << false;
    QTest::newRow("template cancelled") << false << "/letters/offer.tdf"
                                        << "" << tdfFilter << 2 << "<program>" << false;
}

void ProfileCoreTest::choosers() {
    QFETCH(bool, editor);
    QFETCH(QString, current);
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(int, filterIndex);
    QFETCH(QString, initialDir);
    QFETCH(bool, executablesOnly);
    WanderingInteraction interaction;
    QTemporaryDir elsewhere;
    interaction.wanderTo = elsewhere.path();
    TestDir dir;
    const ProfileController core(dir.path());
    if (chosen.isEmpty())
        interaction.cancelFileDialog();
    else
        interaction.chooseFileName(chosen);
    // Taken before the call because the dialog moves the process elsewhere; the controller must
    // put it back.
    const QString workingDir = QDir::currentPath();
    const std::optional<QString> result =
        editor ? core.chooseEditor(current) : core.chooseTemplate(current);

    QCOMPARE(result.has_value(), !chosen.isEmpty());
    QCOMPARE(result.value_or(QString()), chosen);
    QCOMPARE(QDir::currentPath(), workingDir);
    QCOMPARE(interaction.fileDialogs.size(), 1);
    const FileDialogRequest& request = interaction.fileDialogs[0].request;
    QVERIFY(!interaction.fileDialogs[0].save);
    QCOMPARE(request.fileName, current);
    QCOMPARE(request.filter, filter);
    QCOMPARE(request.filterIndex, filterIndex);
    // The program directory is compared in cleaned form, as the controller puts it in the request.
    if (initialDir == QLatin1String("<program>"))
        initialDir = QDir::cleanPath(dir.path());
    QCOMPARE(request.initialDir, initialDir);
    QCOMPARE(request.executablesOnly, executablesOnly);
    QCOMPARE(request.flags, FileDialogFlag::FileMustExist | FileDialogFlag::PathMustExist |
                                FileDialogFlag::HideReadOnly);
    QVERIFY(interaction.boxes.isEmpty());
}

// Help opens the contents of SCVPROF.html in the program directory.
void ProfileCoreTest::help() {
    ScriptedInteraction interaction;
    TestDir dir;
    const ProfileController core(dir.path());
    core.showHelp();
    QCOMPARE(interaction.helpRequests.size(), 1);
    QCOMPARE(interaction.helpRequests[0].helpFile, dir.filePath("SCVPROF.html"));
    QCOMPARE(interaction.helpRequests[0].command, HelpCommand::Contents);
}

// Runs the tests without creating a GUI application, since nothing here makes widgets.
QTEST_GUILESS_MAIN(ProfileCoreTest)
#include "tst_profilecore.moc"
