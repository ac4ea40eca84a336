/*
 * Keeps each widget with its placement in twips and turns that placement into pixel geometry
 * whenever it is placed or moved. Line placements become frames three pixels across; other
 * placements become rectangles, optionally grown to fit the caption. AdjustControls shifts every
 * stored placement by the window's change of size and applies it again. forward sends a form's
 * handler through RunEvent, with FillMessages::showPlainError reporting failures.
 */
#include "fill/gui/AnchoredControls.h"

#include "fill/core/FillMessages.h"
#include "shared/widgets/ControlPlacement.h"
#include "shared/widgets/EventBoundary.h"
#include "shared/widgets/Twips.h"

#include <QFrame>

namespace scv::fill {

QWidget* AnchoredControls::place(QWidget* widget, const ControlPlacement& placement,
                                 bool fitCaption) {
    widget->setProperty("Tag", placement.tag);
    m_controls.append(Control{widget, placement, fitCaption});
    // The stored copy is applied, so apply and later passes read the same placement.
    apply(m_controls.constLast());
    return widget;
}

AnchoredControls::Control* AnchoredControls::find(const QString& name) {
    for (Control& control : m_controls) {
        // An entry whose widget was deleted holds a null pointer and is passed over; with
        // duplicate names the first entry wins.
        if (control.widget && control.widget->objectName() == name)
            return &control;
    }
    return nullptr;
}

const AnchoredControls::Control* AnchoredControls::find(const QString& name) const {
    return const_cast<AnchoredControls*>(this)->find(name);
}

void AnchoredControls::apply(const Control& control) {
    QWidget* widget = control.widget;
    if (!widget)
        return;
    const ControlPlacement& placement = control.placement;
    if (placement.isLine) {
        // A sunken line three pixels across, centred on the line's course.
        const QLine& line = placement.line;
        const QPoint p1 = TwipsPoint(line.x1(), line.y1());
        const QPoint p2 = TwipsPoint(line.x2(), line.y2());
        auto* frame = static_cast<QFrame*>(widget);
        // Equal x ends give a vertical frame. For example, x 4440 and y from 1440 to 3240 twips
        // gives a frame starting one pixel left of the line, spanning both ends inclusively (+1).
        // Any other line is drawn horizontally at y1's height.
        if (line.x1() == line.x2()) {
            frame->setFrameShape(QFrame::VLine);
            frame->setGeometry(p1.x() - 1, qMin(p1.y(), p2.y()), 3, qAbs(p2.y() - p1.y()) + 1);
        } else {
            frame->setFrameShape(QFrame::HLine);
            frame->setGeometry(qMin(p1.x(), p2.x()), p1.y() - 1, qAbs(p2.x() - p1.x()) + 1, 3);
        }
        return;
    }
    const QRect& r = placement.rect;
    // A negative width or height counts as zero.
    QRect pixels = TwipsRect(r.left(), r.top(), qMax(0, r.width()), qMax(0, r.height()));
    if (control.fitCaption)
        pixels.setSize(pixels.size().expandedTo(CaptionSize(widget)));
    widget->setGeometry(pixels);
}

void AnchoredControls::AdjustControls(QWidget* client, QWidget* picContainer, int difWidth,
                                      int difHeight) {
    picContainer->setGeometry(client->rect());
    picContainer->show();
    client->setUpdatesEnabled(false);
    for (Control& control : m_controls) {
        // AdjustByTag changes the stored placement in place, so each pass takes only the latest
        // difference and the changes add up over passes.
        TagLayout::AdjustByTag(control.placement, difWidth, difHeight);
        apply(control);
    }
    client->setUpdatesEnabled(true);
    picContainer->hide();
}

void forward(const std::function<void()>& handler) {
    RunEvent(handler, &FillMessages::showPlainError);
}

} // namespace scv::fill
