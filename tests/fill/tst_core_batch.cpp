// scvfill --batch: letters from CSV rows and answer files, their names, what is reported and
// the exit status. The program itself runs, as a script would run it.
#include "BatchTestSupport.h"
#include "FileSizeLimit.h"
#include "FillTestSupport.h"
#include "fill/core/BatchProgress.h"
#include "fill/core/LetterNames.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

#include <sys/stat.h>

using namespace scv;
using namespace scv::fill;

using Letters = QMap<QString, QByteArray>; // file name -> content

// Each test runs the program through BatchDir and checks its exit status, its output and the files
// in the output folder. The exceptions are letterNames and progress, which drive LetterNames and
// BatchProgress directly. Across these tests, status 0 means every letter was written. Status 1
// means the run went ahead but some letter was not written. Status 2 means the run could not start
// and no output folder was made.
class TestCoreBatch : public QObject {
    Q_OBJECT

private slots:
    void csvRows_data();
    void csvRows();
    void rowsReadAsLettersAreMade();
    void letterNames_data();
    void letterNames();
    void namesInARun();
    void answersDir();
    void rowThatCannotBeWrittenLeavesOldLetterWhole();
    void plantedLinksAreRefused_data();
    void plantedLinksAreRefused();
    void exitCodes_data();
    void exitCodes();
    void progress_data();
    void progress();
};

