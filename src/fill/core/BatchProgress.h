#pragma once

#include <QString>
#include <functional>

namespace scv::fill {

// Progress of a long run on standard error: on a terminal a bar redrawn in place, otherwise
// (a log, a pipe) a plain line every few seconds; the summary at the end either way.
class BatchProgress {
public:
    using Sink = std::function<void(const QString& text)>;
    using Clock = std::function<qint64()>; // milliseconds

    static constexpr qint64 LineInterval = 5000;
    static constexpr qint64 BarInterval = 100;
    static constexpr int BarWidth = 30;
    // A run whose rows are read as it goes: the count alone, without a bar.
    static constexpr qint64 UnknownTotal = -1;

    BatchProgress(qint64 total, bool terminal, Sink sink, Clock clock);
    // Standard error, a terminal when it is one, the steady clock.
    explicit BatchProgress(qint64 total);

    // done of total letters are through.
    void step(qint64 done);
    // A message about one letter: on a terminal the bar gives way to it and comes back.
    void message(const QString& text);
    // A stage of the run that has no steps of its own ("Converting 20 letters to PDF").
    void stage(const QString& text);
    void finish(const QString& summary);

private:
    void drawBar();
    void clearBar();

    qint64 m_total;
    bool m_terminal;
    Sink m_sink;
    Clock m_clock;
    qint64 m_done = 0;
    qint64 m_last = 0;
    bool m_barShown = false;
};

} // namespace scv::fill
