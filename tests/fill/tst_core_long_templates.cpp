// Templates as a word processor writes them: LibreOffice itself saves a styled letter with an
// embedded PNG logo as RTF, far past 32,767 characters; scvfill merges it alone and in bulk,
// and LibreOffice reads the values back from the letters. scvdesign --check finds the template
// good. A template past the bound is refused with the bound named, and nothing is written.
#include "FillTestSupport.h"
#include "TestDir.h"
#include "shared/text/GrabText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <unistd.h>

namespace {

// LibreOffice on a profile of its own, in a session of its own so that a run that hangs is
// ended with every process it started. Each run may take this long, a cold start included.
constexpr int OfficeLimitMs = 180000;

// The result of one run of a program. The default exitCode of -1 stands for a timeout or a crash,
// with empty output.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs soffice --convert-to on a profile and TMPDIR inside the test's folder. Both tests in this
// file use it: once to make the template and once to read the letters back.
class Office {
public:
    // The profile path is made a fully encoded file URL, so characters such as spaces in the path
    // are percent-encoded in -env:UserInstallation.
    explicit Office(const TestDir& dir)
        : m_profile(QUrl::fromLocalFile(dir.filePath(QStringLiteral("office-profile")))
                        .toString(QUrl::FullyEncoded)),
          m_tmp(dir.filePath(QStringLiteral("tmp"))) {
        // TMPDIR is pointed at this folder below, so it has to exist before any run.
        QDir().mkpath(m_tmp);
    }

    // Converts the files into outDir with the filter given (as --convert-to takes it).
    bool convert(const QString& filter, const QStringList& inputs, const QString& outDir,
                 QString& log) const {
        QProcess office;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("TMPDIR"), m_tmp);
        office.setProcessEnvironment(environment);
        // With merged channels, the log holds both stdout and stderr for the failure message.
        office.setProcessChannelMode(QProcess::MergedChannels);
        // setsid in the child makes soffice the leader of a new session and process group whose id
        // is its pid, so the kill below reaches every process it started.
        office.setChildProcessModifier([] { ::setsid(); });
        // --norestore skips document recovery and --nolockcheck skips the profile lock check,
        // which a headless run in a fresh profile has no use for.
        office.start(QStringLiteral("soffice"),
                     QStringList{QStringLiteral("-env:UserInstallation=") + m_profile,
                                 QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                 QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"),
                                 filter, QStringLiteral("--outdir"), outDir} +
                         inputs);
        // On a timeout, SIGKILL goes to the negative pid, meaning the whole process group,
        // followed by a short wait so the process is reaped.
        const bool ended = office.waitForFinished(OfficeLimitMs);
        if (!ended && office.processId() > 0) {
            ::kill(-pid_t(office.processId()), SIGKILL);
            office.waitForFinished(10000);
        }
        log = QString::fromUtf8(office.readAll());
        // Success means the run ended in time, exited normally, and returned code 0.
        return ended && office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0;
    }

private:
    QString m_profile;
    QString m_tmp;
};

// Runs a program from the application folder without a display. A timeout kills it and gives
// Run{}, with exitCode -1.
Run runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(TestDir::appDir() + program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(10000);
        return {};
    }
    // A crash gives exitCode -1, so a comparison with 0, 1 or 2 fails.
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

