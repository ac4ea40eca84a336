// The fill-in window's start-up: the main window built, placed and shown, a form of 500
// variables and 500 steps loaded up to its first step on show, beside the same for a form of
// one variable and one step, the two in turns (ratios: the counters wall_x and cpu_x). Runs on
// the offscreen platform.
#include "BenchForm.h"
#include "Interleaved.h"
#include "ScriptedInteraction.h"
#include "fill/core/FillController.h"
#include "fill/gui/MainForm.h"
#include "shared/store/RecordStore.h"
#include "shared/tdf/TemplateDefinition.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace scv;
using namespace scv::fill;

namespace {

QString appDir;

// A program directory holding a form of `variables`.
struct Program {
    QTemporaryDir dir;
    QString programDir;
    QString form;
    explicit Program(int variables) : programDir(dir.path() + QLatin1Char('/')) {
        for (const char* name : {"OnExec.mdb", "settings.txt"})
            QFile::copy(appDir + QLatin1String(name), programDir + QLatin1String(name));
        QFile::setPermissions(programDir + "OnExec.mdb",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        form = MakeBenchForm(appDir, programDir, variables, QStringLiteral("new.rtf"));
    }
    bool startWindow() const {
        MainForm window(programDir);
        if (!window.start({form}) ||
            window.findChild<QComboBox*>(QStringLiteral("cbxJumplist"))->currentIndex() != 0)
            return false;
        QApplication::processEvents();
        // Leave without the close: the next round loads afresh.
        window.controller().CloseDatabases();
        return true;
    }
};

void BM_WindowStartUp(benchmark::State& state) {
    const Program big(500), small(1);
    ScriptedInteraction ui;
    bench::Interleaved(
        state, [&] { return big.startWindow(); }, [&] { return small.startWindow(); })
        .run();
    if (!ui.boxes.isEmpty() || !ui.unexpected.isEmpty())
        state.SkipWithError("a message was shown");
}

} // namespace

BENCHMARK(BM_WindowStartUp)->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
