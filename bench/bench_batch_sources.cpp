// Bulk letters from a PostgreSQL query against the same letters from a CSV file: 100,000 rows
// of the sample form, each a run of the real scvfill --batch (goal: the query within 1.3x of
// the file). The rounds of the two alternate, so that a machine busy for a while slows both
// alike; each round writes into a new folder, all removed at the end (removing 100,000 files
// takes minutes). Beside the wall clock, the processor time of the program (the server's own
// work not included).
// Run beside a throw-away server: tests/support/with-postgres build-rel/bench/bench_batch_sources
#include "PostgresServer.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

// SCV_BENCH_ROWS and SCV_BENCH_ROUNDS change these, for a machine where a round is long.
int Rows = 100000;
int Rounds = 3;

QString appDir;
QString scratch;
QString connection;

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same values in both sources, as bench_batch's rows.
const char* const Columns =
    "Title, LastName, Address, Subject, Product, Quantity, Amount, Discount, PostScript";

QString makeCsv() {
    const QString path = scratch + QStringLiteral("/rows.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("Title,LastName,Address,Subject,Product,Quantity,Amount,Discount,PostScript\n");
    for (int k = 0; k < Rows; ++k)
        file.write(QStringLiteral("Dr.,Name%1,\"%1 High Street\nBristol\",Your enquiry %1,A4 "
                                  "copier paper,%1,\"EUR 1,%1.00\",5%,\n")
                       .arg(k)
                       .toUtf8());
    return path;
}

bool makeTable(PostgresServer& server) {
    return server.exec(
        QStringLiteral(
            "CREATE TABLE letters AS SELECT k, 'Dr.' AS Title, 'Name' || k AS LastName, "
            "k || E' High Street\\nBristol' AS Address, 'Your enquiry ' || k AS Subject, "
            "'A4 copier paper' AS Product, k::text AS Quantity, 'EUR 1,' || k || '.00' AS Amount, "
            "'5%' AS Discount, '' AS PostScript FROM generate_series(0, %1) AS k; "
            "ANALYZE letters")
            .arg(Rows - 1));
}

void runBatch(benchmark::State& state, const QStringList& source) {
    static int round = 0;
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        const QString out = scratch + QStringLiteral("/out%1").arg(++round);
        QProcess process;
        process.start(appDir + QStringLiteral("scvfill"),
                      QStringList{"--batch", appDir + "sample.tdf", "--output-dir", out} + source);
        process.waitForFinished(-1);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            break;
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter((childCpuSeconds() - cpuBefore) * 1000,
                                                  benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/");
    QTemporaryDir dir;
    scratch = dir.path();
    if (const int rows = qEnvironmentVariableIntValue("SCV_BENCH_ROWS"); rows > 0)
        Rows = rows;
    if (const int rounds = qEnvironmentVariableIntValue("SCV_BENCH_ROUNDS"); rounds > 0)
        Rounds = rounds;
    PostgresServer server(QStringLiteral("bench"));
    if (!server.isValid() || !makeTable(server)) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(server.error()));
        return 1;
    }
    connection = server.connectionString();
    const QString csv = makeCsv();
    const QString query = QStringLiteral("SELECT %1 FROM letters ORDER BY k").arg(Columns);
    for (int r = 1; r <= Rounds; ++r) {
        benchmark::RegisterBenchmark(("Csv/round" + std::to_string(r)).c_str(),
                                     [csv](benchmark::State& state) {
                                         runBatch(state, {"--data", csv});
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Postgres/round" + std::to_string(r)).c_str(),
                                     [query](benchmark::State& state) {
                                         runBatch(state, {"--db", connection, "--query", query});
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double csvTotal = 0;
    double queryTotal = 0;
    for (int r = 1; r <= Rounds; ++r) {
        const std::string suffix = "/round" + std::to_string(r) + "/iterations:1/real_time";
        const auto ratio = reporter.ratio("Postgres" + suffix, "Csv" + suffix);
        if (ratio)
            std::printf("round %d: query / CSV %.3fx\n", r, *ratio);
        const auto time = reporter.time("Csv" + suffix);
        const auto other = reporter.time("Postgres" + suffix);
        if (time && other) {
            csvTotal += *time;
            queryTotal += *other;
        }
    }
    if (csvTotal > 0)
        std::printf("%d letters from a PostgreSQL query / from CSV: %.3fx (goal: within 1.3x)\n",
                    Rows, queryTotal / csvTotal);
    benchmark::Shutdown();
    return 0;
}
