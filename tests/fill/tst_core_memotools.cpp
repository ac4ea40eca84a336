// The memo tools without a window: hot keys and tool keys, default choices and file insertion.
#include "FillTestSupport.h"
#include "fill/core/FileInsertion.h"
#include "shared/core/ScvError.h"
#include "shared/text/HotKey.h"
#include "shared/text/TextCodecs.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace scv;
using namespace scv::fill;

// Declaring the metatype lets QList<ToolWindow> be used as a QTest data column in keys_data.
Q_DECLARE_METATYPE(scv::fill::ToolWindow)

namespace {

// One memo step V of the kind given, offering every tool window that fields ask for.
FormContent memoStep(const QString& kind, const QList<QPair<QString, QString>>& fields = {},
                     const QString& choices = QString()) {
    // The third FormVariable field is left empty. choices and fields are passed on unchanged. The
    // step's text is "Type".
    FormContent content;
    content.variables << FormVariable{QStringLiteral("V"), kind, QString(), choices, fields};
    content.steps << FormStep{QStringLiteral("V"), QStringLiteral("Type")};
    return content;
}

// QVERIFY inside this void helper returns only from the helper when the open fails. The failure is
// recorded and the test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are written exactly as given, with no line-end conversion.
    file.write(bytes);
}

} // namespace

// Each test builds its own FillHarness and drives the memo through its core, checking the view,
// the answers and the ui records.
class TestCoreMemoTools : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void toolWindowsOfTheStep();
    void defaultChoices();
    void insertedText_data();
    void insertedText();
    void grabFile();
    void grabFileFailures_data();
    void grabFileFailures();
};

// Hot keys and the tool-window keys as one table: what the memo holds afterwards, whether the
// key was swallowed and which tool window was asked for.
void TestCoreMemoTools::keys_data() {
    // Each entry is a digit, a key character, "<referenced to>" and the text. In the rows, the
    // digit matches the shift value that fires it: "2A" fires with shift 2 and "0Q" with shift 0.
    QTest::addColumn<QString>("hotKeys"); // the settings' block, entries on lines
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    // Key codes are character codes: 65 is A, 71 is G, 68 is D, 81 is Q, 55 is 7.
    QTest::addColumn<int>("key");
    // The row names pair 2 with ctrl, 4 with alt, and 5 with alt+shift.
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("swallowed");
    QTest::addColumn<QList<ToolWindow>>("activated");

    const QString sincerely = QStringLiteral("2A<referenced to>Sincerely");
    const QString insert = tdf::KindMemoInsert;
    const QString overwrite = tdf::KindMemoOverwrite;
    const QList<ToolWindow> none;
    // The caret stands at 5 after "Dear ", so the text is inserted there.
    QTest::newRow("ctrl+A at the caret")
        << sincerely << insert << "Dear " << 5 << 0 << 65 << 2 << "Dear Sincerely" << true << none;
    // The selection "Yours" (0, 5) is kept, and the text goes right after it.
    QTest::newRow("after the selection, which stays")
        << sincerely << insert << "Yours truly" << 0 << 5 << 65 << 2 << "YoursSincerely truly"
        << true << none;
    // For the overwrite kind, the whole memo becomes the entry's text, whatever is selected.
    QTest::newRow("overwrite replaces all")
        << sincerely << overwrite << "Yours" << 0 << 2 << 65 << 2 << "Sincerely" << true << none;
    // shift 6 does not match the entry's 2, so the key is not swallowed and the text stays.
    QTest::newRow("other modifier passes")
        << sincerely << insert << "x" << 1 << 0 << 65 << 6 << "x" << false << none;
    // Two entries for the same keys: only the first one is used.
    QTest::newRow("first of two wins") << "2A<referenced to>one\r\n2A<referenced to>two" << insert
                                       << "" << 0 << 0 << 65 << 2 << "one" << true << none;
    QTest::newRow("bare key, digit 0")
        << "0Q<referenced to>q!" << insert << "" << 0 << 0 << 81 << 0 << "q!" << true << none;
    QTest::newRow("digit key") << "37<referenced to>seven" << insert << "" << 0 << 0 << 55 << 3
                               << "seven" << true << none;
    // "A..." has no digit and "XA..." has a letter in place of it, so neither fires, even with a
    // shift of 0.
    QTest::newRow("malformed entry never fires")
        << "A<referenced to>bad\r\nXA<referenced to>bad" << insert << "" << 0 << 0 << 65 << 0 << ""
        << false << none;
    // With shift 4, the tool keys A, G and D ask for their window, leave the text alone and
    // swallow the key.
    QTest::newRow("alt+A asks for the search") << "" << insert << "m" << 1 << 0 << 65 << 4 << "m"
                                               << true << QList{ToolWindow::DatabaseSearch};
    QTest::newRow("alt+G asks for file insertion") << "" << insert << "" << 0 << 0 << 71 << 4 << ""
                                                   << true << QList{ToolWindow::FileInsertion};
    QTest::newRow("alt+D asks for the defaults")
        << "" << insert << "" << 0 << 0 << 68 << 4 << "" << true << QList{ToolWindow::Defaults};
    QTest::newRow("alt+shift+A is no tool key")
        << "" << insert << "" << 0 << 0 << 65 << 5 << "" << false << none;
    QTest::newRow("alt+B is no tool key")
        << "" << insert << "" << 0 << 0 << 66 << 4 << "" << false << none;
    // A hot-key entry for alt+A is used before the database-search tool key.
    QTest::newRow("hot key on alt+A wins over the search")
        << "4A<referenced to>hot" << insert << "" << 0 << 0 << 65 << 4 << "hot" << true << none;
}