// Each expected letter has the form N=<Name>;T=<Note>;\r\n, with T=none when the data has no Note
// column. The rows show how CSV quoting, line ends, encodings and header checks reach that text.
void TestCoreBatch::csvRows_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<Letters>("letters");
    QTest::addColumn<QStringList>("reported"); // each must appear in the output

    // A doubled quote inside a quoted field becomes one quote, and a comma inside quotes stays
    // part of the field.
    QTest::newRow("quotes, commas and doubled quotes")
        << QByteArray("Name,Note\n\"Smith, Jr.\",\"say \"\"hi\"\"\"\n") << 0
        << Letters{{"0001.rtf", "N=Smith, Jr.;T=say \"hi\";\r\n"}}
        << QStringList{"1 of 1 letters written."};
    // A line break inside a quoted field reaches the letter as CR LF followed by \par, so the
    // break survives in the RTF.
    QTest::newRow("a line break in a field")
        << QByteArray("Name,Note\nAnn,\"one\ntwo\"\n") << 0
        << Letters{{"0001.rtf", "N=Ann;T=one\r\n\\par two;\r\n"}} << QStringList();
    // CR LF ends a row just as LF does, and a CR LF inside a quoted field gives the same letter
    // text as a bare LF does in the row above.
    QTest::newRow("CR LF rows, and inside a field")
        << QByteArray("Name,Note\r\nAnn,\"one\r\ntwo\"\r\nBo,x\r\n") << 0
        << Letters{{"0001.rtf", "N=Ann;T=one\r\n\\par two;\r\n"}, {"0002.rtf", "N=Bo;T=x;\r\n"}}
        << QStringList{"2 of 2 letters written."};
    // The mark before the header is dropped, so the first column still matches Name.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFName\nAnn\n") << 0
                                     << Letters{{"0001.rtf", "N=Ann;T=none;\r\n"}} << QStringList();
    // Spaces around a value are kept as typed. The empty line makes no row, so Bo is still row 2
    // and gets 0002.rtf.
    QTest::newRow("blanks kept, blank lines skipped")
        << QByteArray("Name\n Ann \n\nBo\n") << 0
        << Letters{{"0001.rtf", "N= Ann ;T=none;\r\n"}, {"0002.rtf", "N=Bo;T=none;\r\n"}}
        << QStringList();
    // Header names match variables in any case and in any column order, and a last row without a
    // line end is still read.
    QTest::newRow("header in other case, no line end at the end")
        << QByteArray("nOTE,name\nx,Ann") << 0 << Letters{{"0001.rtf", "N=Ann;T=x;\r\n"}}
        << QStringList();
    // An empty Note leaves out the T= part entirely, unlike a missing Note column, which gives
    // T=none.
    QTest::newRow("an empty field drops its section")
        << QByteArray("Name,Note\nAnn,\n") << 0 << Letters{{"0001.rtf", "N=Ann;\r\n"}}
        << QStringList();
    // This row and the next give byte-for-byte the same letter, so UTF-8 input and Windows-1252
    // input are read to the same text.
    QTest::newRow("UTF-8") << QByteArray("Name\nM\xC3\xBCller \xE2\x82\xAC\n") << 0
                           << Letters{{"0001.rtf", "N=M\xFCller \x80;T=none;\r\n"}}
                           << QStringList();
    QTest::newRow("Windows-1252") << QByteArray("Name\nM\xFCller \x80\n") << 0
                                  << Letters{{"0001.rtf", "N=M\xFCller \x80;T=none;\r\n"}}
                                  << QStringList();
    // A bad row costs only its own letter: row 2 is reported and 0002.rtf is skipped, but row 3
    // still gets 0003.rtf. The status is 1 because not every letter was written.
    QTest::newRow("a short row") << QByteArray("Name,Note\nAnn,x\nBo\nCy,z\n") << 1
                                 << Letters{{"0001.rtf", "N=Ann;T=x;\r\n"},
                                            {"0003.rtf", "N=Cy;T=z;\r\n"}}
                                 << QStringList{
                                        "Row 2: The row has 1 field where the header has 2.",
                                        "2 of 3 letters written."};
    // A row with too many fields is refused the same way, here for row 1, so only Bo's letter
    // exists and it keeps its row number 0002.
    QTest::newRow("a long row") << QByteArray("Name\nAnn,x\nBo\n") << 1
                                << Letters{{"0002.rtf", "N=Bo;T=none;\r\n"}}
                                << QStringList{
                                       "Row 1: The row has 2 fields where the header has 1."};
    // Header faults stop the run before any row is read, with status 2, so there are no letters
    // and no output folder.
    QTest::newRow("an unknown header")
        << QByteArray("Name,Nobody,Note\nAnn,x,y\n") << 2 << Letters()
        << QStringList{"names what the form does not declare: \"Nobody\"."};
    // Two columns that match one variable when case is ignored are a header fault, and the report
    // gives both spellings.
    QTest::newRow("a header naming a variable twice")
        << QByteArray("Name,NAME\nAnn,Bo\n") << 2 << Letters()
        << QStringList{"names Name twice (as \"Name\" and \"NAME\")."};
    // An empty file has no header row, which ends the run with status 2.
    QTest::newRow("an empty file")
        << QByteArray() << 2 << Letters() << QStringList{"The data has no header row"};
    // A header with no rows counts as success: status 0, an output folder with no files, and a 0
    // of 0 summary.
    QTest::newRow("only a header")
        << QByteArray("Name,Note\n") << 0 << Letters() << QStringList{"0 of 0 letters written."};
    // Here a fault after row 2 gives status 2 and no letters at all. Contrast the 200-row file in
    // rowsReadAsLettersAreMade, where the letters before the fault are written and the status is
    // 1.
    QTest::newRow("an unterminated quote") << QByteArray("Name\nAnn\n\"Bo\n") << 2 << Letters()
                                           << QStringList{"The data is not valid CSV after row 2"};
    // A quote in the middle of an unquoted field is not valid CSV, and the report points to the
    // last good row.
    QTest::newRow("a quote inside an unquoted field")
        << QByteArray("Name\nA\"nn\n") << 2 << Letters()
        << QStringList{"The data is not valid CSV after row 1"};
}

void TestCoreBatch::csvRows() {
    QFETCH(QByteArray, csv);
    QFETCH(int, exitCode);
    QFETCH(Letters, letters);
    QFETCH(QStringList, reported);
    BatchDir b;
    b.dir.write("rows.csv", csv);
    const BatchDir::Result result =
        b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir", b.out()});
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.output));
    for (const QString& text : reported)
        QVERIFY2(result.output.contains(text), qPrintable(result.output));
    // Nothing at all is written when the run cannot start.
    QCOMPARE(QFileInfo::exists(b.out()), exitCode != 2);
    // The folder must hold exactly the expected files, so a skipped row leaves no partial or empty
    // letter behind.
    QCOMPARE(b.outFiles(), letters.keys());
    for (auto letter = letters.cbegin(); letter != letters.cend(); ++letter)
        QCOMPARE(b.letter(letter.key()), letter.value());
}

