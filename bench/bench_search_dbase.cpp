// The look-up search over a 100,000-record dBASE table, beside a bare shapelib pass that
// reads every field of every record, for scale.
#include "SearchFixtures.h"
#include "shared/store/RecordStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <shapefil.h>

namespace {

constexpr int RecordCount = 100000;
// Set in main before any benchmark runs. Each benchmark reads the fixture from this folder.
QString g_directory;

void SearchPrefixDbase(benchmark::State& state, const char* text) {
    scv::Database db;
    // Opened once, outside the timed loop, so only the searches are timed. The folder is passed
    // with a trailing slash and a "DBASE IV;" connect text.
    db.openExternal(g_directory + QLatin1Char('/'), QStringLiteral("DBASE IV;"));
    int found = 0;
    for (auto _ : state) {
        auto rs = db.searchPrefix(QStringLiteral("people"), QStringLiteral("LASTNAME"),
                                  QString::fromUtf8(text));
        found = SearchedRows(*rs);
        benchmark::DoNotOptimize(found);
    }
    // Holds the row count of the last iteration only.
    state.counters["rows"] = found;
}

void BareShapelibRead(benchmark::State& state) {
    for (auto _ : state)
        BareShapelibTableRead(g_directory + QStringLiteral("/people.dbf"));
}

} // namespace

BENCHMARK_CAPTURE(SearchPrefixDbase, smi, "smi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPrefixDbase, every_record, "")->Unit(benchmark::kMillisecond);
BENCHMARK(BareShapelibRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Lives until main returns, so the fixture outlasts every benchmark. The folder is removed
    // when it is destroyed.
    QTemporaryDir dir;
    g_directory = dir.path();
    // Built before Initialize, so every benchmark reads the same 100,000 records.
    MakeDbaseSearchFixture(g_directory, RecordCount);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
