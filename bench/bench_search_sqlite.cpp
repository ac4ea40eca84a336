// The look-up search over a 1,000,000-row SQLite table against a bare sqlite3 query of the
// same GLOB pattern (prepare, bind, step every row reading its columns), side by side; the
// ratio of their times is printed at the end.
#include "RatioReporter.h"
#include "SearchFixtures.h"
#include "shared/store/RecordStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int RowCount = 1000000;
QString g_path;

void SearchPrefix(benchmark::State& state, const char* text) {
    scv::Database db;
    db.openExternal(g_path, QStringLiteral(";"));
    int found = 0;
    for (auto _ : state) {
        auto rs = db.searchPrefix(QStringLiteral("People"), QStringLiteral("Last Name"),
                                  QString::fromUtf8(text));
        found = SearchedRows(*rs);
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = found;
}

void BareSqlite(benchmark::State& state, const char* text) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    int found = 0;
    for (auto _ : state)
        found = BareSqliteSearch(db, QString::fromUtf8(text));
    state.counters["rows"] = found;
    sqlite3_close(db);
}

// One bare query of every row, timed in milliseconds.
qint64 timeBareOnce(const QString& text) {
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    BareSqliteSearch(db, text);
    sqlite3_close(db);
    return timer.elapsed();
}

} // namespace

BENCHMARK_CAPTURE(SearchPrefix, smi, "smi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSqlite, smi, "smi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPrefix, every_row, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSqlite, every_row, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPrefix, none, "zzz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSqlite, none, "zzz")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("lookup.db"));
    MakeSqliteSearchFixture(g_path, RowCount);
    // The first search of a process, as a user's single click meets it: no memory of an
    // earlier result to reuse (the file is read once before, so both find it cached).
    {
        const qint64 bare0 = timeBareOnce(QString());
        QElapsedTimer timer;
        timer.start();
        scv::Database db;
        db.openExternal(g_path, QStringLiteral(";"));
        const int rows =
            db.searchPrefix(QStringLiteral("People"), QStringLiteral("Last Name"), QString())
                ->recordCount();
        const qint64 ours = timer.elapsed();
        const qint64 bare = timeBareOnce(QString());
        std::printf("first search in the process, every row (%d rows): searchPrefix %lld ms, "
                    "bare sqlite3 %lld ms (cold file %lld ms)\n",
                    rows, ours, bare, bare0);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"smi", "every_row", "none"}) {
        if (const auto ratio = reporter.ratio(std::string("SearchPrefix/") + name,
                                              std::string("BareSqlite/") + name))
            std::printf("ratio %-10s searchPrefix / bare sqlite3 = %.2f\n", name, *ratio);
    }
    benchmark::Shutdown();
    return 0;
}