// The rows are read as the letters are made: a file malformed only far down has its first
// letters written before the fault is met, and the run says where it stopped.
void TestCoreBatch::rowsReadAsLettersAreMade() {
    BatchDir b;
    QByteArray csv = "Name\n";
    // This makes 200 good rows, Row1 to Row200, followed by an unclosed quote as row 201, which
    // the reader meets only after all of them.
    for (int k = 1; k <= 200; ++k)
        csv += "Row" + QByteArray::number(k) + "\n";
    b.dir.write("rows.csv", csv + "\"never closed\n");
    const BatchDir::Result result =
        b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir", b.out()});
    // The status is 1, not 2, because the run had started and written letters before the fault.
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    QVERIFY2(result.output.contains("The data is not valid CSV after row 201"),
             qPrintable(result.output));
    QVERIFY2(result.output.contains("The rows after row 200 make no letters."),
             qPrintable(result.output));
    // The count covers only the rows read before the fault, hence 200 of 200 even though the run
    // failed.
    QVERIFY2(result.output.contains("200 of 200 letters written."), qPrintable(result.output));
    QCOMPARE(b.outFiles().size(), 200);
    // The last row before the fault still has a full, correct letter.
    QCOMPARE(b.letter("0200.rtf"), QByteArray("N=Row200;T=none;\r\n"));
}

void TestCoreBatch::letterNames_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QStringList>("values"); // the value of Last for each row
    QTest::addColumn<QStringList>("names");  // "" = refused

    // With an empty pattern the row number names the file, zero-padded to four digits.
    QTest::newRow("row numbers") << "" << 1 << QStringList{"a", "b", "c"}
                                 << QStringList{"0001", "0002", "0003"};
    // The padding is only a minimum width: row 10000 keeps all five digits.
    QTest::newRow("row numbers past four digits")
        << "" << 9999 << QStringList{"a", "b"} << QStringList{"9999", "10000"};
    // A placeholder in angle brackets takes the variable's value, and all other text, spaces and
    // brackets is copied as it is.
    QTest::newRow("placeholders and literal text")
        << "Letter to <Last> (<First>)" << 1 << QStringList{"Smith"}
        << QStringList{"Letter to Smith (Ann)"};
    // A < with no closing > is kept as text, so "<3" survives.
    QTest::newRow("a < without > is text")
        << "<Last> <3" << 1 << QStringList{"Smith"} << QStringList{"Smith <3"};
    // A placeholder that the lookup answers with nullopt is left in the name word for word. The
    // program itself refuses such a pattern before the run, as exitCodes shows.
    QTest::newRow("an unknown placeholder stays")
        << "<Last>-<Nobody>" << 1 << QStringList{"S"} << QStringList{"S-<Nobody>"};
    // A value is refused if it holds a slash, a backslash or a control character, is . or .., or
    // is empty or only blanks. Only the last value, ok, makes a name.
    QTest::newRow("refused values")
        << "<Last>" << 1
        << QStringList{"a/b", "a\\b", ".", "..", "  ", "", "two\r\nlines", "tab\there", "ok"}
        << QStringList{"", "", "", "", "", "", "", "", "ok"};
    // Only a whole . or .. is refused; dots within a longer name pass.
    QTest::newRow("dots inside a name are fine")
        << "<Last>" << 1 << QStringList{"...", "a..b"} << QStringList{"...", "a..b"};
    // claim compares names ignoring case and appends " (n)" with the first free n from 2 up. SMITH
    // clashes with Smith and Smith (2), so it gets (3). The value Smith (2) is itself taken, so it
    // becomes Smith (2) (2). The last Smith skips 2 and 3 and gets (4).
    QTest::newRow("the same name twice, in any case")
        << "<Last>" << 1 << QStringList{"Smith", "Smith", "SMITH", "Smith (2)", "Smith"}
        << QStringList{"Smith", "Smith (2)", "SMITH (3)", "Smith (2) (2)", "Smith (4)"};
}

