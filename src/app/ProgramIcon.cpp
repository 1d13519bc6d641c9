/*
 * Draws the icon on a 64-unit canvas scaled to each pixmap size: a rounded square, a land shape, a
 * faint grid, a polyline and a square outline, all from fixed coordinates.
 */
#include "app/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvelle {

namespace {

QPixmap PaintIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // With a size of 16 the scale is 0.25, so the 60-unit square becomes 15 pixels and every later
    // coordinate shrinks with it.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2d, 0x5c, 0xac));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    QPainterPath land;
    land.moveTo(8, 40);
    land.quadTo(20, 30, 30, 36);
    land.quadTo(40, 42, 56, 28);
    land.lineTo(56, 56);
    land.lineTo(8, 56);
    land.closeSubpath();
    painter.setBrush(QColor(0x56, 0x61, 0x18));
    painter.drawPath(land);

    painter.setPen(QPen(QColor(200, 200, 200, 128), 1));
    for (int y : {20, 32}) {
        painter.drawLine(QPointF(8, y), QPointF(56, y));
    }
    for (int x : {20, 32, 44}) {
        painter.drawLine(QPointF(x, 8), QPointF(x, 56));
    }

    painter.setPen(QPen(QColor(0, 255, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({{12, 52}, {24, 40}, {36, 44}, {52, 18}}));

    painter.setPen(QPen(QColor(255, 0, 0), 2));
    painter.drawRect(QRectF(46, 12, 12, 12));
    return pixmap;
}

} // namespace

QIcon MakeProgramIcon() {
    QIcon icon;
    // One pixmap per common size, so the icon can use a drawn size instead of scaling one image.
    for (int size : {16, 22, 32, 48, 64, 128}) {
        icon.addPixmap(PaintIcon(size));
    }
    return icon;
}

} // namespace orvelle
