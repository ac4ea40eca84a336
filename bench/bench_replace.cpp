// Replace-all on a full-size text with thousands of matches, against a single-pass
// QString::replace of the same text (goal: within 1.3x). The ratios are the counters wall_x
// and cpu_x of BM_ReplaceRatio.
#include "Interleaved.h"
#include "shared/text/TextCodecs.h"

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

// The ratio of the two, in turns within one run, the order swapped every round; each turn
// replaces in ten fresh copies, so that a turn is long against the clock's resolution.
void BM_ReplaceRatio(benchmark::State& state) {
    constexpr int Copies = 10;
    bench::Interleaved(
        state,
        [] {
            for (int k = 0; k < Copies; ++k) {
                QString text = Text;
                scv::Replace(text, Search, Replacement);
                benchmark::DoNotOptimize(text.data());
            }
            return true;
        },
        [] {
            for (int k = 0; k < Copies; ++k) {
                QString text = Text;
                text.replace(Search, Replacement);
                benchmark::DoNotOptimize(text.data());
            }
            return true;
        })
        .run();
}

} // namespace

BENCHMARK(BM_Replace);
BENCHMARK(BM_QStringReplaceReference);
BENCHMARK(BM_ReplaceRatio);
BENCHMARK_MAIN();