void TestCoreBatch::letterNames() {
    QFETCH(QString, pattern);
    QFETCH(int, firstRow);
    QFETCH(QStringList, values);
    QFETCH(QStringList, names);
    LetterNames naming(pattern);
    QStringList made;
    // Rows are numbered from firstRow, so the row-number names can be checked past 9999.
    for (int row = firstRow; row < firstRow + values.size(); ++row) {
        const QString last = values.at(row - firstRow);
        const std::optional<QString> name =
            naming.nameFor(row, [&last](const QString& variable) -> std::optional<QString> {
                if (variable == "Last")
                    return last;
                if (variable == "First")
                    return QString("Ann");
                return std::nullopt;
            });
        // nameFor gives nullopt for a refused value. Only names it does make are passed to claim,
        // which reserves them against later rows. A refused row is recorded as an empty string,
        // matching the "" entries in names.
        made << (name ? naming.claim(*name) : QString());
    }
    QCOMPARE(made, names);
    // refusal() is checked only when some row was refused, and its message quotes the pattern
    // rather than the refused value.
    if (names.contains(QString()))
        QCOMPARE(naming.refusal(),
                 "The name made by \"" + pattern +
                     "\" cannot name a letter's file: it may not hold \"/\", \"\\\" or a "
                     "control character such as a line break, be \".\" or \"..\", or be only "
                     "blanks.");
}

void TestCoreBatch::namesInARun() {
    BatchDir b;
    // A letter of an earlier run under a name this run gives a row: replaced.
    QDir(b.dir.path()).mkdir("out");
    // The earlier run's Smith.rtf does not count as taken, so row 1 overwrites it under the same
    // name instead of moving to Smith (2).
    b.dir.write("out/Smith.rtf", "earlier run");
    // Smith and smith clash when case is ignored. ../x holds a slash, the quoted two-line name
    // holds a line break, and row 5's name is empty. The last Smith gets the next free suffix.
    b.dir.write("rows.csv", "Name,Note\nSmith,a\nsmith,b\n../x,c\n\"two\nlines\",d\n,e\nSmith,f\n");
    const BatchDir::Result result =
        b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir", b.out(), "--name", "<name>"});
    QCOMPARE(result.exitCode, 1);
    // Three refused rows leave three letters. smith keeps its own case and only gains " (2)", and
    // the sixth row becomes Smith (3).
    QCOMPARE(b.outFiles(), (QStringList{"Smith (3).rtf", "Smith.rtf", "smith (2).rtf"}));
    QCOMPARE(b.letter("Smith.rtf"), QByteArray("N=Smith;T=a;\r\n"));
    QCOMPARE(b.letter("smith (2).rtf"), QByteArray("N=smith;T=b;\r\n"));
    QCOMPARE(b.letter("Smith (3).rtf"), QByteArray("N=Smith;T=f;\r\n"));
    // Each refused row is reported under its own number with the same message, and the run ends
    // with status 1.
    for (const int row : {3, 4, 5})
        QVERIFY2(result.output.contains(QString("Row %1: The name made by \"<name>\" cannot name "
                                                "a letter's file: it may not hold")
                                            .arg(row)),
                 qPrintable(result.output));
    QVERIFY2(result.output.contains("3 of 6 letters written."), qPrintable(result.output));
}

