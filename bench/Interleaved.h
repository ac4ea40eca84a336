#pragma once

// Two sides of a comparison measured in turns within one benchmark, ours and its reference,
// the order swapped every round, so that a change of the machine's load meets both alike. Each
// side's wall time and processor time are kept (the processor time of this process and of the
// programs it ran and waited for); the medians and their ratios become the benchmark's counters:
// ours_ms, ref_ms, ours_cpu_ms, ref_cpu_ms, wall_x and cpu_x.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace bench {

inline double seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// This process's processor time and that of its children it has waited for.
inline double processorSeconds() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

// One run of a program to its end, with what the system counted for it alone.
struct ChildRun {
    bool ok = false;       // started and exited with 0
    double cpuSeconds = 0; // user and system time of the program
    long peakKiB =
        0; // its largest resident size; from posix_spawn, at least the parent's at the start
};

// Its standard output goes to output, or nowhere (it would mix with the table).
inline ChildRun RunChild(const QString& program, const QStringList& arguments,
                         const QString& output = QString()) {
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& bytes : storage)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray outputName =
        output.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(output);
    posix_spawn_file_actions_addopen(&actions, 1, outputName.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ChildRun run;
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

class Interleaved {
public:
    // Each returns false on failure, which ends the benchmark with an error.
    using Side = std::function<bool()>;

    Interleaved(benchmark::State& state, Side ours, Side reference)
        : m_state(state), m_ours(std::move(ours)), m_reference(std::move(reference)) {}

    void run() {
        bool oursFirst = true;
        for (auto _ : m_state) {
            if (!(oursFirst ? measure(m_ours, m_oursTimes) && measure(m_reference, m_refTimes)
                            : measure(m_reference, m_refTimes) && measure(m_ours, m_oursTimes))) {
                m_state.SkipWithError("a run failed");
                return;
            }
            oursFirst = !oursFirst;
        }
        const double ours = median(m_oursTimes.wall), ref = median(m_refTimes.wall);
        const double oursCpu = median(m_oursTimes.cpu), refCpu = median(m_refTimes.cpu);
        m_state.counters["ours_ms"] = ours * 1e3;
        m_state.counters["ref_ms"] = ref * 1e3;
        m_state.counters["ours_cpu_ms"] = oursCpu * 1e3;
        m_state.counters["ref_cpu_ms"] = refCpu * 1e3;
        m_state.counters["wall_x"] = ref > 0 ? ours / ref : 0;
        m_state.counters["cpu_x"] = refCpu > 0 ? oursCpu / refCpu : 0;
    }

private:
    struct Times {
        std::vector<double> wall, cpu;
    };

    static bool measure(const Side& side, Times& times) {
        using Clock = std::chrono::steady_clock;
        const double cpuBefore = processorSeconds();
        const auto start = Clock::now();
        const bool ok = side();
        times.wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        times.cpu.push_back(processorSeconds() - cpuBefore);
        return ok;
    }

    benchmark::State& m_state;
    Side m_ours;
    Side m_reference;
    Times m_oursTimes;
    Times m_refTimes;
};

} // namespace bench
