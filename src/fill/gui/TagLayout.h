#pragma once

#include <QLine>
#include <QRect>
#include <QString>
#include <array>

namespace scv::fill {

// Where one control of a resizable window stands, in twips: a rectangle, or for a line its two
// end points. Its Tag says which measures follow the window's size.
struct ControlPlacement {
    QString tag;
    bool isLine = false;
    QRect rect; // left, top, width, height
    QLine line; // X1, Y1, X2, Y2

    static ControlPlacement control(const QString& tag, int left, int top, int width, int height);
    static ControlPlacement lineFrom(const QString& tag, int x1, int y1, int x2, int y2);
    bool operator==(const ControlPlacement&) const = default;
};

// The anchored resizing of the fill-in program's windows, in twips and without a window:
// the forms keep a placement per control, let this move it and then set the widgets.
namespace TagLayout {
constexpr int MinimumWidth = 6000;
constexpr int MinimumHeight = 6000;

// A Tag drives a control only when it has exactly four characters.
inline bool drives(const QString& tag) {
    return tag.size() == 4;
}
// Adds the width or height change to each measure that a "1" of the Tag names: for a
// control Left, Top, Width, Height; for a line X1 and X2, Y1 and Y2, X2, Y2.
void AdjustByTag(ControlPlacement& control, int difWidth, int difHeight);

// The four panels around the tabbed container at fsstab: its top band with the tabs, its
// bottom, left and right edges, in the order of Picture1 (0) to (3).
std::array<QRect, 4> CreateFrame(const QRect& fsstab);

// The stored main-window geometry (left, top, width, height; negative = not set) takes the
// window's current value for each value not set; the result is where the window goes.
QRect AdjustWindows(std::array<int, 6>& geometry, const QRect& current);

// The top left corner of the column of tool windows beside the main window.
QPoint ToolColumnOrigin(const QRect& mainWindow);
} // namespace TagLayout

// The resize handling of a window: the minimum size, the change since the last size seen, the
// geometry to store and the hiding of the other windows while minimised.
class ResizeTracker {
public:
    enum class WindowState { Normal, Minimised, Maximised };
    enum class SubWindows { Keep, Hide, Show };

    ResizeTracker(const QSize& minimum);

    // The window loads: its size is the last seen, its state normal.
    void load(const QSize& size);

    struct Outcome {
        bool adjust = false; // not minimised: the controls follow
        QSize size;          // the size after the minimum applied
        int difWidth = 0;
        int difHeight = 0;
        bool storeGeometry = false; // normal state: left, top, size go to the settings
    };
    Outcome resized(WindowState state, const QSize& size);
    // Entering the minimised state hides the program's other windows, leaving it shows them
    // again; every other change keeps them as they are.
    SubWindows AdjustSubWindows(WindowState state);

    QSize lastSize() const { return m_lastSize; }
    WindowState lastState() const { return m_lastState; }

private:
    QSize m_minimum;
    QSize m_lastSize;
    WindowState m_lastState = WindowState::Normal;
};

} // namespace scv::fill