void TestCoreBatch::answersDir() {
    BatchDir b;
    QDir(b.dir.path()).mkdir("answers");
    // Answer files are taken in name order, not in the order they were made, so a.ans is row 1 and
    // Al gets 0001.rtf.
    makeAnswerFile(b.dir, "answers/b.ans", {{"Name", "Bo"}, {"Note", "y"}});
    makeAnswerFile(b.dir, "answers/a.ans", {{"Name", "Al"}, {"Note", "x"}});
    // Made for an earlier form: the missing variable is reported, and its letter not written.
    makeAnswerFile(b.dir, "answers/c.ANS", {{"Name", "Cy"}});
    // c.ANS counts as an answer file despite its upper-case extension, and so does this file,
    // which cannot be loaded. Each takes a row number, so Ed in e.ans is row 5.
    b.dir.write("answers/d.ans", "not an answer file");
    // A variable the form lacks, such as Other, does not stop the letter; only a variable missing
    // from the file does.
    makeAnswerFile(b.dir, "answers/e.ans", {{"Name", "Ed"}, {"Note", "z"}, {"Other", "q"}});
    // Only answer files count.
    b.dir.write("answers/notes.txt", "Name");
    const BatchDir::Result result =
        b.run({"--answers-dir", b.dir.filePath("answers"), "--output-dir", b.out()});
    // Two of the five files make no letter, so the status is 1 and the numbered names skip 0003
    // and 0004.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(b.outFiles(), (QStringList{"0001.rtf", "0002.rtf", "0005.rtf"}));
    QCOMPARE(b.letter("0001.rtf"), QByteArray("N=Al;T=x;\r\n"));
    QCOMPARE(b.letter("0002.rtf"), QByteArray("N=Bo;T=y;\r\n"));
    QCOMPARE(b.letter("0005.rtf"), QByteArray("N=Ed;T=z;\r\n"));
    // Problems with answer files are reported under the file's name rather than a row number.
    QVERIFY2(result.output.contains("c.ANS: Note didn't correspond with ans\n"),
             qPrintable(result.output));
    QVERIFY2(result.output.contains("d.ans: Error loading ANS: "), qPrintable(result.output));
    QVERIFY2(result.output.contains("3 of 5 letters written."), qPrintable(result.output));

    // With a name pattern, the values of each file name its letter.
    const BatchDir::Result named =
        b.run({"--answers-dir", b.dir.filePath("answers"), "--output-dir", b.dir.filePath("named"),
               "--name", "<Name>"});
    // The same two files fail again, so the named run also ends with status 1 and has three
    // letters, each named by its file's Name value.
    QCOMPARE(named.exitCode, 1);
    QCOMPARE(QDir(b.dir.filePath("named")).entryList(QDir::Files, QDir::Name),
             (QStringList{"Al.rtf", "Bo.rtf", "Ed.rtf"}));
}

