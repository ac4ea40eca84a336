// The fill-in window's start-up: the main window built, placed and shown, a form of 500
// variables and 500 steps loaded up to its first step on show, beside the same for a form of
// one variable and one step. Runs on the offscreen platform.
#include "FillController.h"
#include "MainForm.h"
#include "RecordStore.h"
#include "ScriptedInteraction.h"
#include "TemplateDefinition.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace scv;
using namespace scv::fill;

namespace {

QString appDir;

QString makeForm(const QString& dir, int variables) {
    const QString path = dir + QStringLiteral("form%1.tdf").arg(variables);
    QFile::copy(appDir + QStringLiteral("new.mdb"), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Database db;
    db.open(path);
    auto declarations = db.openTable(tdf::DeclarationsTable);
    auto steps = db.openTable(tdf::FormOrderTable);
    for (int k = 0; k < variables; ++k) {
        const QString name = QStringLiteral("V%1").arg(k);
        declarations->addNew();
        declarations->setField(tdf::VariableField, name);
        declarations->setField(tdf::KindOfVariableField, tdf::KindMemoInsert);
        declarations->setField(tdf::DefaultValueField, QStringLiteral("value of %1").arg(name));
        declarations->update();
        steps->addNew();
        steps->setField(tdf::IdField, k);
        steps->setField(tdf::VariableField, name);
        steps->setField(tdf::MessageField, QStringLiteral("Enter %1").arg(name));
        steps->update();
    }
    db.close();
    return path;
}

void BM_WindowStartUp(benchmark::State& state) {
    QTemporaryDir dir;
    const QString programDir = dir.path() + QLatin1Char('/');
    for (const char* name : {"OnExec.mdb", "settings.txt"})
        QFile::copy(appDir + QLatin1String(name), programDir + QLatin1String(name));
    QFile::setPermissions(programDir + "OnExec.mdb",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString form = makeForm(programDir, int(state.range(0)));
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
