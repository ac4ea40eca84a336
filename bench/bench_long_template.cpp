// A template as a word processor writes it for a letter with a picture: 5 MB of RTF, most of it
// a PNG as hexadecimal, with a style sheet and the letter's sections after it.
//  - The merge of it into a letter, as "&Generate" and --generate make it (read, merge, write
//    the letter safely to disk), against copying the file: once written the same safe way, once
//    with QFile::copy (goal: within 2x).
//  - scvdesign --check of it against scvdesign --help (goal: within 2x).
// The ratios are printed after the table.
#include "BenchForm.h"
#include "RatioReporter.h"
#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"
#include "shared/core/AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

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

// Through the fill-in program's own core, values looked up in its run-state database.
void BM_MergeLetter(benchmark::State& state) {
    NullFillView view;
    FillController core(view, scratch + QLatin1Char('/'));
    core.State.TDFFilename = formPath;
    core.LoadTDF();
    const QString letter = scratch + QStringLiteral("/merged.rtf");
    for (auto _ : state)
        core.Fn.MergeAndWrite(letter);
    QFile merged(letter);
    merged.open(QIODevice::ReadOnly);
    const QByteArray bytes = merged.readAll();
    if (!bytes.contains("Line 49: value of V49\\par ") || bytes.contains("/name/") ||
        bytes.size() < QFile(templatePath).size() * 9 / 10)
        state.SkipWithError("the letter was not merged");
    state.counters["template_bytes"] = double(QFile(templatePath).size());
    core.CloseDatabases();
}

// The same bytes and the same safe write as a letter, nothing merged.
void BM_CopySafely(benchmark::State& state) {
    const QString copy = scratch + QStringLiteral("/copied-safely.rtf");
    for (auto _ : state) {
        QFile file(templatePath);
        file.open(QIODevice::ReadOnly);
        WriteFileAtomically(copy, file.readAll());
    }
}

void BM_QFileCopy(benchmark::State& state) {
    const QString copy = scratch + QStringLiteral("/copied.rtf");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
        if (!QFile::copy(templatePath, copy))
            state.SkipWithError("copy failed");
    }
}

void runDesigner(benchmark::State& state, const QStringList& arguments) {
    for (auto _ : state) {
        QProcess process;
        process.start(appDir + QStringLiteral("scvdesign"), arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardOutput().constData());
            break;
        }
    }
}

void BM_CheckTemplate(benchmark::State& state) {
    runDesigner(state, {QStringLiteral("--check"), formPath});
}

void BM_HelpReference(benchmark::State& state) {
    runDesigner(state, {QStringLiteral("--help")});
}

} // namespace

BENCHMARK(BM_MergeLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySafely)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QFileCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpReference)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    QTemporaryDir dir;
    scratch = dir.path();
    prepare();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto print = [&reporter](const char* label, const char* ours, const char* reference) {
        if (const auto ratio = reporter.ratio(ours, reference))
            std::printf("%s: %.2fx (goal: within 2x)\n", label, *ratio);
    };
    print("merge of a 5 MB template with a picture / the same bytes written as safely",
          "BM_MergeLetter", "BM_CopySafely");
    print("merge of a 5 MB template with a picture / QFile::copy of it", "BM_MergeLetter",
          "BM_QFileCopy");
    print("scvdesign --check of it / scvdesign --help", "BM_CheckTemplate", "BM_HelpReference");
    benchmark::Shutdown();
    return 0;
}
