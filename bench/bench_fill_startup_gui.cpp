// The fill-in window's start-up: the main window built, placed and shown, a form of 500
// variables and 500 steps loaded up to its first step on show, beside the same for a form of
// one variable and one step. Runs on the offscreen platform.
#include "BenchForm.h"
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

void BM_WindowStartUp(benchmark::State& state) {
    QTemporaryDir dir;
    const QString programDir = dir.path() + QLatin1Char('/');
    for (const char* name : {"OnExec.mdb", "settings.txt"})
        QFile::copy(appDir + QLatin1String(name), programDir + QLatin1String(name));
    QFile::setPermissions(programDir + "OnExec.mdb",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString form =
        MakeBenchForm(appDir, programDir, int(state.range(0)), QStringLiteral("new.rtf"));
    ScriptedInteraction ui;
    for (auto _ : state) {
        MainForm window(programDir);
        if (!window.start({form}) ||
            window.findChild<QComboBox*>(QStringLiteral("cbxJumplist"))->currentIndex() != 0)
            state.SkipWithError("the first step is not on show");
        QApplication::processEvents();
        // Leave without the close: the next round loads afresh.
        window.controller().CloseDatabases();
    }
    if (!ui.boxes.isEmpty() || !ui.unexpected.isEmpty())
        state.SkipWithError("a message was shown");
}

} // namespace

BENCHMARK(BM_WindowStartUp)->Arg(500)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
