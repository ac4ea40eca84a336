#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The console table as usual, and each benchmark's time per iteration kept so that the ratio
// of ours to its reference, measured in the same run, can be printed after the table. With
// repetitions, a benchmark is known by its name without them, and its time is the median of
// its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            benchmark::BenchmarkName name = run.run_name;
            name.repetitions.clear();
            m_times[name.str()].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Nothing when either benchmark did not run (filtered out, or skipped with an error).
    std::optional<double> ratio(const std::string& ours, const std::string& reference) const {
        const std::optional<double> a = time(ours);
        const std::optional<double> b = time(reference);
        if (!a || !b || *b <= 0)
            return std::nullopt;
        return *a / *b;
    }
    // A benchmark's time per iteration (the median of its repetitions); nothing when it did not
    // run.
    std::optional<double> time(const std::string& name) const {
        const auto found = m_times.find(name);
        if (found == m_times.end() || found->second.empty())
            return std::nullopt;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const size_t middle = times.size() / 2;
        return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};