void TestCoreMemoTools::keys() {
    QFETCH(QString, hotKeys);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(QString, expected);
    QFETCH(bool, swallowed);
    QFETCH(QList<ToolWindow>, activated);

    FillHarness h;
    // The hot keys are set before load, as the settings would hold them.
    h.core->State.Settings.HotKeys = SplitHotKeys(hotKeys);
    h.load(memoStep(kind));
    MemoObject& memo = h.core->Memo;
    // The core's answer and the view's text start from the same text.
    memo.tbxData_Change(text);
    h.view.memoText = text;
    h.view.selection = MemoSelection{selStart, selLength};
    // Clearing the flag here means the check below sees only the effect of the key.
    h.core->State.AnswersChanged = false;

    QCOMPARE(memo.tbxData_KeyDown(KeyDown{key, shift}), swallowed);
    QCOMPARE(h.view.memoText, expected);
    QCOMPARE(h.value(QStringLiteral("V")), expected);
    QCOMPARE(h.core->State.AnswersChanged, expected != text);
    QCOMPARE(h.view.activated, activated);
    // Example: "Dear " with a selection of (5, 0) becomes "Dear Sincerely", so the caret goes to 5
    // + 0 + 9 = 14. For "Yours truly" with a selection of (0, 5) it is 0 + 5 + 9 = 14, right after
    // "YoursSincerely".
    if (expected != text && kind == tdf::KindMemoInsert) {
        // The caret stands right after the inserted text.
        QCOMPARE(h.view.selection.start, selStart + selLength + (expected.size() - text.size()));
        QCOMPARE(h.view.selection.length, 0);
    }
}

