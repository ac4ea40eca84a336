/*
 * Tests LetterMerge and the letter step of the fill core against a ScriptedInteraction that
 * records every message box. MergeLetter gets a template, a name-to-value lookup, user settings
 * and a fixed date. Each case checks the letter, the ScvError number it throws and the boxes
 * shown. ReadTemplateFile is checked for how it decodes bytes and which paths and sizes it
 * refuses. GenerateCode runs end to end through a FillHarness that writes temp.rtf and may start
 * an editor. init and cleanup wrap every test function, and generate swaps m_ui out for the
 * harness's own interaction and back.
 */
#include "FillTestSupport.h"
#include "shared/core/ScvError.h"
#include "shared/merge/LetterMerge.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace scv;
using namespace scv::fill;

class TestCoreMerge : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so every box raised during the test is recorded in m_ui.
    void init() { Interaction::setInstance(&m_ui); }
    // Clearing the records keeps boxes from one test out of the next test's boxTexts, and
    // unsetting the instance leaves no interaction installed between tests.
    void cleanup() {
        m_ui.clearRecords();
        Interaction::setInstance(nullptr);
    }

    void mergeLetter_data();
    void mergeLetter();
    void letterTooLong_data();
    void letterTooLong();
    void readTemplateFile_data();
    void readTemplateFile();
    void templateNotRead_data();
    void templateNotRead();
    void generate_data();
    void generate();

private:
    // Its boxTexts, the texts of the message boxes shown, is what each test compares against its
    // expected boxes.
    ScriptedInteraction m_ui;
};

void TestCoreMerge::mergeLetter_data() {
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("salutation");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QStringList>("boxes");
    // The expected ScvError number; the test keeps 0 when MergeLetter throws nothing, so 0 and a
    // thrown error never look alike.
    QTest::addColumn<int>("error"); // 0: the merge ends normally

    const QVariantMap none;
    // Shorthand for QTest::newRow that returns the row, so each case is one chained << expression
    // in column order.
    auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };

    // /name/ comes from settings.Name, "Ann Smith", and /current date/ from the fixed QDate(1997,
    // 3, 7) that mergeLetter passes.
    row("no section: keywords only") << "Hello /name/, /current date/." << none << ""
                                     << "Hello Ann Smith, March 7, 1997." << QStringList() << 0;
    row("section with value") << "[Dear <Title> ]X" << QVariantMap{{"Title", "Dr."}} << ""
                              << "Dear Dr. X" << QStringList() << 0;
    // An empty value drops the whole section, the literal "Dear " with it, so "a" and "b" meet.
    row("section with empty value dropped")
        << "a[Dear <Title> ]b" << QVariantMap{{"Title", ""}} << ""
        << "ab" << QStringList() << 0;
    // Only the first <...> of a section is looked up; the second is copied as it stands.
    row("only the first placeholder is used")
        << "[<First> and <Last>]" << QVariantMap{{"First", "Ann"}, {"Last", "Lee"}} << ""
        << "Ann and <Last>" << QStringList() << 0;
    row("placeholder twice") << "[Total: <Amount> (<Amount>)]" << QVariantMap{{"Amount", "12"}}
                             << ""
                             << "Total: 12 (12)" << QStringList() << 0;
    // A section without '<' loses its brackets and keeps its text unchanged.
    row("no < names what stands before >")
        << "[Title> is here]" << QVariantMap{{"Title", "x"}} << ""
        << "Title> is here" << QStringList() << 0;
    // A CR LF inside a value gains an RTF "\par " after it, so the break shows in the letter.
    row("memo line breaks") << "[<Memo>]" << QVariantMap{{"Memo", "Line 1\r\nLine 2"}} << ""
                            << "Line 1\r\n\\par Line 2" << QStringList() << 0;
    // "<eoln>" typed in a value becomes CR LF without "\par".
    row("typed eoln is a bare line break") << "[<Memo>]" << QVariantMap{{"Memo", "a<eoln>b"}} << ""
                                           << "a\r\nb" << QStringList() << 0;
    // Values are not scanned again for sections, so their brackets reach the letter.
    row("brackets in a value stay") << "[<A>]." << QVariantMap{{"A", "[x] <y>"}} << ""
                                    << "[x] <y>." << QStringList() << 0;
    row("] after the last section is literal") << "[<A>] done]" << QVariantMap{{"A", "x"}} << ""
                                               << "x done]" << QStringList() << 0;
    // The salutation keyword takes settings.Salutation, and the /name/ inside it is expanded in
    // turn.
    row("salutation gets the name") << "/salutation/" << none << "Dear /name/"
                                    << "Dear Ann Smith" << QStringList() << 0;
    row("salutation line breaks") << "/salutation/" << none << "Dear\r\nSir"
                                  << "Dear\r\n\\par Sir" << QStringList() << 0;
    // Keywords inside a value are expanded, but placeholders inside it are not (next row), so the
    // merge ends.
    row("keywords inside values") << "[<A>]" << QVariantMap{{"A", "by /name/"}} << ""
                                  << "by Ann Smith" << QStringList() << 0;
    row("value holding its own placeholder ends") << "[<A>]" << QVariantMap{{"A", "<A><A>"}} << ""
                                                  << "<A><A>" << QStringList() << 0;
    // Without a closing ] the merge keeps what came before the [ (keywords expanded), shows a box
    // and throws nothing.
    row("no matching ]") << "x /name/ [<A> b" << QVariantMap{{"A", "v"}} << ""
                         << "x Ann Smith " << QStringList{"No matching ] bracket!"} << 0;
    // The lookup returns nullopt for a name not in values; the letter then ends before the
    // section, with a box.
    row("invalid variable") << "a[<Nope>]b" << QVariantMap{{"A", "v"}} << ""
                            << "a" << QStringList{"Invalid Variable."} << 0;
    row("empty name is invalid") << "a[<>]b" << none << ""
                                 << "a" << QStringList{"Invalid Variable."} << 0;
    // These four rows expect ScvError 5 to be thrown; no letter is compared, and no box is shown.
    row("] in literal text before [: negative length")
        << "a]b[<A>]" << QVariantMap{{"A", "v"}} << ""
        << "" << QStringList() << 5;
    row("empty section") << "a[]" << none << ""
                         << "" << QStringList() << 5;
    row("> missing") << "[<A]" << QVariantMap{{"A", "v"}} << ""
                     << "" << QStringList() << 5;
    row("> before <") << "[>x<A]" << QVariantMap{{"A", "v"}} << ""
                      << "" << QStringList() << 5;
    // Texts and positions past the 16-bit numbers of old are merged like short ones.
    row("value of 40,000 characters")
        << "[<A>]" << QVariantMap{{"A", QString(40000, QLatin1Char('x'))}} << ""
        << QString(40000, QLatin1Char('x')) << QStringList() << 0;
    // A section that starts past position 32,767 still merges.
    row("bracket beyond 32,767") << QString(33000, QLatin1Char('x')) + "[<A>]"
                                 << QVariantMap{{"A", "v"}} << ""
                                 << QString(33000, QLatin1Char('x')) + "v" << QStringList() << 0;
    // Each /salutation/ gives 40,000 characters, so the letter is 80,000.
    row("salutation of 40,000 characters, twice")
        << "/salutation//salutation/" << none << QString(40000, QLatin1Char('s'))
        << QString(80000, QLatin1Char('s')) << QStringList() << 0;
}

