// The look-up search over a 1,000,000-row SQLite table against a bare sqlite3 query of the
// same GLOB pattern (prepare, bind, step every row reading its columns), side by side; the
// ratio of their times is printed at the end. Also the first look-up of a fresh process, every
// row, against the bare query in a fresh process, the two in turns: the time each takes (as the
// process itself measures it, wall and CPU) and the process's peak memory (counters wall_x,
// cpu_x and mem_x). And
// the whole look-up of 100,000 matches, one of them not ASCII, with its list sorted as shown,
// against the bare query (counters wall_x and cpu_x).
#include "Interleaved.h"
#include "RatioReporter.h"
#include "SearchFixtures.h"
#include "shared/store/RecordStore.h"
#include "shared/text/ListOrder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int RowCount = 1000000;
QString g_path;
QString g_umlautPath; // the same rows and one Smith more whose name is not ASCII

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

// In a child process: one look-up of every row, ours or the bare query; prints its time in
// nanoseconds, its peak memory in KiB and its CPU time in nanoseconds.
int firstLookup(const QString& which, const QString& path) {
    QElapsedTimer timer;
    timer.start();
    int rows = 0;
    if (which == QLatin1String("ours")) {
        scv::Database db;
        db.openExternal(path, QStringLiteral(";"));
        auto rs = db.searchPrefix(QStringLiteral("People"), QStringLiteral("Last Name"), QString());
        rows = SearchedRows(*rs);
    } else {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        rows = BareSqliteSearch(db, QString());
        sqlite3_close(db);
    }
    const qint64 nanoseconds = timer.nsecsElapsed();
    // CPU time too: on a loaded machine the wall time mostly measures the other programs.
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const long long cpuNanoseconds =
        static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec;
    // The peak of this program's own memory: the system's count for a child started by
    // posix_spawn also holds what its parent had in use when it started.
    QFile status(QStringLiteral("/proc/self/status"));
    long long peakKiB = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peakKiB = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    std::printf("%lld %lld %lld\n", static_cast<long long>(nanoseconds), peakKiB, cpuNanoseconds);
    return rows == RowCount ? 0 : 1;
}

QString g_program;

void FirstLookupFreshProcess(benchmark::State& state) {
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("time"));
    std::vector<double> times[2];
    std::vector<double> peaks[2];
    std::vector<double> cpus[2];
    const auto run = [&](int side) {
        const bench::ChildRun child =
            bench::RunChild(g_program,
                            {QStringLiteral("--first-lookup"),
                             side == 0 ? QStringLiteral("ours") : QStringLiteral("bare"), g_path},
                            output);
        QFile file(output);
        if (!child.ok || !file.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> measured = file.readAll().trimmed().split(' ');
        if (measured.size() != 3)
            return false;
        times[side].push_back(measured[0].toDouble() / 1e6);
        peaks[side].push_back(measured[1].toDouble() / 1024);
        cpus[side].push_back(measured[2].toDouble() / 1e6);
        return true;
    };
    bool oursFirst = true;
    for (auto _ : state) {
        if (!(oursFirst ? run(0) && run(1) : run(1) && run(0))) {
            state.SkipWithError("a run failed");
            return;
        }
        oursFirst = !oursFirst;
    }
    const double ours = bench::median(times[0]), bare = bench::median(times[1]);
    const double oursPeak = bench::median(peaks[0]), barePeak = bench::median(peaks[1]);
    state.counters["ours_ms"] = ours;
    state.counters["bare_ms"] = bare;
    state.counters["ours_peak_MiB"] = oursPeak;
    state.counters["bare_peak_MiB"] = barePeak;
    const double oursCpu = bench::median(cpus[0]), bareCpu = bench::median(cpus[1]);
    state.counters["ours_cpu_ms"] = oursCpu;
    state.counters["bare_cpu_ms"] = bareCpu;
    state.counters["wall_x"] = bare > 0 ? ours / bare : 0;
    state.counters["cpu_x"] = bareCpu > 0 ? oursCpu / bareCpu : 0;
    state.counters["mem_x"] = barePeak > 0 ? oursPeak / barePeak : 0;
}

// The whole look-up of a memo step without its window: the search, every match read as the
// choice list reads it (its searched field as text), and the list put in the order it is
// shown in; beside the bare query of the same pattern, the two in turns. "smi" finds 100,000
// rows, one of them not ASCII, which the sort must meet.
void WholeLookupOneUmlaut(benchmark::State& state) {
    scv::Database db;
    db.openExternal(g_umlautPath, QStringLiteral(";"));
    sqlite3* bare = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_umlautPath).constData(), &bare, SQLITE_OPEN_READONLY,
                    nullptr);
    const QString text = QStringLiteral("smi");
    bench::Interleaved(
        state,
        [&] {
            auto rs = db.searchPrefix(QStringLiteral("People"), QStringLiteral("Last Name"), text);
            QStringList names;
            names.reserve(rs->recordCount());
            for (rs->moveFirst(); !rs->eof(); rs->moveNext())
                names.append(rs->text(QStringLiteral("Last Name")));
            const std::vector<qsizetype> order = scv::ListBoxOrder(names);
            return order.size() == 100001;
        },
        [&] { return BareSqliteSearch(bare, text) == 100001; })
        .run();
    sqlite3_close(bare);
}

} // namespace

BENCHMARK(WholeLookupOneUmlaut)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(FirstLookupFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(SearchPrefix, smi, "smi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSqlite, smi, "smi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPrefix, every_row, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSqlite, every_row, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPrefix, none, "zzz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSqlite, none, "zzz")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--first-lookup")
        return firstLookup(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    g_program = QFile::decodeName(argv[0]);
    if (!g_program.contains(QLatin1Char('/')))
        g_program = QStringLiteral("/proc/self/exe");
    g_program = QFileInfo(g_program).canonicalFilePath();
    QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("lookup.db"));
    MakeSqliteSearchFixture(g_path, RowCount);
    g_umlautPath = dir.filePath(QStringLiteral("umlaut.db"));
    QFile::copy(g_path, g_umlautPath);
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(g_umlautPath).constData(), &db);
        sqlite3_exec(db, "INSERT INTO People VALUES ('Smith \xc3\x84rger', 'City 1', 40)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    }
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