void TestCoreBatch::rowThatCannotBeWrittenLeavesOldLetterWhole() {
    BatchDir b;
    QDir(b.dir.path()).mkdir("out");
    // An existing letter under a name this run will write must survive a failed write.
    b.dir.write("out/0002.rtf", "old letter");
    // Each omega is two bytes in the run-state database and six ("\\u937?") in the letter.
    b.dir.write("rows.csv", "Name\nAnn\n" + QString(20000, QChar(0x3a9)).toUtf8() + "\nCy\n");
    // Room for the run-state database and the small letters, not for the large one.
    const BatchDir::Result result =
        b.run({"--data", b.dir.filePath("rows.csv"), "--output-dir", b.out()}, QString(),
              [] { FileSizeLimit::applyInChild(90000); });
    // 20000 omegas make 120000 bytes of letter, over the 90000 limit set in the child, while their
    // 40000 bytes in the run-state database fit. So only row 2 fails.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.output.contains("Row 2: Error creating generated letter: Cannot write " +
                                    b.out() + "/0002.rtf: File too large: 75"),
             qPrintable(result.output));
    // 0002.rtf is still listed because the old file stays in place, and its content shows the
    // failed write neither cut it short nor emptied it.
    QCOMPARE(b.outFiles(), (QStringList{"0001.rtf", "0002.rtf", "0003.rtf"}));
    QCOMPARE(b.letter("0001.rtf"), QByteArray("N=Ann;T=none;\r\n"));
    QCOMPARE(b.letter("0002.rtf"), QByteArray("old letter"));
    QCOMPARE(b.letter("0003.rtf"), QByteArray("N=Cy;T=none;\r\n"));
    // The old letter does not count as written, so the summary is 2 of 3.
    QVERIFY2(result.output.contains("2 of 3 letters written."), qPrintable(result.output));
    // The run's scratch folder went with it.
    QCOMPARE(QDir(b.dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCoreBatch::plantedLinksAreRefused_data() {
    QTest::addColumn<QString>("planted"); // the name in out/ that something is planted under
    QTest::addColumn<QString>("kind");    // "link", "dangling link", "fifo"
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("reported"); // %1 = out/
    QTest::addColumn<QString>("summary");
    // The write is refused whether the link points at a file or at nothing, so both link rows
    // share one message.
    const QString linkRefused = "Row 1: Error creating generated letter: Cannot write "
                                "%1Smith.rtf: it is a symbolic link: 75\n";
    QTest::newRow("a link to a file")
        << "Smith.rtf"
        << "link" << false << linkRefused << "1 of 2 letters written.";
    QTest::newRow("a dangling link")
        << "Smith.rtf"
        << "dangling link" << false << linkRefused << "1 of 2 letters written.";
    QTest::newRow("a FIFO") << "Smith.rtf"
                            << "fifo" << false
                            << "Row 1: Error creating generated letter: Cannot write "
                               "%1Smith.rtf: it is not a regular file: 75\n"
                            << "1 of 2 letters written.";
    // With --pdf the RTF letter is still written, so the row counts as written and only its PDF is
    // missing: 2 of 2 letters, 1 of them as PDF.
    QTest::newRow("a link where the PDF goes")
        << "Smith.pdf"
        << "link" << true
        << "Row 1: Error creating generated letter: Cannot write %1Smith.pdf: it is a symbolic "
           "link\n"
        << "2 of 2 letters written, 1 of them as PDF.";
    QTest::newRow("a dangling link where the PDF goes")
        << "Smith.pdf"
        << "dangling link" << true
        << "Row 1: Error creating generated letter: Cannot write %1Smith.pdf: it is a symbolic "
           "link\n"
        << "2 of 2 letters written, 1 of them as PDF.";
}

void TestCoreBatch::plantedLinksAreRefused() {
    QFETCH(QString, planted);
    QFETCH(QString, kind);
    QFETCH(bool, pdf);
    QFETCH(QString, reported);
    QFETCH(QString, summary);
    BatchDir b;
    QDir(b.dir.path()).mkdir("out");
    b.dir.write("victim", "someone else's file");
    const QString place = b.out() + "/" + planted;
    // A real link points at victim. The dangling link points at nowhere, which does not exist, so
    // a run that followed the link would create it.
    const QString target = b.dir.filePath(kind == "link" ? "victim" : "nowhere");
    // The FIFO is made with owner-only read and write, and mkfifo returns 0 on success.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(target, place));
    b.dir.write("rows.csv", "Name,Note\nSmith,x\nJones,y\n");
    QStringList arguments{"--data", b.dir.filePath("rows.csv"), "--output-dir", b.out(), "--name",
                          "<Name>"};
    if (pdf)
        arguments << "--pdf";
    // Only the PDF rows need a converter, so only they are run with MakeFakeOffice's result.
    const BatchDir::Result result = b.run(arguments, pdf ? MakeFakeOffice(b.dir) : QString());
    QVERIFY2(result.exitCode == 1, qPrintable(result.output));
    // %1 becomes the output folder with a slash after it, matching the path the program prints.
    QVERIFY2(result.output.contains(QString(reported).replace("%1", b.out() + "/")),
             qPrintable(result.output));
    QVERIFY2(result.output.contains(summary), qPrintable(result.output));
    // What was planted is still there as it was, and so is what a link points at.
    const QFileInfo left(place);
    // The planted entry must not have been replaced by a regular file, and a link must still point
    // where it did.
    if (kind == "fifo") {
        QVERIFY(!left.isSymLink() && !left.isFile() && left.exists());
    } else {
        QVERIFY(left.isSymLink());
        QCOMPARE(left.symLinkTarget(), target);
    }
    // Nothing was written through the link: victim is unchanged and nowhere was never created.
    QCOMPARE(b.dir.read("victim"), QByteArray("someone else's file"));
    QVERIFY(!QFileInfo::exists(b.dir.filePath("nowhere")));
    // The other row's letter is written as usual.
    QCOMPARE(b.letter("Jones.rtf"), QByteArray("N=Jones;T=y;\r\n"));
    // Where the trap sat on the PDF path, Smith's RTF must still be written in full.
    if (planted.endsWith(".pdf"))
        QCOMPARE(b.letter("Smith.rtf"), QByteArray("N=Smith;T=x;\r\n"));
}

void TestCoreBatch::exitCodes_data() {
    QTest::addColumn<QStringList>("arguments"); // %1 = the scratch directory
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reported");
    QTest::newRow("every letter written")
        << QStringList{"--data", "%1rows.csv", "--output-dir", "%1out"} << 0
        << "2 of 2 letters written.";
    // Bo's Note in rows.csv is empty, so <Note> makes no usable name for row 2.
    QTest::newRow("a letter not written")
        << QStringList{"--data", "%1rows.csv", "--output-dir", "%1out", "--name", "<Note>"} << 1
        << "Row 2: The name made by \"<Note>\" cannot name a letter's file";
    // bad.tdf's template stops the merge at row 1 with status 1, so a template fault counts as a
    // failed run, not one that could not start.
    QTest::newRow("a template that stops the merge: no letter at all")
        << QStringList{"--data", "%1rows.csv", "--output-dir", "%1out", "--batch", "%1bad.tdf"} << 1
        << "Row 1: No matching ] bracket!";
    // A missing form, data file or answers folder stops the run with status 2.
    QTest::newRow("missing form") << QStringList{"--data", "%1rows.csv", "--output-dir",
                                                 "%1out",  "--batch",    "%1none.tdf"}
                                  << 2 << "%1none.tdf could not be found.";
    QTest::newRow("missing data") << QStringList{"--data", "%1none.csv", "--output-dir", "%1out"}
                                  << 2 << "Error reading %1none.csv: ";
    QTest::newRow("missing answers folder")
        << QStringList{"--answers-dir", "%1none", "--output-dir", "%1out"} << 2
        << "The folder %1none doesn't exist.";
    // The program checks placeholders against the form before any row is read, unlike LetterNames
    // on its own, which keeps an unknown placeholder as text.
    QTest::newRow("a placeholder naming no variable")
        << QStringList{"--data", "%1rows.csv", "--output-dir", "%1out", "--name", "<Nobody>"} << 2
        << "The name pattern's placeholder <Nobody> names no variable of the form.";
    // Giving two sources is refused with status 2.
    QTest::newRow("both sources") << QStringList{"--data", "%1rows.csv",   "--answers-dir",
                                                 "%1",     "--output-dir", "%1out"}
                                  << 2 << "--batch needs one of --data, --db or --answers-dir";
    QTest::newRow("no output folder")
        << QStringList{"--data", "%1rows.csv"} << 2 << "--batch needs --output-dir";
    QTest::newRow("an empty pattern")
        << QStringList{"--data", "%1rows.csv", "--output-dir", "%1out", "--name", ""} << 2
        << "--name needs a pattern";
    QTest::newRow("an unknown option")
        << QStringList{"--data", "%1rows.csv", "--output-dir", "%1out", "--bogus"} << 2
        << "Unknown option --bogus";
    // rows.csv is a file, so no folder can be made under it.
    QTest::newRow("an output folder that cannot be made")
        << QStringList{"--data", "%1rows.csv", "--output-dir", "%1rows.csv/out"} << 2
        << "The output folder %1rows.csv/out cannot be made.";
    // MakeEmptyPath gives the run a PATH with no soffice on it, so --pdf fails before any letter
    // is made, with status 2.
    QTest::newRow("--pdf without LibreOffice")
        << QStringList{"--data", "%1rows.csv", "--output-dir", "%1out", "--pdf"} << 2
        << "Error creating generated letter: LibreOffice is needed for PDF, DOCX and ODT and is "
           "not installed "
           "(no soffice program on the PATH); install the package libreoffice-writer-nogui: 53";
}

void TestCoreBatch::exitCodes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, reported);
    BatchDir b;
    // Row 2 has an empty Note, which the <Note> pattern needs for its name.
    b.dir.write("rows.csv", "Name,Note\nAnn,x\nBo,\n");
    FormContent bad;
    // bad declares the same two variables as the header of rows.csv, so its only fault in a run is
    // its template.
    bad.variables = {{"Name", tdf::KindMemoInsert, "", ""}, {"Note", tdf::KindMemoInsert, "", ""}};
    bad.steps = {{"Name", "n"}};
    bad.templateField = b.dir.filePath("bad.rtf");
    // The [ here has no closing ], which makes the merge fail.
    b.dir.write("bad.rtf", "Dear [<Name>");
    makeForm(b.dir, "bad.tdf", bad);
    for (QString& argument : arguments)
        argument.replace("%1", b.dir.path());
    // A later --batch names the form instead of the default one.
    const BatchDir::Result result =
        b.run(arguments, QTest::currentDataTag() == QByteArray("--pdf without LibreOffice")
                             ? MakeEmptyPath(b.dir)
                             : QString());
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.output));
    QVERIFY2(result.output.contains(QString(reported).replace("%1", b.dir.path())),
             qPrintable(result.output));
    // Status 2 must leave no output folder behind.
    if (exitCode == 2)
        QVERIFY(!QFileInfo::exists(b.out()));
}

