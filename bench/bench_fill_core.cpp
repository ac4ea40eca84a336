// The fill-in program's heavy paths, each beside a small reference in the same run:
// --generate of a long template against --help of the same program; saving and reopening the
// answers of 500 variables against those of one; loading a form of 500 variables and steps up
// to its first step against a form of one.
#include "BenchForm.h"
#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace scv;
using namespace scv::fill;

namespace {

QString appDir;

struct Scratch {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QLatin1Char('/'); }
    Scratch() { QFile::copy(appDir + QStringLiteral("OnExec.mdb"), path() + "OnExec.mdb"); }
};

void runProgram(benchmark::State& state, const QStringList& arguments) {
    for (auto _ : state) {
        QProcess process;
        process.start(appDir + QStringLiteral("scvfill"), arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0)
            state.SkipWithError("scvfill failed");
    }
}

void BM_GenerateLetter(benchmark::State& state) {
    Scratch scratch;
    // 300 sections of 100 characters: 30,000 characters of template.
    QByteArray text;
    for (int k = 0; k < 300; ++k) {
        QByteArray section = "[Section " + QByteArray::number(k) + " holds <V" +
                             QByteArray::number(k) + "> and some text \\par ]";
        text += section + QByteArray(100 - section.size(), 'x');
    }
    QFile file(scratch.path() + "letter.rtf");
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    const QString form =
        MakeBenchForm(appDir, scratch.dir.path(), 300, scratch.path() + "letter.rtf");
    runProgram(state, {"--generate", form, "--output", scratch.path() + "out.rtf"});
}

void BM_HelpReference(benchmark::State& state) {
    runProgram(state, {"--help"});
}

void BM_SaveAndReopenAnswers(benchmark::State& state) {
    Scratch scratch;
    NullFillView view;
    FillController core(view, scratch.path());
    core.State.TDFFilename =
        MakeBenchForm(appDir, scratch.dir.path(), int(state.range(0)), "letter.rtf");
    core.LoadTDF();
    const QString answers = scratch.path() + "a.ans";
    for (auto _ : state) {
        core.Fn.ANSSave(answers);
        core.LoadAnswerFile(answers);
    }
    core.CloseDatabases();
}

void BM_LoadForm(benchmark::State& state) {
    Scratch scratch;
    NullFillView view;
    FillController core(view, scratch.path());
    core.State.TDFFilename =
        MakeBenchForm(appDir, scratch.dir.path(), int(state.range(0)), "letter.rtf");
    for (auto _ : state) {
        core.LoadTDF();
        state.PauseTiming();
        core.CloseDatabases();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_GenerateLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndReopenAnswers)->Arg(500)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadForm)->Arg(500)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
