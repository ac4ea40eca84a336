// The fill-in program's heavy paths, each beside a small reference, the two in turns in the same
// run: --generate of a long template, and of the sample letter, against --help of the same
// program (processor time of the program itself); saving and reopening the answers of 500
// variables against those of one; loading a form of 500 variables and steps up to its first
// step against a form of one. The ratios are the counters wall_x and cpu_x.
#include "BenchForm.h"
#include "Interleaved.h"
#include "fill/core/FillController.h"
#include "fill/core/NullFillView.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace scv;
using namespace scv::fill;

namespace {

QString appDir;

struct Scratch {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QLatin1Char('/'); }
    Scratch() { QFile::copy(appDir + QStringLiteral("OnExec.mdb"), path() + "OnExec.mdb"); }
};

bench::Interleaved::Side program(const QStringList& arguments) {
    return
        [arguments] { return bench::RunChild(appDir + QStringLiteral("scvfill"), arguments).ok; };
}

// A new letter each time, as a user's run makes it: writing over the same file is slower.
bench::Interleaved::Side generate(const QString& form, const QString& outputs) {
    auto count = std::make_shared<int>(0);
    return [form, outputs, count] {
        return bench::RunChild(appDir + QStringLiteral("scvfill"),
                               {QStringLiteral("--generate"), form, QStringLiteral("--output"),
                                outputs + QStringLiteral("/out%1.rtf").arg((*count)++)})
            .ok;
    };
}

const QStringList Help{QStringLiteral("--help")};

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
    bench::Interleaved(state, generate(form, scratch.dir.path()), program(Help)).run();
}

void BM_GenerateSample(benchmark::State& state) {
    Scratch scratch;
    bench::Interleaved(state, generate(appDir + QStringLiteral("sample.tdf"), scratch.dir.path()),
                       program(Help))
        .run();
}

// A form of `variables` loaded in a program directory of its own.
struct LoadedForm {
    Scratch scratch;
    NullFillView view;
    FillController core;
    explicit LoadedForm(int variables) : core(view, scratch.path()) {
        core.State.TDFFilename =
            MakeBenchForm(appDir, scratch.dir.path(), variables, QStringLiteral("letter.rtf"));
    }
};

void BM_SaveAndReopenAnswers(benchmark::State& state) {
    LoadedForm big(500), small(1);
    const auto side = [](LoadedForm& form) {
        form.core.LoadTDF();
        const QString answers = form.scratch.path() + QStringLiteral("a.ans");
        return [&form, answers] {
            form.core.Answers.ANSSave(answers);
            form.core.Answers.LoadAnswerFile(answers);
            return true;
        };
    };
    bench::Interleaved(state, side(big), side(small)).run();
    big.core.CloseDatabases();
    small.core.CloseDatabases();
}

void BM_LoadForm(benchmark::State& state) {
    LoadedForm big(500), small(1);
    // Each load is closed within its measure, so that the next one loads afresh; both sides
    // pay for a close.
    const auto side = [](LoadedForm& form) {
        return [&form] {
            form.core.LoadTDF();
            form.core.CloseDatabases();
            return true;
        };
    };
    bench::Interleaved(state, side(big), side(small)).run();
}

} // namespace

// Each against its reference: --help; the same with one variable.
BENCHMARK(BM_GenerateLetter)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_GenerateSample)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SaveAndReopenAnswers)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_LoadForm)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
