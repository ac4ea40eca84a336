#pragma once

#include "fill/gui/TagLayout.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace scv::fill {

// The controls of a resizable window with their places in twips: each follows the window's
// size as its Tag says.
class AnchoredControls {
public:
    struct Control {
        QPointer<QWidget> widget;
        ControlPlacement placement;
        // A caption the screen's font would clip makes the control grow to show it whole.
        bool fitCaption = false;
    };

    // Puts widget at placement and keeps it for the resizing passes.
    QWidget* place(QWidget* widget, const ControlPlacement& placement, bool fitCaption = false);
    Control* find(const QString& name);
    const Control* find(const QString& name) const;
    // Sets the widget to its placement.
    static void apply(const Control& control);

    // Every control follows a change of the window's size. The pass runs under picContainer
    // spread over the whole client area, so no half-moved state is drawn.
    void AdjustControls(QWidget* client, QWidget* picContainer, int difWidth, int difHeight);

private:
    QList<Control> m_controls;
};

// Runs a form's handler of a user's action through the shared event boundary; a record-store
// failure is reported like a command's error (FillMessages::showPlainError).
void forward(const std::function<void()>& handler);

} // namespace scv::fill