void TestCoreMerge::letterTooLong_data() {
    QTest::addColumn<QString>("templateText");
    // With false the lookup returns the long text for every name, and the salutation stays empty.
    QTest::addColumn<bool>("longSalutation"); // else the value of A is long
    QTest::newRow("a value twice") << "[<A>] and [<A>]" << false;
    QTest::newRow("the salutation twice") << "/salutation/ and /salutation/" << true;
}

// Half the limit and one character more, twice: the letter cannot be made, and says why.
void TestCoreMerge::letterTooLong() {
    QFETCH(QString, templateText);
    QFETCH(bool, longSalutation);
    // One copy fits; two copies are MaxTextLength + 2 characters, past the limit, whichever of the
    // two columns supplies them.
    const QString half(MaxTextLength / 2 + 1, QLatin1Char('v'));
    UserSettings settings;
    if (longSalutation)
        settings.Salutation = half;
    // When the salutation is the long part, the value is a single character, so only the two
    // salutations count.
    const auto lookup = [&](const QString&) -> std::optional<QString> {
        return longSalutation ? QStringLiteral("a") : half;
    };
    try {
        LetterMerge::MergeLetter(templateText, lookup, settings, QDate(1997, 3, 7));
        // Reached only if MergeLetter returned instead of throwing.
        QFAIL("merged a letter past the limit");
    } catch (const ScvError& failure) {
        QCOMPARE(failure.number(), ErrorNumber::Overflow);
        QCOMPARE(failure.description(),
                 QStringLiteral("The letter would be longer than 67,108,864 characters"));
    }
    // The overflow comes as an exception alone, with no message box.
    QCOMPARE(m_ui.boxTexts(), QStringList());
}

