// The look-up search over a 1,000,000-row table on a PostgreSQL server against psql running
// the very same statement (its parameters written in as literals), side by side; the ratio of
// their times is printed at the end. Run it beside a throw-away server:
//     tests/support/with-postgres build-rel/bench/bench_search_postgres
// Both sides connect afresh each time, as the fill-in program does for every search.
#include "PostgresServer.h"
#include "RatioReporter.h"
#include "SearchFixtures.h"
#include "shared/store/PostgresDatabase.h"
#include "shared/store/PostgresSearch.h"
#include "shared/store/RecordStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

PostgresServer* g_server = nullptr;

// One row in ten is a Smith, so "smi" finds 100,000 rows; the others spread over the
// alphabet. The searched field has a plain btree index, as an office would make it.
bool makeFixture(PostgresServer& server) {
    return server.exec(QStringLiteral(
               "CREATE TABLE people (\"Last Name\" text NOT NULL, \"City\" text NOT NULL, "
               "\"Age\" integer);"
               "INSERT INTO people SELECT CASE WHEN i % 10 = 0 THEN 'Smith ' || lpad(i::text, 7, "
               "'0') "
               "ELSE chr(65 + (i * 7) % 26) || chr(97 + (i * 13) % 26) || ' name ' || "
               "lpad(i::text, 7, '0') END, 'City ' || (i % 977), i % 90 "
               "FROM generate_series(0, 999999) AS i;"
               "CREATE INDEX ON people (\"Last Name\")")) &&
           server.exec(QStringLiteral("VACUUM ANALYZE people"));
}

void SearchPrefix(benchmark::State& state, const char* text) {
    int found = 0;
    for (auto _ : state) {
        scv::Database db;
        db.openExternal(g_server->connectionString(), QStringLiteral("POSTGRESQL;"));
        auto rs = db.searchPrefix(QStringLiteral("People"), QStringLiteral("Last Name"),
                                  QString::fromUtf8(text));
        found = SearchedRows(*rs);
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = found;
}

// The look-up's statement with its parameters as literals, for psql.
QString literalStatement(const QString& text) {
    auto db = scv::PostgresDatabase::open(g_server->connectionString());
    const scv::PostgresSearch search =
        db->search(QStringLiteral("people"), QStringLiteral("Last Name"), text);
    QString sql = QString::fromUtf8(search.sql());
    for (size_t i = search.parameters().size(); i > 0; --i) {
        QString value = QString::fromUtf8(search.parameters()[i - 1]);
        value.replace(QLatin1Char('\''), QLatin1String("''"));
        sql.replace(QStringLiteral("$%1").arg(i), QLatin1Char('\'') + value + QLatin1Char('\''));
    }
    return sql;
}

void Psql(benchmark::State& state, const char* text) {
    const QString sql = literalStatement(QString::fromUtf8(text));
    for (auto _ : state) {
        QProcess psql;
        psql.start(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                    QStringLiteral("-t"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                    QStringLiteral("-d"), g_server->connectionString(), QStringLiteral("-c"), sql});
        psql.waitForFinished(-1);
        if (psql.exitCode() != 0) {
            state.SkipWithError(psql.readAllStandardError().constData());
            return;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(SearchPrefix, smi, "smi")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Psql, smi, "smi")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(SearchPrefix, smith_0001, "smith 0001")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(Psql, smith_0001, "smith 0001")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(SearchPrefix, every_row, "")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Psql, every_row, "")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(SearchPrefix, none, "zzz")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Psql, none, "zzz")->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PostgresServer server;
    if (!server.isValid() || !makeFixture(server)) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(server.error()));
        return 1;
    }
    g_server = &server;
    std::printf("statement for \"smi\": %s\n", qPrintable(literalStatement(QStringLiteral("smi"))));
    const QStringList plan =
        server.query(QStringLiteral("EXPLAIN ANALYZE ") + literalStatement(QStringLiteral("smi")));
    std::printf("%s\n", qPrintable(plan.join(QLatin1Char('\n'))));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"smi", "smith_0001", "every_row", "none"}) {
        if (const auto ratio =
                reporter.ratio(std::string("SearchPrefix/") + name, std::string("Psql/") + name))
            std::printf("ratio %-10s searchPrefix / psql = %.2f\n", name, *ratio);
    }
    benchmark::Shutdown();
    return 0;
}
