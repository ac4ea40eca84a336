// A template as a word processor writes it for a letter with a picture: 5 MB of RTF, most of it
// a PNG as hexadecimal, with a style sheet and the letter's sections after it.
//  - The merge of it into a letter, as "&Generate" and --generate make it (read, merge, write
//    the letter safely to disk), against copying the file: once written the same safe way, once
//    with QFile::copy (goal: within 2x).
//  - scvdesign --check of it against scvdesign --help (goal: within 2x).
// Each pair in turns within one benchmark; the ratios are the counters wall_x and cpu_x (the
// processor time of scvdesign counted from its own usage).
#include "BenchForm.h"
#include "Interleaved.h"
#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"
#include "shared/core/AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace scv;
using namespace scv::fill;

namespace {

QString appDir;
QString scratch; // the template, the form and the letters
QString templatePath;
QString formPath;

constexpr int Variables = 50;

// A PNG that does not compress: noise from a fixed seed, about 2.5 MB.
QByteArray noisePng() {
    QImage image(1000, 830, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Lines of 128 hexadecimal digits ending in CR LF, as word processors write pictures.
QByteArray hexLines(const QByteArray& bytes) {
    const QByteArray hex = bytes.toHex();
    QByteArray lines;
    lines.reserve(hex.size() + hex.size() / 64);
    for (qsizetype at = 0; at < hex.size(); at += 128)
        lines += hex.mid(at, 128) + "\r\n";
    return lines;
}

QByteArray longTemplate() {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n"
                     "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
                     "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n"
                     "{\\colortbl;\\red0\\green0\\blue0;\\red31\\green56\\blue100;}\r\n"
                     "{\\stylesheet{\\s0\\snext0\\f0\\fs22 Normal;}"
                     "{\\s1\\sbasedon0\\snext0\\b\\f1\\fs36\\cf2 Letterhead;}}\r\n"
                     "\\pard\\plain\\s1\\qc{\\*\\shppict{\\pict\\pngblip\\picw1000\\pich830"
                     "\\picwgoal5669\\pichgoal4705\r\n";
    rtf += hexLines(noisePng());
    rtf += "}}\\par\r\n\\pard\\plain\\s0 Scrivana Stationers, /current date/\\par\r\n";
    for (int k = 0; k < Variables; ++k)
        rtf += "[Line " + QByteArray::number(k) + ": <V" + QByteArray::number(k) + ">\\par ]\r\n";
    rtf += "Kind regards,\\par /name/\\par\r\n}\r\n";
    return rtf;
}

void prepare() {
    templatePath = scratch + QStringLiteral("/letter.rtf");
    QFile file(templatePath);
    file.open(QIODevice::WriteOnly);
    file.write(longTemplate());
    file.close();
    QFile::copy(appDir + QStringLiteral("OnExec.mdb"), scratch + QStringLiteral("/OnExec.mdb"));
    formPath = MakeBenchForm(appDir, scratch, Variables, templatePath);
}

// Whether the letter holds the merged text and the picture.
bool merged(const QString& letter) {
    QFile file(letter);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bytes.contains("Line 49: value of V49\\par ") && !bytes.contains("/name/") &&
           bytes.size() >= QFile(templatePath).size() * 9 / 10;
}

// The merge through the fill-in program's own core, values looked up in its run-state
// database, in turns with reference.
void mergeAgainst(benchmark::State& state, const bench::Interleaved::Side& reference) {
    NullFillView view;
    FillController core(view, scratch + QLatin1Char('/'));
    core.State.TDFFilename = formPath;
    core.LoadTDF();
    const QString letter = scratch + QStringLiteral("/merged.rtf");
    bench::Interleaved(
        state,
        [&core, &letter] {
            core.Fn.MergeAndWrite(letter);
            return true;
        },
        reference)
        .run();
    if (!merged(letter))
        state.SkipWithError("the letter was not merged");
    state.counters["template_bytes"] = double(QFile(templatePath).size());
    core.CloseDatabases();
}

// Against the same bytes and the same safe write as a letter, nothing merged.
void BM_MergeLetterVsCopySafely(benchmark::State& state) {
    const QString copy = scratch + QStringLiteral("/copied-safely.rtf");
    mergeAgainst(state, [copy] {
        QFile file(templatePath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        WriteFileAtomically(copy, file.readAll());
        return true;
    });
}

// QFile::copy writes no file that exists: a new one each time, numbered across the runs the
// benchmark library makes of this function.
void BM_MergeLetterVsQFileCopy(benchmark::State& state) {
    static int copies = 0;
    mergeAgainst(state, [] {
        return QFile::copy(templatePath, scratch + QStringLiteral("/copied%1.rtf").arg(copies++));
    });
}

bench::Interleaved::Side designer(const QStringList& arguments) {
    return
        [arguments] { return bench::RunChild(appDir + QStringLiteral("scvdesign"), arguments).ok; };
}

void BM_CheckTemplate(benchmark::State& state) {
    bench::Interleaved(state, designer({QStringLiteral("--check"), formPath}),
                       designer({QStringLiteral("--help")}))
        .run();
}

} // namespace

BENCHMARK(BM_MergeLetterVsCopySafely)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeLetterVsQFileCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTemplate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    QTemporaryDir dir;
    scratch = dir.path();
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