void TestCoreMerge::mergeLetter() {
    QFETCH(QString, templateText);
    QFETCH(QVariantMap, values);
    QFETCH(QString, salutation);
    QFETCH(QString, letter);
    QFETCH(QStringList, boxes);
    QFETCH(int, error);

    UserSettings settings;
    // The name every row's /name/ expects.
    settings.Name = QStringLiteral("Ann Smith");
    settings.Salutation = salutation;
    // A name missing from values gives nullopt, which the merge reports as "Invalid Variable.".
    const auto lookup = [&](const QString& variable) -> std::optional<QString> {
        if (!values.contains(variable))
            return std::nullopt;
        return values.value(variable).toString();
    };
    // Stays 0 when nothing is thrown, matching the rows that end normally.
    int thrown = 0;
    QString merged;
    try {
        merged = LetterMerge::MergeLetter(templateText, lookup, settings, QDate(1997, 3, 7));
    } catch (const ScvError& failure) {
        thrown = failure.number();
    }
    QCOMPARE(thrown, error);
    // The letter is checked only when no error was expected, because merged stays empty after a
    // throw.
    if (error == 0)
        QCOMPARE(merged, letter);
    QCOMPARE(m_ui.boxTexts(), boxes);
}

void TestCoreMerge::readTemplateFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A CR LF pair is removed outright rather than turned into a space, so "\par" and "Dear" join.
    QTest::newRow("CR LF dropped, not a blank") << QByteArray("\\par\r\nDear") << "\\parDear";
    // Of a lone CR and a lone LF, only the LF survives.
    QTest::newRow("lone CR dropped, lone LF kept") << QByteArray("a\rb\nc\r\n") << "ab\nc";
    // Bytes are decoded as Windows-1252, as the expected text shows.
    QTest::newRow("Windows-1252 bytes")
        << QByteArray("caf\xe9 \x80") << QString::fromUtf8("café €");
}

void TestCoreMerge::readTemplateFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    TestDir dir;
    // Each row gets a fresh TestDir, so t.rtf holds just these bytes.
    dir.write(QStringLiteral("t.rtf"), bytes);
    QCOMPARE(LetterMerge::ReadTemplateFile(dir.filePath(QStringLiteral("t.rtf"))), text);
}

void TestCoreMerge::templateNotRead_data() {
    QTest::addColumn<QString>("kind");
    // The expected ScvError number; description then holds the message, with %1 standing for the
    // path.
    QTest::addColumn<int>("error"); // 0: read
    QTest::addColumn<QString>("description");
    // Sparse files: the size is what counts, not what is in them.
    const qint64 limit = LetterMerge::MaxTemplateBytes;
    // "bytes N" makes a file of N bytes; any other kind names a fifo, a directory or a path used
    // as is.
    QTest::newRow("40,000 bytes") << QStringLiteral("bytes 40000") << 0 << "";
    // The limit itself still reads; one byte more is refused.
    QTest::newRow("at the limit") << QStringLiteral("bytes %1").arg(limit) << 0 << "";
    QTest::newRow("one byte over the limit")
        << QStringLiteral("bytes %1").arg(limit + 1) << int(ErrorNumber::Overflow)
        << QStringLiteral("The template %1 is too large: the limit is 64 MiB (67,108,864 bytes)");
    QTest::newRow("named pipe") << "fifo" << int(ErrorNumber::PathFileAccess)
                                << "The template %1 is not a regular file";
    QTest::newRow("device") << "/dev/zero" << int(ErrorNumber::PathFileAccess)
                            << "The template %1 is not a regular file";
    QTest::newRow("directory") << "directory" << int(ErrorNumber::PathFileAccess)
                               << "The template %1 is not a regular file";
}

void TestCoreMerge::templateNotRead() {
    QFETCH(QString, kind);
    QFETCH(int, error);
    QFETCH(QString, description);
    TestDir dir;
    QString path = dir.filePath(QStringLiteral("t.rtf"));
    if (kind.startsWith("bytes ")) {
        // An empty file grown by resize; mid(6) skips "bytes " to get the size.
        dir.write(QStringLiteral("t.rtf"), QByteArray());
        QVERIFY(QFile::resize(path, kind.mid(6).toLongLong()));
    } else if (kind == "fifo") {
        // mkfifo returns 0 on success; the pipe is owner read and write only.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "directory") {
        QVERIFY(QDir().mkdir(path));
    } else {
        // The device row passes its own path, /dev/zero, unchanged.
        path = kind;
    }
    // Should the pipe be opened after all, a writer comes and goes so that the test ends.
    std::atomic<bool> done{false};
    // For the fifo, each open of the write end without blocking and its close lets a reader
    // blocked in open go on; for the other kinds the loop never runs and the thread ends at once.
    std::thread valve([&] {
        while (kind == "fifo" && !done) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            QThread::msleep(20);
        }
    });
    int number = 0;
    QString text;
    try {
        text = LetterMerge::ReadTemplateFile(path);
    } catch (const ScvError& failure) {
        number = failure.number();
        text = failure.description();
    }
    // Stopping and joining the thread before any QCOMPARE matters, since a failed compare returns,
    // and destroying a joinable std::thread ends the program.
    done = true;
    valve.join();
    QCOMPARE(number, error);
    if (error == 0)
        QCOMPARE(text.size(), kind.mid(6).toLongLong());
    else
        QCOMPARE(text, description.arg(path));
}

