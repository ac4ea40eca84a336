// The template editor's heavy paths, each beside a small reference, the two in turns in the
// same run (ratios: the counters wall_x and cpu_x): scvdesign --check of a 32,767-character
// template with 1,000 sections against --help of the same program (processor time of the
// program itself); opening and saving a form of 500 variables and 500 steps against a form of
// one.
#include "BenchForm.h"
#include "Interleaved.h"
#include "ScriptedInteraction.h"
#include "designer/core/Designer.h"
#include "designer/core/DesignerView.h"

#include <QCoreApplication>
#include <QFile>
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

bench::Interleaved::Side program(const QStringList& arguments) {
    return
        [arguments] { return bench::RunChild(appDir + QStringLiteral("scvdesign"), arguments).ok; };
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
    bench::Interleaved(state, program({QStringLiteral("--check"), form}),
                       program({QStringLiteral("--help")}))
        .run();
}

// An editor with a form of `variables` in a folder of its own.
struct Editor {
    Scratch scratch;
    ScriptedInteraction& seam;
    NoDialogs view;
    Designer designer;
    QString form;
    int variables;
    Editor(ScriptedInteraction& interaction, int count)
        : seam(interaction), designer(view, scratch.path()), variables(count) {
        form = MakeBenchForm(appDir, scratch.dir.path(), count, QStringLiteral("letter.rtf"));
    }
    ~Editor() { designer.shutDown(); }
    bool open() {
        seam.chooseFileName(form);
        designer.OpenCode();
        return designer.FormOrderTab.lbxFormOrder.size() == variables;
    }
    bool save() {
        designer.SetChanged();
        return designer.SaveCode();
    }
};

void BM_OpenForm(benchmark::State& state) {
    ScriptedInteraction seam;
    Editor big(seam, 500), small(seam, 1);
    bench::Interleaved(
        state, [&] { return big.open(); }, [&] { return small.open(); })
        .run();
    if (!seam.boxes.isEmpty())
        state.SkipWithError("open reported a message");
}

void BM_SaveForm(benchmark::State& state) {
    ScriptedInteraction seam;
    Editor big(seam, 500), small(seam, 1);
    if (!big.open() || !small.open()) {
        state.SkipWithError("open failed");
        return;
    }
    bench::Interleaved(
        state, [&] { return big.save(); }, [&] { return small.save(); })
        .run();
    if (!seam.boxes.isEmpty())
        state.SkipWithError("save reported a message");
}

} // namespace

// Each against its reference: --help; the same with one variable.
BENCHMARK(BM_CheckTemplate)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenForm)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SaveForm)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
