// The look-up search over a 100,000-record dBASE table, beside a bare shapelib pass that
// reads every field of every record, for scale.
#include "shared/store/RecordStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <shapefil.h>

namespace {

constexpr int RecordCount = 100000;
QString g_directory;

void makeFixture(const QString& directory) {
    DBFHandle dbf =
        DBFCreate(QFile::encodeName(directory + QStringLiteral("/people.dbf")).constData());
    DBFAddField(dbf, "LASTNAME", FTString, 30, 0);
    DBFAddField(dbf, "CITY", FTString, 20, 0);
    DBFAddField(dbf, "AGE", FTInteger, 3, 0);
    char name[64];
    char city[64];
    for (int i = 0; i < RecordCount; ++i) {
        if (i % 10 == 0)
            std::snprintf(name, sizeof name, "Smith %07d", i);
        else
            std::snprintf(name, sizeof name, "%c%c name %07d", 'A' + (i * 7) % 26,
                          'a' + (i * 13) % 26, i);
        std::snprintf(city, sizeof city, "City %d", i % 977);
        DBFWriteStringAttribute(dbf, i, 0, name);
        DBFWriteStringAttribute(dbf, i, 1, city);
        DBFWriteIntegerAttribute(dbf, i, 2, i % 90);
    }
    DBFClose(dbf);
}

void SearchPrefixDbase(benchmark::State& state, const char* text) {
    scv::Database db;
    db.openExternal(g_directory + QLatin1Char('/'), QStringLiteral("DBASE IV;"));
    int found = 0;
    for (auto _ : state) {
        auto rs = db.searchPrefix(QStringLiteral("people"), QStringLiteral("LASTNAME"),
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

void BareShapelibRead(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(g_directory + QStringLiteral("/people.dbf"));
    for (auto _ : state) {
        DBFHandle dbf = DBFOpen(path.constData(), "rb");
        const int records = DBFGetRecordCount(dbf);
        const int fields = DBFGetFieldCount(dbf);
        size_t bytes = 0;
        for (int record = 0; record < records; ++record) {
            for (int field = 0; field < fields; ++field) {
                const char* value = DBFReadStringAttribute(dbf, record, field);
                bytes += value ? std::char_traits<char>::length(value) : 0;
            }
        }
        DBFClose(dbf);
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

BENCHMARK_CAPTURE(SearchPrefixDbase, smi, "smi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPrefixDbase, every_record, "")->Unit(benchmark::kMillisecond);
BENCHMARK(BareShapelibRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QTemporaryDir dir;
    g_directory = dir.path();
    makeFixture(g_directory);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