void TestCoreMerge::generate_data() {
    QTest::addColumn<QByteArray>("templateBytes");
    // False points EditorFilename at a file that does not exist.
    QTest::addColumn<bool>("editorExists");
    // temp.rtf is written with "old" first, so "old" here means no letter was written.
    QTest::addColumn<QByteArray>("letter"); // "" = temp.rtf keeps its old content
    QTest::addColumn<QStringList>("boxes");

    // The byte 0xE9 comes out as the same byte, and the letter ends with CR LF.
    QTest::newRow("written and started") << QByteArray("{[Dear <V0> ]\\u\xe9}") << true
                                         << QByteArray("{Dear x \\u\xe9}\r\n") << QStringList();
    // The letter is written but the editor is not started; the box carries the error number shown.
    QTest::newRow("missing editor: written, not started")
        << QByteArray("[<V0>]") << false << QByteArray("x\r\n")
        << QStringList{"Error creating generated letter: Invalid editor filename.: -2147221494"};
    // A merge that throws leaves temp.rtf as it was and shows the error with its number, 5.
    QTest::newRow("failed merge writes nothing")
        << QByteArray("a]b[<V0>]") << true << QByteArray("old")
        << QStringList{"Error creating generated letter: Invalid procedure call or argument: 5"};
    // A missing ] still writes the text before the [ and starts the editor, after the box.
    QTest::newRow("no matching ]: written and started")
        << QByteArray("a[<V0>") << true << QByteArray("a\r\n")
        << QStringList{"No matching ] bracket!"};
}

void TestCoreMerge::generate() {
    QFETCH(QByteArray, templateBytes);
    QFETCH(bool, editorExists);
    QFETCH(QByteArray, letter);
    QFETCH(QStringList, boxes);

    // Unsets m_ui as the instance, so the boxes come from the harness's h.ui; init at the end
    // installs m_ui again for the cleanup that follows.
    cleanup();
    FillHarness h;
    h.dir.write(QStringLiteral("letter.rtf"), templateBytes);
    h.dir.write(QStringLiteral("temp.rtf"), "old");
    // An empty file, enough to make "editor" a path that exists.
    h.dir.write(QStringLiteral("editor"), "");
    h.core->State.Settings.EditorFilename =
        h.dir.filePath(editorExists ? QStringLiteral("editor") : QStringLiteral("none"));
    h.load(memoForm(2));
    // Sets V0 to "x", the value the templates' <V0> expects.
    h.core->Memo.tbxData_Change(QStringLiteral("x"));
    // Only boxes raised by GenerateCode are compared.
    h.ui.clearRecords();

    h.core->GenerateCode();
    QCOMPARE(h.dir.read(QStringLiteral("temp.rtf")), letter);
    QCOMPARE(h.ui.boxTexts(), boxes);
    // The editor starts only when a letter was written and the editor file exists.
    const bool started = letter != "old" && editorExists;
    QCOMPARE(h.ui.startedPrograms.size(), started ? 1 : 0);
    if (started) {
        QCOMPARE(h.ui.startedPrograms.first().program, h.core->State.Settings.EditorFilename);
        QCOMPARE(h.ui.startedPrograms.first().arguments,
                 QStringList{h.dir.filePath(QStringLiteral("temp.rtf"))});
    }
    // The frame on show still writes into its own variable.
    h.core->Memo.tbxData_Change(QStringLiteral("y"));
    // V0 takes the new text and V1 stays empty, so generating left the shown frame on V0.
    QCOMPARE(h.value(QStringLiteral("V0")), QStringLiteral("y"));
    QCOMPARE(h.value(QStringLiteral("V1")), QString());
    init();
}

QTEST_GUILESS_MAIN(TestCoreMerge)
#include "tst_core_merge.moc"