void TestCoreBatch::progress_data() {
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("known");       // the number of letters is known beforehand
    QTest::addColumn<QList<int>>("times"); // the clock at each of the letters
    QTest::addColumn<QString>("shown");
    // A log writes a line only when the clock is at least 5000 past the start or the last line. At
    // 1000 and 4999 nothing is written, 5000 shows 3 of 6, 6000 is silent, 10001 shows 5 of 6, and
    // 10002 is only 1 later.
    QTest::newRow("a log: a line every five seconds")
        << false << true << QList<int>{1000, 4999, 5000, 6000, 10001, 10002}
        << "3 of 6 letters done\nRow 4: a problem\n5 of 6 letters done\nDone.\n";
    // All three steps come before 5000, so the log shows only the message and the final text.
    QTest::newRow("a short run on a log: only the summary")
        << false << true << QList<int>{10, 20, 30} << "Row 4: a problem\nDone.\n";
    // When the total is unknown, the line gives just the count.
    QTest::newRow("a log, rows read as they come: the count")
        << false << false << QList<int>{1000, 5000, 6000}
        << "2 letters done\nRow 4: a problem\nDone.\n";
    // On a terminal the count is redrawn in place after \r. A message first clears the line with
    // ESC[K and ends with a newline, and the count returns at the next step. In both terminal rows
    // the first step, at 50, draws nothing.
    QTest::newRow("a terminal, rows read as they come: the count, in place")
        << true << false << QList<int>{50, 100, 150}
        << "\r2 letters\r\x1b[KRow 4: a problem\n\r3 letters\r\x1b[KDone.\n";
    // The bar is 30 characters wide and fills in proportion, rounded down: 2 of 4 fills 15, 3 of 4
    // fills 22 (from 22.5), and 4 of 4 fills all 30.
    QTest::newRow("a terminal: the bar, in place")
        << true << true << QList<int>{50, 100, 150, 200}
        << "\r[###############...............] 2 of 4 letters"
           "\r\x1b[KRow 4: a problem\n"
           "\r[######################........] 3 of 4 letters"
           "\r[##############################] 4 of 4 letters"
           "\r\x1b[KDone.\n";
}

void TestCoreBatch::progress() {
    QFETCH(bool, terminal);
    QFETCH(bool, known);
    QFETCH(QList<int>, times);
    QFETCH(QString, shown);
    QString output;
    qint64 now = 0;
    // The clock lambda reads now, so each step sees the time set just before it, and output
    // collects all the text written.
    BatchProgress progress(
        known ? times.size() : BatchProgress::UnknownTotal, terminal,
        [&output](const QString& text) { output += text; }, [&now] { return now; });
    for (int k = 0; k < times.size(); ++k) {
        now = times.at(k);
        // step takes the number of letters done so far, from 1 to the number of times.
        progress.step(k + 1);
        // The message comes after the third step, which is where it appears in each expected
        // output.
        if (k == 2)
            progress.message("Row 4: a problem");
    }
    // On a terminal, finish clears the in-place line before writing its text, as the expected
    // strings show.
    progress.finish("Done.");
    QCOMPARE(output, shown);
}

QTEST_GUILESS_MAIN(TestCoreBatch)
#include "tst_core_batch.moc"
