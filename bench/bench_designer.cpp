// The template editor's heavy paths, each beside a small reference in the same run:
// scvdesign --check of a 32,767-character template with 1,000 sections against --help of the
// same program; opening and saving a form of 500 variables and 500 steps against a form of one.
#include "BenchForm.h"
#include "ScriptedInteraction.h"
#include "designer/core/Designer.h"
#include "designer/core/DesignerView.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace scv;
using namespace scv::designer;

namespace {

QString appDir;

// Opening and saving show no dialog of the editor's own.
class NoDialogs : public DesignerView {
public:
    void showVariableForm(VariableForm&) override {}
    void showDfChoicesForm(DfChoicesForm&) override {}
    void showGenList(GenList&) override {}
    void showDBUpdatesForm(DBUpdatesForm&) override {}
    void showEditFmForm(EditFmForm&) override {}
    void showAsDForm(AsDForm&) override {}
};

struct Scratch {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QLatin1Char('/'); }
    Scratch() {
        for (const char* name : {"new.mdb", "new.rtf"})
            QFile::copy(appDir + QLatin1String(name), path() + QLatin1String(name));
    }
};

void runProgram(benchmark::State& state, const QStringList& arguments) {
    for (auto _ : state) {
        QProcess process;
        process.start(appDir + QStringLiteral("scvdesign"), arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0)
            state.SkipWithError("scvdesign failed");
    }
}

// 1,000 sections, each naming one of the form's variables, padded to 32,767 characters.
QByteArray longTemplate() {
    QByteArray text;
    for (int k = 0; k < 1000; ++k)
        text += "[Dear <V" + QByteArray::number(k % 500) + ">,\\par ] ";
    text += QByteArray(32767 - text.size(), 'x');
    return text;
}

void BM_CheckTemplate(benchmark::State& state) {
    Scratch scratch;
    QFile file(scratch.path() + "letter.rtf");
    file.open(QIODevice::WriteOnly);
    file.write(longTemplate());
    file.close();
    const QString form =
        MakeBenchForm(appDir, scratch.dir.path(), 500, scratch.path() + "letter.rtf");
    runProgram(state, {"--check", form});
}

void BM_HelpReference(benchmark::State& state) {
    runProgram(state, {"--help"});
}

void BM_OpenForm(benchmark::State& state) {
    Scratch scratch;
    const QString form =
        MakeBenchForm(appDir, scratch.dir.path(), int(state.range(0)), "letter.rtf");
    ScriptedInteraction seam;
    NoDialogs view;
    Designer designer(view, scratch.path());
    for (auto _ : state) {
        seam.chooseFileName(form);
        designer.OpenCode();
    }
    if (!seam.boxes.isEmpty() || designer.FormOrderTab.lbxFormOrder.size() != state.range(0))
        state.SkipWithError("open failed");
    designer.shutDown();
}

void BM_SaveForm(benchmark::State& state) {
    Scratch scratch;
    const QString form =
        MakeBenchForm(appDir, scratch.dir.path(), int(state.range(0)), "letter.rtf");
    ScriptedInteraction seam;
    NoDialogs view;
    Designer designer(view, scratch.path());
    seam.chooseFileName(form);
    designer.OpenCode();
    for (auto _ : state) {
        designer.SetChanged();
        if (!designer.SaveCode())
            state.SkipWithError("save failed");
    }
    if (!seam.boxes.isEmpty())
        state.SkipWithError("save reported a message");
    designer.shutDown();
}

} // namespace

BENCHMARK(BM_CheckTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveForm)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