// Step V has choices, a database file and a directory, so all three tool windows open in this
// order. Step W has only a directory.
void TestCoreMemoTools::toolWindowsOfTheStep() {
    FillHarness h;
    FormContent content = memoStep(tdf::KindMemoInsert,
                                   {{tdf::FileDirectoryField, QStringLiteral("/tmp")},
                                    {tdf::DatabaseFilenameField, QStringLiteral("x.db")}},
                                   QStringLiteral("a"));
    content.variables << FormVariable{QStringLiteral("W"),
                                      tdf::KindMemoInsert,
                                      QString(),
                                      QString(),
                                      {{tdf::FileDirectoryField, QStringLiteral("/")}}};
    content.steps << FormStep{QStringLiteral("W"), QStringLiteral("Next")};
    h.load(content);
    QCOMPARE(h.view.toolWindows,
             (QList{ToolWindow::Defaults, ToolWindow::DatabaseSearch, ToolWindow::FileInsertion}));
    QVERIFY(h.core->Memo.HasDefaultChoices());
    QVERIFY(h.core->Memo.HasDatabaseSearch());
    QVERIFY(h.core->Memo.HasFileInsertion());

    // Every step closes them first; the next memo step opens only what it asks for.
    const int closes = h.view.toolWindowCloses;
    h.core->cmdNext_Click();
    QCOMPARE(h.view.toolWindowCloses, closes + 1);
    QCOMPARE(h.view.toolWindows, QList{ToolWindow::FileInsertion});
    QVERIFY(!h.core->Memo.HasDefaultChoices());
}

// The choices are given unsorted, separated by CRLF.
void TestCoreMemoTools::defaultChoices() {
    FillHarness h;
    h.load(memoStep(tdf::KindMemoInsert, {}, QStringLiteral("Zeta\r\nalpha\r\nBeta")));
    DefaultChoices& defaults = h.core->Memo.Defaults;
    // The list comes sorted without regard to case, so "alpha" comes before "Beta".
    QCOMPARE(defaults.lbxChoices(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"),
                                                 QStringLiteral("Zeta")}));
    QCOMPARE(defaults.initialSelection(), 0);

    h.view.selection = MemoSelection{0, 0};
    // The index refers to the sorted list: 2 is "Zeta". It is inserted at the caret of an empty
    // memo.
    defaults.DoChoice(2);
    QCOMPARE(h.value(QStringLiteral("V")), QStringLiteral("Zeta"));
    QVERIFY(h.core->State.AnswersChanged);

    // Nothing selected (Enter right after a choice): nothing is inserted.
    h.core->State.AnswersChanged = false;
    // -1 means no selection, so nothing changes and the changed flag stays false.
    defaults.DoChoice(-1);
    QCOMPARE(h.value(QStringLiteral("V")), QStringLiteral("Zeta"));
    QVERIFY(!h.core->State.AnswersChanged);
}

// Every line of inserted text ends in CRLF, whether the file ended it with CR, LF or CRLF, or not
// at all. An empty file gives empty text.
void TestCoreMemoTools::insertedText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two lines, no final break") << QByteArray("a\r\nb") << "a\r\nb\r\n";
    QTest::newRow("final break kept once") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
    QTest::newRow("lone CR ends a line") << QByteArray("a\rb") << "a\r\nb\r\n";
    QTest::newRow("LF ends a line") << QByteArray("a\nb\n") << "a\r\nb\r\n";
    // "\n", "\r\n" and "\r" are three line ends, giving three empty lines.
    QTest::newRow("empty lines kept") << QByteArray("\n\r\n\r") << "\r\n\r\n\r\n";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("UTF-8") << QByteArray("gr\xc3\xbc\xc3\x9f") << QString::fromUtf8("grüß\r\n");
    // Bytes that are not valid UTF-8 are read as Windows-1252, so 0x80 gives €.
    QTest::newRow("Windows-1252") << QByteArray("gr\xfc\xdf \x80")
                                  << QString::fromUtf8("grüß €\r\n");
}

void TestCoreMemoTools::insertedText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(FileInsertion::InsertedText(bytes), expected);
}