// A logo that does not compress: 160 by 160 pixels of noise from a fixed seed, as PNG.
QByteArray logoPng() {
    // 160 × 160 pixels with 24 random bits each is about 76,800 bytes of noise. The PNG can hardly
    // shrink it, and RTF writes it as two hex digits per byte, over 150,000 characters, which
    // pushes the template past 4 × 32767.
    QImage image(160, 160, QImage::Format_RGB32);
    // A fixed seed gives the same pixels in every run.
    QRandomGenerator random(24);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A letter in flat OpenDocument: the logo inline, paragraph styles of its own, one italic run,
// and the sections of the letter.
QByteArray letterFodt() {
    // In flat ODT the logo is inlined as base64 inside office:binary-data. The sections are
    // written with &lt; and &gt;, so the document's text reads "[Dear <Name>,]", which is what
    // scvfill looks for in the RTF.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<office:document "
                      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
                      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"\n"
                      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"\n"
                      " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\"\n"
                      " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"\n"
                      " xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
                      " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"\n"
                      " office:version=\"1.3\" "
                      "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
                      "<office:styles>\n"
                      "<style:style style:name=\"Letterhead\" style:family=\"paragraph\">\n"
                      "<style:paragraph-properties fo:text-align=\"center\"/>\n"
                      "<style:text-properties fo:font-size=\"18pt\" fo:font-weight=\"bold\" "
                      "fo:color=\"#1f3864\"/>\n"
                      "</style:style>\n"
                      "<style:style style:name=\"Body\" style:family=\"paragraph\">\n"
                      "<style:paragraph-properties fo:margin-bottom=\"0.3cm\"/>\n"
                      "<style:text-properties fo:font-size=\"11pt\"/>\n"
                      "</style:style>\n"
                      "</office:styles>\n"
                      "<office:automatic-styles>\n"
                      "<style:style style:name=\"T1\" style:family=\"text\">\n"
                      "<style:text-properties fo:font-style=\"italic\"/>\n"
                      "</style:style>\n"
                      "</office:automatic-styles>\n"
                      "<office:body><office:text>\n"
                      "<text:p text:style-name=\"Letterhead\"><draw:frame draw:name=\"Logo\" "
                      "text:anchor-type=\"as-char\"\n"
                      " svg:width=\"4cm\" svg:height=\"4cm\"><draw:image><office:binary-data>") +
           logoPng().toBase64() +
           QByteArray("</office:binary-data></draw:image></draw:frame></text:p>\n"
                      "<text:p text:style-name=\"Letterhead\">Scrivana Stationers</text:p>\n"
                      "<text:p text:style-name=\"Body\">[Dear &lt;Name&gt;,]</text:p>\n"
                      "<text:p text:style-name=\"Body\">[Your order &lt;Order&gt; is on its "
                      "way.]</text:p>\n"
                      "<text:p text:style-name=\"Body\">[&lt;PostScript&gt;]</text:p>\n"
                      "<text:p text:style-name=\"Body\"><text:span text:style-name=\"T1\">Kind "
                      "regards,</text:span></text:p>\n"
                      "</office:text></office:body>\n"
                      "</office:document>\n");
}

// Three variables, Name, Order and PostScript, each with one step whose text is its own name. All
// other FormVariable fields keep their defaults.
FormContent letterForm(const QString& templatePath) {
    FormContent form;
    for (const char* name : {"Name", "Order", "PostScript"}) {
        FormVariable variable;
        variable.name = QString::fromLatin1(name);
        form.variables << variable;
        form.steps << FormStep{QString::fromLatin1(name), QString::fromLatin1(name)};
    }
    form.templateField = templatePath;
    return form;
}

// The letter scvfill makes of the template: line ends dropped, the sections merged, every
// other byte (the picture's among them) as it was.
QByteArray expectedLetter(QByteArray rtf, const QByteArray& name, const QByteArray& order,
                          const QByteArray& postScript) {
    // "\r\n" pairs are removed first, so the second pass only deletes lone CRs. Line feeds on
    // their own stay.
    rtf.replace("\r\n", "").replace("\r", "");
    rtf.replace("[Dear <Name>,]", "Dear " + name + ",");
    rtf.replace("[Your order <Order> is on its way.]", "Your order " + order + " is on its way.");
    // An empty postScript removes the whole [<PostScript>] section, as for the single letter and
    // the 4713 row.
    rtf.replace("[<PostScript>]", postScript);
    // The expected letter ends with exactly one CRLF after the merged RTF.
    return rtf + "\r\n";
}

} // namespace

// initTestCase makes the RTF template once in m_dir. Both tests then rely on m_rtf and on that
// folder, which lives for the whole class.
class TestCoreLongTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void letterWrittenByLibreOffice();
    void templatePastTheBound();

private:
    TestDir m_dir;
    // This path is set only after the conversion succeeds.
    QString m_rtf; // the template LibreOffice wrote
};

// A QSKIP in initTestCase skips every test of the class.
void TestCoreLongTemplates::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed (no soffice on the PATH); scripts/deps installs "
              "libreoffice-writer-nogui");
    m_dir.write(QStringLiteral("letter.fodt"), letterFodt());
    QString log;
    // LibreOffice converts letter.fodt to template/letter.rtf. Its log becomes the failure
    // message.
    QVERIFY2(Office(m_dir).convert(QStringLiteral("rtf"), {m_dir.filePath("letter.fodt")},
                                   m_dir.filePath(QStringLiteral("template")), log),
             qPrintable(log));
    m_rtf = m_dir.filePath(QStringLiteral("template/letter.rtf"));
    QVERIFY2(QFile::exists(m_rtf), qPrintable(log));
}

