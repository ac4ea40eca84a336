// The look-up search over a 1,000,000-row SQLite table against a bare sqlite3 query of the
// same GLOB pattern (prepare, bind, step every row reading its columns), side by side; the
// ratio of their times is printed at the end.
#include "shared/store/PrefixPattern.h"
#include "shared/store/RecordStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int RowCount = 1000000;
QString g_path;

// One row in ten is a Smith, so "smi" finds 100,000 rows; the others spread over the alphabet.
void makeFixture(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE People ([Last Name] TEXT NOT NULL DEFAULT '', City TEXT NOT NULL "
                 "DEFAULT '', Age INTEGER); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO People VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    char name[64];
    char city[64];
    for (int i = 0; i < RowCount; ++i) {
        if (i % 10 == 0)
            std::snprintf(name, sizeof name, "Smith %07d", i);
        else
            std::snprintf(name, sizeof name, "%c%c name %07d", 'A' + (i * 7) % 26,
                          'a' + (i * 13) % 26, i);
        std::snprintf(city, sizeof city, "City %d", i % 977);
        sqlite3_bind_text(insert, 1, name, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, city, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, i % 90);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void SearchPrefix(benchmark::State& state, const char* text) {
    scv::Database db;
    db.openExternal(g_path, QStringLiteral(";"));
    int found = 0;
    for (auto _ : state) {
        auto rs = db.searchPrefix(QStringLiteral("People"), QStringLiteral("Last Name"),
                                  QString::fromUtf8(text));
        if (!rs->eof()) {
            rs->moveLast();
            rs->moveFirst();
        }
        found = rs->recordCount();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = found;
}

void BareSqlite(benchmark::State& state, const char* text) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray pattern = scv::PrefixPattern(QString::fromUtf8(text)).glob().toUtf8();
    int found = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM \"People\" WHERE \"Last Name\" GLOB ?1", -1,
                           &statement, nullptr);
        sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        found = 0;
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++found;
            const int columns = sqlite3_column_count(statement);
            for (int i = 0; i < columns; ++i) {
                const unsigned char* value = sqlite3_column_text(statement, i);
                bytes += size_t(sqlite3_column_bytes(statement, i));
                benchmark::DoNotOptimize(value);
            }
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = found;
    sqlite3_close(db);
}

// One bare query of every row, timed in milliseconds.
qint64 timeBareOnce(const QString& text) {
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray pattern = scv::PrefixPattern(text).glob().toUtf8();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"People\" WHERE \"Last Name\" GLOB ?1", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            bytes += size_t(sqlite3_column_bytes(statement, i));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
    return timer.elapsed();
}

// Keeps each run's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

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
    makeFixture(g_path);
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
        const auto ours = reporter.times.find(std::string("SearchPrefix/") + name);
        const auto bare = reporter.times.find(std::string("BareSqlite/") + name);
        if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
            std::printf("ratio %-10s searchPrefix / bare sqlite3 = %.2f\n", name,
                        ours->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
