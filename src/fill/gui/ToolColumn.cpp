/*
 * Stacks tool windows downward from ToolColumnOrigin of the main window's frame. Each window goes
 * below the frame of the one before it. show places and shows the windows, then a 50 ms timer
 * places them again up to 40 times. The timer stops early once every frame differs from its
 * geometry, which is read as the frames being known. close stops the timer and closes the windows
 * that still exist.
 */
#include "fill/gui/ToolColumn.h"

#include "fill/gui/TagLayout.h"

#include <QTimerEvent>
#include <QWidget>
#include <utility>

namespace scv::fill {

ToolColumn::ToolColumn(QWidget& mainWindow) : m_mainWindow(mainWindow) {}

void ToolColumn::add(QWidget* window) {
    m_windows << window;
}

bool ToolColumn::show() {
    place();
    for (const QPointer<QWidget>& window : std::as_const(m_windows))
        window->show();
    if (m_windows.isEmpty())
        return false;
    m_framesPending = 40;
    m_frameTimer.start(50, this);
    return true;
}

void ToolColumn::close() {
    m_frameTimer.stop();
    // The list is emptied before any window closes, so nothing that runs while a window closes
    // finds it there.
    const QList<QPointer<QWidget>> windows = std::exchange(m_windows, {});
    for (const QPointer<QWidget>& window : windows) {
        if (window)
            window->close();
    }
}

void ToolColumn::place() {
    const QRect frame = m_mainWindow.frameGeometry();
    const QPoint origin = TagLayout::ToolColumnOrigin(frame);
    // A tool window's frame is taken to be the one around the main window while it is not known.
    const int frameExtra = frame.height() - m_mainWindow.height();
    int y = origin.y();
    for (const QPointer<QWidget>& window : std::as_const(m_windows)) {
        if (!window)
            continue;
        window->move(origin.x(), y);
        const bool framed = window->frameGeometry() != window->geometry();
        // A window whose frame is not yet known advances y by its height plus the main window's
        // frame extra. For example, a main frame 630 high around a 600 high client area gives an
        // extra 30, so a tool window 200 high moves y down by 230.
        y += framed ? window->frameGeometry().height() : window->height() + frameExtra;
    }
}

bool ToolColumn::framesKnown() const {
    if (m_mainWindow.frameGeometry() == m_mainWindow.geometry())
        return false;
    for (const QPointer<QWidget>& window : std::as_const(m_windows)) {
        if (window && window->frameGeometry() == window->geometry())
            return false;
    }
    return true;
}

void ToolColumn::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_frameTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    place();
    // At 50 ms per tick, the column is placed again for at most about two seconds.
    if (--m_framesPending <= 0 || framesKnown())
        m_frameTimer.stop();
}

} // namespace scv::fill