void TestCoreLongTemplates::letterWrittenByLibreOffice() {
    const QByteArray rtf = m_dir.read(QStringLiteral("template/letter.rtf"));
    // Style sheet, the picture as hexadecimal: far past the 16-bit numbers of old.
    QVERIFY2(rtf.size() > 4 * 32767, QByteArray::number(rtf.size()).constData());
    QVERIFY(rtf.contains("\\stylesheet"));
    QVERIFY(rtf.contains("\\pngblip"));
    // The PostScript section must start after offset 32767, so a 16-bit offset could not reach it.
    QVERIFY(rtf.indexOf("[<PostScript>]") > 32767);
    // makeForm writes letter.tdf pointing at the template and returns the path of the form.
    const QString form = makeForm(m_dir, QStringLiteral("letter.tdf"), letterForm(m_rtf));

    // The checker takes it like a short one.
    const Run check = runProgram(QStringLiteral("scvdesign"), {QStringLiteral("--check"), form});
    // The checker must print exactly this line, with nothing about the template's size.
    QCOMPARE(check.out, QStringLiteral("Look's good.\n"));
    QCOMPARE(check.exitCode, 0);

    // One letter.
    const QString single = m_dir.filePath(QStringLiteral("letters/single.rtf"));
    // --output writes into letters/, so the folder has to exist first.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("letters"))));
    // PostScript is not set, so expectedLetter gets an empty postScript.
    const Run generate =
        runProgram(QStringLiteral("scvfill"),
                   {QStringLiteral("--generate"), form, QStringLiteral("--set"),
                    QStringLiteral("Name=Ann Smith"), QStringLiteral("--set"),
                    QStringLiteral("Order=4711"), QStringLiteral("--output"), single});
    QVERIFY2(generate.exitCode == 0, qPrintable(generate.err));
    // A successful run must also print nothing at all on standard error.
    QCOMPARE(generate.err, QString());
    // The letter is compared byte for byte: every byte of the picture and the styles must come
    // through unchanged.
    QVERIFY(m_dir.read(QStringLiteral("letters/single.rtf")) ==
            expectedLetter(rtf, "Ann Smith", "4711", ""));

    // The same template in bulk.
    m_dir.write(QStringLiteral("rows.csv"), "Name,Order,PostScript\n"
                                            "Bob Jones,4712,P.S. Thank you for your order.\n"
                                            "Cleo Brown,4713,\n");
    // "--name <Order>" names the files 4712.rtf and 4713.rtf after the Order column.
    const Run batch =
        runProgram(QStringLiteral("scvfill"),
                   {QStringLiteral("--batch"), form, QStringLiteral("--data"),
                    m_dir.filePath(QStringLiteral("rows.csv")), QStringLiteral("--output-dir"),
                    m_dir.filePath(QStringLiteral("letters")), QStringLiteral("--name"),
                    QStringLiteral("<Order>")});
    QVERIFY2(batch.exitCode == 0, qPrintable(batch.err));
    QVERIFY2(batch.err.contains(QStringLiteral("2 of 2 letters written")), qPrintable(batch.err));
    QVERIFY(m_dir.read(QStringLiteral("letters/4712.rtf")) ==
            expectedLetter(rtf, "Bob Jones", "4712", "P.S. Thank you for your order."));
    QVERIFY(m_dir.read(QStringLiteral("letters/4713.rtf")) ==
            expectedLetter(rtf, "Cleo Brown", "4713", ""));

    // LibreOffice reads the values back from every letter.
    QString log;
    const QString text = m_dir.filePath(QStringLiteral("text"));
    // This filter writes UTF-8 text files named after each letter, such as text/4712.txt, in one
    // LibreOffice run.
    QVERIFY2(Office(m_dir).convert(QStringLiteral("txt:Text (encoded):UTF8"),
                                   {single, m_dir.filePath(QStringLiteral("letters/4712.rtf")),
                                    m_dir.filePath(QStringLiteral("letters/4713.rtf"))},
                                   text, log),
             qPrintable(log));
    // lines must all appear in the file; absent must not appear anywhere in it.
    struct Expected {
        const char* file;
        QStringList lines;
        QString absent;
    };
    // The absent values check that an unset PostScript leaves no placeholder name, that the first
    // letter's name does not reach 4712, and that row 2's P.S. does not carry over to 4713.
    const QList<Expected> letters{
        {"single.txt",
         {"Scrivana Stationers", "Dear Ann Smith,", "Your order 4711 is on its way.",
          "Kind regards,"},
         "PostScript"},
        {"4712.txt",
         {"Dear Bob Jones,", "Your order 4712 is on its way.", "P.S. Thank you for your order.",
          "Kind regards,"},
         "Ann Smith"},
        {"4713.txt", {"Dear Cleo Brown,", "Your order 4713 is on its way."}, "P.S."},
    };
    for (const Expected& letter : letters) {
        QFile file(text + QLatin1Char('/') + QLatin1String(letter.file));
        QVERIFY2(file.open(QIODevice::ReadOnly), letter.file);
        const QString read = QString::fromUtf8(file.readAll());
        for (const QString& line : letter.lines)
            QVERIFY2(read.contains(line), qPrintable(letter.file + (": " + read)));
        QVERIFY2(!read.contains(letter.absent), qPrintable(read));
        // No '<' and no '[' may be left, showing that every bracketed section was merged.
        QVERIFY2(!read.contains(QLatin1Char('<')) && !read.contains(QLatin1Char('[')),
                 qPrintable(read));
    }
}

