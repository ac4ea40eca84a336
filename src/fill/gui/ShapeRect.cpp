/*
 * Paints one solid colour under a black outline; a new colour triggers a repaint.
 */
#include "fill/gui/ShapeRect.h"

#include <QPainter>

namespace scv::fill {

ShapeRect::ShapeRect(const QColor& fill, QWidget* parent) : QWidget(parent), m_fill(fill) {}

void ShapeRect::setFillColour(const QColor& fill) {
    m_fill = fill;
    update();
}

void ShapeRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    painter.setPen(QColor(0, 0, 0));
    // The one-pixel inset keeps the right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace scv::fill
