/*
 * Paints the program icon in code on a 32-unit grid that is scaled to each requested size, then
 * bundles five sizes into one QIcon so the platform can pick the closest.
 */
#include "fill/gui/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace scv::fill {

QPixmap ProgramPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling lets every coordinate below be written for 32 pixels; size 16 halves them all.
    painter.scale(size / 32.0, size / 32.0);
    // The sheet with its lines of text.
    painter.setPen(QPen(QColor(30, 60, 110), 1.5));
    painter.setBrush(QColor(252, 252, 246));
    painter.drawRect(QRectF(4, 2, 20, 27));
    painter.setPen(QPen(QColor(120, 120, 120), 1.2));
    // Lines at y 8, 12 and 16 run to x 20, and the one at y 20 stops at x 14 as a short last line.
    for (int y = 8; y <= 22; y += 4)
        painter.drawLine(QPointF(8, y), QPointF(y < 20 ? 20 : 14, y));
    // The pen across the lower right corner.
    QPainterPath pen;
    pen.moveTo(29, 12);
    pen.lineTo(31, 14);
    pen.lineTo(19, 27);
    pen.lineTo(16, 29);
    pen.lineTo(17, 25);
    pen.closeSubpath();
    painter.setPen(QPen(QColor(90, 40, 10), 1));
    painter.setBrush(QColor(200, 120, 30));
    painter.drawPath(pen);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(ProgramPixmap(size));
    return icon;
}

} // namespace scv::fill