// This test uses the template that initTestCase made, grown one byte past scv::MaxTemplateBytes.
void TestCoreLongTemplates::templatePastTheBound() {
    // The letter LibreOffice wrote, grown past the bound with a hole that costs no disk.
    const QString big = m_dir.filePath(QStringLiteral("big/letter.rtf"));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("big"))));
    QVERIFY(QFile::copy(m_rtf, big));
    // QFile::resize pads the copy with zero bytes up to one byte past scv::MaxTemplateBytes.
    QVERIFY(QFile::resize(big, scv::MaxTemplateBytes + 1));
    const QString form = makeForm(m_dir, QStringLiteral("big.tdf"), letterForm(big));
    // The same message is expected from --generate and, inside its output, from --batch.
    const QString message = QStringLiteral("Error!: Error creating generated letter: The template "
                                           "%1 is too large: the limit is 64 MiB (67,108,864 "
                                           "bytes): 6\n")
                                .arg(big);

    const QString output = m_dir.filePath(QStringLiteral("big/out.rtf"));
    const Run generate =
        runProgram(QStringLiteral("scvfill"),
                   {QStringLiteral("--generate"), form, QStringLiteral("--set"),
                    QStringLiteral("Name=Ann"), QStringLiteral("--output"), output});
    // A single letter fails with exit code 1, the exact message, and no output file.
    QCOMPARE(generate.exitCode, 1);
    QCOMPARE(generate.err, message);
    QVERIFY(!QFile::exists(output));

    // One row is enough, because the template is refused before any letter is made.
    m_dir.write(QStringLiteral("big.csv"), "Name,Order\nAnn,1\n");
    const QString outDir = m_dir.filePath(QStringLiteral("big/letters"));
    const Run batch = runProgram(QStringLiteral("scvfill"),
                                 {QStringLiteral("--batch"), form, QStringLiteral("--data"),
                                  m_dir.filePath(QStringLiteral("big.csv")),
                                  QStringLiteral("--output-dir"), outDir});
    // The batch fails with exit code 2 and writes nothing into outDir.
    QCOMPARE(batch.exitCode, 2);
    QVERIFY2(batch.err.contains(message), qPrintable(batch.err));
    QVERIFY(QDir(outDir).isEmpty());

    // The checker prints its error on standard output with its own prefix, and exits with 2.
    const Run check = runProgram(QStringLiteral("scvdesign"), {QStringLiteral("--check"), form});
    QCOMPARE(check.out, QStringLiteral("Error during check: The template %1 is too large: the "
                                       "limit is 64 MiB (67,108,864 bytes): 6\n")
                            .arg(big));
    QCOMPARE(check.exitCode, 2);

    // Nothing was written beside the template, which is left as it was.
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("big"))).entryList(QDir::Files),
             QStringList{QStringLiteral("letter.rtf")});
    // The template still has its grown size, so it was neither cut nor rewritten.
    QCOMPARE(QFileInfo(big).size(), scv::MaxTemplateBytes + 1);
    // Removing the grown file keeps it from staying in the test's folder.
    QVERIFY(QFile::remove(big));
}

QTEST_GUILESS_MAIN(TestCoreLongTemplates)
#include "tst_core_long_templates.moc"
