/*
 * Draws the programs' icons with QPainter: each emblem is a letter sheet drawn on a 32 by 32 grid,
 * scaled to the requested size on a transparent, antialiased pixmap. ProgramIcon gathers five
 * sizes into one QIcon, so each place that shows it picks the closest size.
 */
#include "shared/widgets/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace scv {

namespace {

// Drawn on a 32 x 32 grid.
void drawPenSheet(QPainter& painter) {
    // The sheet with its lines of text.
    painter.setPen(QPen(QColor(30, 60, 110), 1.5));
    painter.setBrush(QColor(252, 252, 246));
    painter.drawRect(QRectF(4, 2, 20, 27));
    painter.setPen(QPen(QColor(120, 120, 120), 1.2));
    // Lines fall at y 8, 12, 16 and 20; the last one ends at 14, short like the end of a
    // paragraph.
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
}

void drawKeySheet(QPainter& painter) {
    painter.setPen(QPen(QColor(40, 70, 120), 2));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawRect(QRectF(5, 2, 22, 28));
    painter.setPen(QPen(QColor(120, 120, 120), 1.5));
    for (int y = 9; y <= 15; y += 3)
        painter.drawLine(QPointF(9, y), QPointF(23, y));
    painter.setPen(QPen(QColor(190, 130, 20), 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 23), 3.5, 3.5);
    // The key's shaft starts at the ring's edge (12 + 3.5), and its bit hangs down at x 22.
    painter.drawLine(QPointF(15.5, 23), QPointF(24, 23));
    painter.drawLine(QPointF(22, 23), QPointF(22, 26));
}

} // namespace

QPixmap ProgramPixmap(ProgramEmblem emblem, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 32 maps the grid onto the pixmap: at 16 pixels, each grid unit is half a
    // pixel.
    painter.scale(size / 32.0, size / 32.0);
    switch (emblem) {
    case ProgramEmblem::Pen:
        drawPenSheet(painter);
        break;
    case ProgramEmblem::Key:
        drawKeySheet(painter);
        break;
    }
    return pixmap;
}

QIcon ProgramIcon(ProgramEmblem emblem) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(ProgramPixmap(emblem, size));
    return icon;
}

} // namespace scv
