/*
 * Reports a run's progress through a sink and a millisecond clock given at construction. The
 * one-argument constructor wires these to standard error and to a timer that starts on its first
 * read. step records the count and, at most once per interval, either redraws a bar on a terminal
 * or writes a plain line elsewhere. message, stage and finish erase the bar first, so their text
 * starts at the left edge.
 */
#include "fill/core/BatchProgress.h"

#include <QElapsedTimer>
#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace scv::fill {

namespace {

bool stderrIsTerminal() {
#ifdef Q_OS_UNIX
    // Standard error is tested only on Unix; everywhere else it counts as not a terminal and gets
    // plain lines.
    return ::isatty(STDERR_FILENO) == 1;
#else
    return false;
#endif
}

} // namespace

BatchProgress::BatchProgress(qint64 total, bool terminal, Sink sink, Clock clock)
    : m_total(total), m_terminal(terminal), m_sink(std::move(sink)), m_clock(std::move(clock)) {
    // The first interval counts from construction. Off a terminal, the first line therefore
    // appears only once LineInterval has passed since then.
    m_last = m_clock();
}

BatchProgress::BatchProgress(qint64 total)
    : BatchProgress(
          total, stderrIsTerminal(),
          [](const QString& text) {
              std::fputs(qUtf8Printable(text), stderr);
              std::fflush(stderr);
          },
          [timer = std::make_shared<QElapsedTimer>()] {
              if (!timer->isValid())
                  timer->start();
              return timer->elapsed();
          }) {}

void BatchProgress::step(qint64 done) {
    m_done = done;
    const qint64 now = m_clock();
    if (m_terminal) {
        // Redrawn at a pace the eye can follow, and always at the last letter.
        if (now - m_last >= BarInterval || done == m_total) {
            m_last = now;
            drawBar();
        }
        return;
    }
    // Off a terminal the last count is not forced out; only finish's summary is written at the
    // end.
    if (now - m_last >= LineInterval) {
        m_last = now;
        m_sink(m_total == UnknownTotal
                   ? QStringLiteral("%1 letters done\n").arg(done)
                   : QStringLiteral("%1 of %2 letters done\n").arg(done).arg(m_total));
    }
}

void BatchProgress::message(const QString& text) {
    clearBar();
    m_sink(text + QLatin1Char('\n'));
    // The bar comes back only on a terminal and only once a step has counted a letter.
    if (m_terminal && m_done > 0)
        drawBar();
}

void BatchProgress::stage(const QString& text) {
    clearBar();
    m_sink(text + QLatin1Char('\n'));
}

void BatchProgress::finish(const QString& summary) {
    clearBar();
    m_sink(summary + QLatin1Char('\n'));
}

void BatchProgress::drawBar() {
    if (m_total == UnknownTotal) {
        m_sink(QStringLiteral("\r%1 letters").arg(m_done));
        m_barShown = true;
        return;
    }
    // Example: 7 of 20 letters gives 7*30/20 = 10 '#' and 20 '.'. A total of 0 shows a full bar
    // instead of dividing by zero.
    const int filled = m_total > 0 ? int(qint64(m_done) * BarWidth / m_total) : BarWidth;
    m_sink(QStringLiteral("\r[%1%2] %3 of %4 letters")
               .arg(QString(filled, QLatin1Char('#')), QString(BarWidth - filled, QLatin1Char('.')))
               .arg(m_done)
               .arg(m_total));
    m_barShown = true;
}

void BatchProgress::clearBar() {
    if (!m_barShown)
        return;
    // Carriage return, the line blanked, carriage return: the next text starts clean.
    m_sink(QStringLiteral("\r\x1b[K"));
    // Cleared only when something was drawn, so off a terminal no escape sequence is ever written.
    m_barShown = false;
}

} // namespace scv::fill
