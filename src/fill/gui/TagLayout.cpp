/*
 * Computes the main window's layout geometry without touching widgets: control and line
 * placements, the tag rules that shift or stretch them by a resize delta, frame strips around the
 * tab, default window geometry and resize tracking. ResizeTracker produces the deltas that
 * AdjustByTag applies and says when sub-windows are hidden or shown again.
 */
#include "fill/gui/TagLayout.h"

namespace scv::fill {

ControlPlacement ControlPlacement::control(const QString& tag, int left, int top, int width,
                                           int height) {
    ControlPlacement placement;
    placement.tag = tag;
    placement.rect = QRect(left, top, width, height);
    return placement;
}

ControlPlacement ControlPlacement::lineFrom(const QString& tag, int x1, int y1, int x2, int y2) {
    ControlPlacement placement;
    placement.tag = tag;
    placement.isLine = true;
    placement.line = QLine(x1, y1, x2, y2);
    return placement;
}

void TagLayout::AdjustByTag(ControlPlacement& control, int difWidth, int difHeight) {
    if (!drives(control.tag))
        return;
    // Each of four tag positions set to '1' applies one delta: 0 shifts left, 1 shifts top, 2
    // widens, 3 heightens; tag "1001" with deltas 100, 50 moves 100 right and grows 50 taller.
    const auto named = [&](int position) { return control.tag.at(position) == QLatin1Char('1'); };
    // On a line, positions 2 and 3 move only the end point, stretching it from a fixed start.
    if (control.isLine) {
        QLine& line = control.line;
        if (named(0))
            line.setLine(line.x1() + difWidth, line.y1(), line.x2() + difWidth, line.y2());
        if (named(1))
            line.setLine(line.x1(), line.y1() + difHeight, line.x2(), line.y2() + difHeight);
        if (named(2))
            line.setP2(QPoint(line.x2() + difWidth, line.y2()));
        if (named(3))
            line.setP2(QPoint(line.x2(), line.y2() + difHeight));
        return;
    }
    QRect& rect = control.rect;
    if (named(0))
        rect.moveLeft(rect.left() + difWidth);
    if (named(1))
        rect.moveTop(rect.top() + difHeight);
    if (named(2))
        rect.setWidth(rect.width() + difWidth);
    if (named(3))
        rect.setHeight(rect.height() + difHeight);
}

// The strips overlap the tab by 50: 300 high across the top, 250 high along the bottom, 250 wide
// down each side.
std::array<QRect, 4> TagLayout::CreateFrame(const QRect& fsstab) {
    const int l = fsstab.left();
    const int t = fsstab.top();
    const int w = fsstab.width();
    const int h = fsstab.height();
    return {QRect(l - 50, t - 50, w + 100, 300), QRect(l - 50, t + h - 50, w + 100, 250),
            QRect(l - 50, t - 50, 250, h + 100), QRect(l + w - 50, t - 50, 250, h + 100)};
}

// Negative stored values among left, top, width and height are taken from the window and written
// back into geometry.
QRect TagLayout::AdjustWindows(std::array<int, 6>& geometry, const QRect& current) {
    const int own[4] = {current.left(), current.top(), current.width(), current.height()};
    for (int k = 0; k < 4; ++k) {
        if (geometry[std::size_t(k)] < 0)
            geometry[std::size_t(k)] = own[k];
    }
    return QRect(geometry[0], geometry[1], geometry[2], geometry[3]);
}

QPoint TagLayout::ToolColumnOrigin(const QRect& mainWindow) {
    return QPoint(mainWindow.left() + mainWindow.width(), mainWindow.top());
}

ResizeTracker::ResizeTracker(const QSize& minimum) : m_minimum(minimum) {}

void ResizeTracker::load(const QSize& size) {
    m_lastSize = size;
    m_lastState = WindowState::Normal;
}

// A minimised size leaves the last size untouched, so deltas after restoring count from before
// minimising; e.g. last 800x600, new 700x500, minimum 750x400 gives 750x500 with deltas -50, -100.
ResizeTracker::Outcome ResizeTracker::resized(WindowState state, const QSize& size) {
    Outcome outcome;
    outcome.size = size;
    if (state != WindowState::Minimised) {
        outcome.size = size.expandedTo(m_minimum);
        outcome.adjust = true;
        outcome.difWidth = outcome.size.width() - m_lastSize.width();
        outcome.difHeight = outcome.size.height() - m_lastSize.height();
        m_lastSize = outcome.size;
    }
    outcome.storeGeometry = state == WindowState::Normal;
    return outcome;
}

// Only crossing into or out of minimised changes anything; going from normal to maximised keeps
// the last state.
ResizeTracker::SubWindows ResizeTracker::AdjustSubWindows(WindowState state) {
    const bool minimised = state == WindowState::Minimised;
    const bool wasMinimised = m_lastState == WindowState::Minimised;
    if (minimised == wasMinimised)
        return SubWindows::Keep;
    m_lastState = state;
    return minimised ? SubWindows::Hide : SubWindows::Show;
}

} // namespace scv::fill