void TestCoreMemoTools::grabFile() {
    FillHarness h;
    const QString folder = h.dir.filePath(QStringLiteral("letters"));
    QVERIFY(QDir().mkpath(folder));
    // The file has no final line break, so the inserted text gains one.
    writeFile(folder + QStringLiteral("/a.txt"), "a\r\nb");

    // "/current/" is the working directory at the moment the step is shown.
    const QString before = QDir::currentPath();
    // "/current/" is resolved while the step loads, so the working directory is changed only
    // around load and restored at once.
    QDir::setCurrent(folder);
    h.load(memoStep(tdf::KindMemoInsert, {{tdf::FileDirectoryField, QStringLiteral("/current/")}}));
    QDir::setCurrent(before);
    FileInsertion& files = h.core->Memo.Files;
    QCOMPARE(files.dialog().initialDir, folder);
    QCOMPARE(files.dialog().filterIndex, 2);
    // The filter is a string of description|pattern pairs.
    QCOMPARE(files.dialog().filter, QStringLiteral("All Files (*.*)|*.*|Text Files (*.txt)|*.txt"));

    h.core->Memo.tbxData_Change(QStringLiteral("x"));
    h.view.memoText = QStringLiteral("x");
    // The caret stands after "x", so the file's text is inserted there, giving "xa\r\nb\r\n".
    h.view.selection = MemoSelection{1, 0};
    h.ui.chooseFileName(folder + QStringLiteral("/a.txt"));
    files.cmdGrabFile_Click();
    QCOMPARE(h.value(QStringLiteral("V")), QStringLiteral("xa\r\nb\r\n"));
    QVERIFY(h.core->State.AnswersChanged);

    // The second grab of the step starts from the file chosen before; a cancel is silent.
    h.ui.cancelFileDialog();
    files.cmdGrabFile_Click();
    QCOMPARE(h.ui.fileDialogs.size(), 2);
    QCOMPARE(h.ui.fileDialogs.at(1).request.fileName, folder + QStringLiteral("/a.txt"));
    QVERIFY(h.ui.boxes.isEmpty());
    QCOMPARE(h.value(QStringLiteral("V")), QStringLiteral("xa\r\nb\r\n"));

    // A new showing of the step starts afresh.
    h.core->State.StepDirection = -1;
    h.core->Steps.ShowStep();
    QVERIFY(files.dialog().fileName.isEmpty());
}

void TestCoreMemoTools::grabFileFailures_data() {
    QTest::addColumn<QString>("chosen"); // relative to the test's directory
    QTest::addColumn<QString>("expected");
    // %1 is replaced in the test by the full path that was chosen.
    QTest::newRow("missing") << "gone.txt"
                             << "Error: File not found 53";
    // "." is joined to the test's folder, so the folder itself is chosen.
    QTest::newRow("a folder") << "."
                              << "Error: The file %1 is not a regular file 75";
    QTest::newRow("a device") << "/dev/zero"
                              << "Error: The file %1 is not a regular file 75";
}

void TestCoreMemoTools::grabFileFailures() {
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    FillHarness h;
    // The memo is of the overwrite kind and holds "kept". A failing grab must leave it as it is.
    h.load(memoStep(tdf::KindMemoOverwrite, {{tdf::FileDirectoryField, h.dir.path()}}));
    h.core->Memo.tbxData_Change(QStringLiteral("kept"));
    h.core->State.AnswersChanged = false;
    // An absolute path is used as given; anything else is taken relative to the test's folder.
    const QString path = chosen.startsWith(QLatin1Char('/')) ? chosen : h.dir.filePath(chosen);
    h.ui.chooseFileName(path);
    h.core->Memo.Files.cmdGrabFile_Click();
    // Each failure shows exactly one message box, with this title and no icon.
    QCOMPARE(h.ui.boxes.size(), 1);
    QCOMPARE(h.ui.boxes.at(0).text, QString(expected).replace(QStringLiteral("%1"), path));
    QCOMPARE(h.ui.boxes.at(0).title, QStringLiteral("Scrivana Wizard 32"));
    QCOMPARE(h.ui.boxes.at(0).icon, MessageIcon::None);
    QCOMPARE(h.value(QStringLiteral("V")), QStringLiteral("kept"));
    QVERIFY(!h.core->State.AnswersChanged);
}

QTEST_GUILESS_MAIN(TestCoreMemoTools)
#include "tst_core_memotools.moc"
