// Replace-all on a full-size text with thousands of matches, against a single-pass
// QString::replace of the same text.
#include "shared/text/TextCodecs.h"

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype Length = 32767;

// 32,767 characters holding 5,000 matches.
QString fullSizeText() {
    QString text;
    const QString match = QStringLiteral("<N>");
    const QString filler = QStringLiteral("ab ");
    while (text.size() + match.size() + filler.size() <= Length && text.count(match) < 5000) {
        text += filler + match;
    }
    text += QString(Length - text.size(), QLatin1Char('x'));
    return text;
}

const QString Text = fullSizeText();
const QString Search = QStringLiteral("<N>");
const QString Replacement = QStringLiteral("Ann");

void BM_Replace(benchmark::State& state) {
    for (auto _ : state) {
        QString text = Text;
        scv::Replace(text, Search, Replacement);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["matches"] = double(Text.count(Search));
    state.counters["chars"] = double(Text.size());
}

void BM_QStringReplaceReference(benchmark::State& state) {
    for (auto _ : state) {
        QString text = Text;
        text.replace(Search, Replacement);
        benchmark::DoNotOptimize(text.data());
    }
}

// The ratio of the two, measured in one run.
void BM_ReplaceRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double ours = 0, reference = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        QString a = Text;
        scv::Replace(a, Search, Replacement);
        ours += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        QString b = Text;
        b.replace(Search, Replacement);
        reference += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}

} // namespace

BENCHMARK(BM_Replace);
BENCHMARK(BM_QStringReplaceReference);
BENCHMARK(BM_ReplaceRatio);
BENCHMARK_MAIN();
