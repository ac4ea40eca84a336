#pragma once

#include "fill/gui/AnchoredControls.h"
#include "fill/gui/TagLayout.h"

#include <QWidget>
#include <array>

class QLabel;
class QListWidget;

namespace scv::fill {

class DefaultChoices;

// The Defaults window: the variable's default choices, sorted, the first preselected; a
// double-click or Enter puts the selected one into the memo, Esc goes back to the memo. The
// user may resize it; its size is kept in the settings when it closes.
class DefaultForm : public QWidget {
    Q_OBJECT
public:
    // geometry: the stored measures of the user settings, whose Defaults width and height
    // (twips, negative: not set) the window opens at and updates when it closes.
    DefaultForm(DefaultChoices& core, std::array<int, 6>& geometry, QWidget* parent);

    // Fills the list from the core.
    void Startup();
    void DoChoice();
    void AdjustControls(int difWidth, int difHeight);
    // The size in twips: the client area, as the settings keep it.
    QSize sizeTwips() const;
    void resizeTwips(const QSize& size);

    static constexpr int DesignWidth = 3000;
    static constexpr int DesignHeight = 2400;
    static constexpr int MinimumWidth = 2000;
    static constexpr int MinimumHeight = 1100;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Resize();
    void Form_Unload();
    // The prompt under the list wraps to the window's width instead of running past it.
    void fitMessage();

    DefaultChoices& m_core;
    std::array<int, 6>& m_geometry;
    AnchoredControls m_layout;
    ResizeTracker m_resize;
    QWidget* m_picContainer = nullptr;
    QListWidget* m_lbxChoices = nullptr;
    QLabel* m_lblMessage = nullptr;
};

} // namespace scv::fill
