#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

// The console table as usual, and each benchmark's time per iteration kept so that the ratio
// of ours to its reference, measured in the same run, can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Nothing when either benchmark did not run (filtered out, or skipped with an error).
    std::optional<double> ratio(const std::string& ours, const std::string& reference) const {
        const auto a = m_times.find(ours);
        const auto b = m_times.find(reference);
        if (a == m_times.end() || b == m_times.end() || b->second <= 0)
            return std::nullopt;
        return a->second / b->second;
    }

    // A benchmark's time per iteration; nothing when it did not run.
    std::optional<double> time(const std::string& name) const {
        const auto found = m_times.find(name);
        return found == m_times.end() ? std::nullopt : std::optional<double>(found->second);
    }

private:
    std::map<std::string, double> m_times;
};
