/*
 * Draws the sign and marker sprites with QPainter in a 100 by 100 design space that BeginDesign
 * scales onto a kSignSize image. Each public function runs the same steps: a new transparent
 * sprite, BeginDesign, a small offset and a 90% shrink, the shape helpers, then painter.end()
 * before Finish. Finish adds a drop shadow and spreads colour into transparent pixels, so the
 * painter must be ended first. Shapes come from StarPath and RegularPolygon outlines and are
 * finished with BoldShape, Gleam and FillAndOutline, where drawing order decides what covers what.
 */
#include "skingen/SignArt.h"

#include "skingen/SpriteTools.h"

#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace orvelle::skingen {
namespace {

const Rgb kWhite{255, 255, 255};

// Vertices alternate between the outer and inner radius at steps of pi/points, measured clockwise
// from straight up. x uses sin and y subtracts cos because screen y grows downward. With rotation
// 0, a five-point star has a tip at the top and inner points 36 degrees to either side.
QPainterPath StarPath(QPointF centre, double outer, double inner, int points, double rotation) {
    QPolygonF polygon;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double angle = rotation + i * std::numbers::pi / points;
        polygon << QPointF(centre.x() + r * std::sin(angle), centre.y() - r * std::cos(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QPainterPath RegularPolygon(QPointF centre, double radius, int sides, double rotation) {
    QPolygonF polygon;
    for (int i = 0; i < sides; ++i) {
        const double angle = rotation + i * kTwoPi / sides;
        polygon << QPointF(centre.x() + radius * std::sin(angle),
                           centre.y() - radius * std::cos(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// Shapes read best on any terrain with a dark rim outside a thin light one.
void BoldShape(QPainter& p, const QPainterPath& path, const QBrush& fill, double ink = 5.0,
               double light = 0.0) {
    // Both strokes are centred on the path, and the final fill covers their inner halves. Outside
    // the edge this leaves a white ring `light` wide, then a dark ring ink / 2 wide. E.g. Cancel's
    // ink 5 and light 2.5 give a white band 0..2.5 and a dark band 2.5..5 units out.
    if (light > 0) {
        QPen rim(ToQColor(kInk), ink + 2 * light);
        rim.setJoinStyle(Qt::RoundJoin);
        p.setPen(rim);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        QPen halo(ToQColor(kWhite), 2 * light);
        halo.setJoinStyle(Qt::RoundJoin);
        p.setPen(halo);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(path);
        return;
    }
    FillAndOutline(p, path, fill, ink);
}

// A soft white gleam over the upper left of a shape.
void Gleam(QPainter& p, const QPainterPath& clip, QPointF at, double radius) {
    QRadialGradient gleam(at, radius);
    gleam.setColorAt(0, QColor(255, 255, 255, 150));
    gleam.setColorAt(1, QColor(255, 255, 255, 0));
    p.save();
    // Clipping keeps the gleam's circle inside the shape.
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(gleam);
    p.drawEllipse(at, radius, radius);
    p.restore();
}

void Star(QPainter& p) {
    const QPainterPath star = StarPath({50, 54}, 46, 21, 5, 0);
    BoldShape(p, star, VerticalGradient(8, 96, {255, 236, 90}, {236, 150, 20}), 5.0);
    Gleam(p, star, {40, 36}, 24);
    // The outline is drawn again because the gleam painted over its inner half.
    FillAndOutline(p, star, Qt::NoBrush, 5.0);
}

void Diamond(QPainter& p) {
    const QPointF a(8, 36), b(26, 12), c(74, 12), d(92, 36), tip(50, 92);
    QPainterPath gem;
    gem.addPolygon(QPolygonF({a, b, c, d, tip}));
    gem.closeSubpath();
    BoldShape(p, gem, VerticalGradient(12, 92, {150, 230, 255}, {20, 110, 220}), 5.0);
    // Facets: a lighter crown and alternating shades on the pavilion.
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor({200, 244, 255}, 0.75));
    // The crown is the lighter trapezoid between the top corners and the girdle points (38,36) and
    // (62,36); the two pavilion side triangles are darkened.
    p.drawPolygon(QPolygonF({b, c, QPointF(62, 36), QPointF(38, 36)}));
    p.setBrush(ToQColor({10, 70, 170}, 0.45));
    p.drawPolygon(QPolygonF({QPointF(62, 36), d, tip}));
    p.drawPolygon(QPolygonF({a, QPointF(38, 36), tip}));
    QPen facet(ToQColor(kInk, 0.6), 1.8);
    p.setPen(facet);
    p.drawLine(a, d);
    p.drawLine(QPointF(38, 36), tip);
    p.drawLine(QPointF(62, 36), tip);
    p.drawLine(b, QPointF(38, 36));
    p.drawLine(c, QPointF(62, 36));
    FillAndOutline(p, gem, Qt::NoBrush, 5.0);
}

void Warning(QPainter& p) {
    QPainterPath triangle;
    // One 9-unit round-joined pen fills and outlines the triangle in a single draw; the bar tapers
    // towards the bottom above the dot.
    triangle.addPolygon(QPolygonF({QPointF(50, 7), QPointF(95, 88), QPointF(5, 88)}));
    triangle.closeSubpath();
    QPen rim(ToQColor(kInk), 9.0);
    rim.setJoinStyle(Qt::RoundJoin);
    p.setPen(rim);
    p.setBrush(VerticalGradient(7, 88, {255, 222, 70}, {250, 164, 20}));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(kInk));
    QPainterPath bar;
    bar.moveTo(44, 34);
    bar.lineTo(56, 34);
    bar.lineTo(53.5, 64);
    bar.lineTo(46.5, 64);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(50, 75), 6.0, 6.0);
}

void Medal(QPainter& p) {
    const Rgb red{220, 50, 50};
    const Rgb blue{50, 90, 210};
    QPainterPath left;
    // The ribbons come first so the disc drawn next covers their lower ends. The disc spans y
    // 33..95, the same range as its gradient.
    left.addPolygon(QPolygonF({QPointF(22, 4), QPointF(42, 4), QPointF(58, 46), QPointF(40, 50)}));
    left.closeSubpath();
    QPainterPath right;
    right.addPolygon(QPolygonF({QPointF(58, 4), QPointF(78, 4), QPointF(60, 50), QPointF(42, 46)}));
    right.closeSubpath();
    FillAndOutline(p, left, VerticalGradient(4, 50, Mix(red, kWhite, 0.2), red), 4.0);
    FillAndOutline(p, right, VerticalGradient(4, 50, Mix(blue, kWhite, 0.2), blue), 4.0);
    QPainterPath disc;
    disc.addEllipse(QPointF(50, 64), 31, 31);
    FillAndOutline(p, disc, VerticalGradient(33, 95, {255, 214, 96}, {214, 130, 30}), 5.0);
    QPainterPath inner;
    inner.addEllipse(QPointF(50, 64), 22, 22);
    p.setPen(QPen(ToQColor({170, 96, 20}), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(inner);
    const QPainterPath star = StarPath({50, 65}, 15, 6.5, 5, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor({255, 246, 200}));
    p.drawPath(star);
    Gleam(p, disc, {38, 50}, 18);
}

void Plus(QPainter& p) {
    QPainterPath cross;
    cross.addRoundedRect(QRectF(34, 6, 32, 88), 7, 7);
    cross.addRoundedRect(QRectF(6, 34, 88, 32), 7, 7);
    // simplified() merges the two rounded bars into one outline, so the stroke does not trace
    // their overlap. Cancel's X does the same.
    cross = cross.simplified();
    BoldShape(p, cross, VerticalGradient(6, 94, {120, 226, 100}, {30, 150, 50}), 5.0);
    Gleam(p, cross, {36, 30}, 30);
    FillAndOutline(p, cross, Qt::NoBrush, 5.0);
}

void Flag(QPainter& p) {
    // Pole with a knob.
    FillAndOutline(
        p,
        [] {
            QPainterPath pole;
            pole.addRoundedRect(QRectF(12, 8, 8, 88), 3, 3);
            return pole;
        }(),
        VerticalGradient(8, 96, {150, 110, 70}, {96, 64, 36}), 3.5);
    QPainterPath knob;
    knob.addEllipse(QPointF(16, 8), 6, 6);
    FillAndOutline(p, knob, QBrush(ToQColor({250, 210, 80})), 3.0);
    // A waving cloth.
    QPainterPath cloth;
    cloth.moveTo(20, 14);
    cloth.cubicTo(40, 4, 60, 24, 92, 12);
    cloth.lineTo(92, 58);
    cloth.cubicTo(60, 70, 40, 50, 20, 60);
    cloth.closeSubpath();
    FillAndOutline(p, cloth, VerticalGradient(8, 66, {90, 150, 255}, {30, 70, 200}), 5.0);
    Gleam(p, cloth, {40, 22}, 26);
    FillAndOutline(p, cloth, Qt::NoBrush, 5.0);
}

void Stop(QPainter& p) {
    const QPainterPath octagon = RegularPolygon({50, 50}, 47, 8, std::numbers::pi / 8);
    BoldShape(p, octagon, QBrush(ToQColor(kWhite)), 5.0);
    // A red octagon 8 units smaller in radius sits over the white outlined one, leaving a white
    // border around it.
    const QPainterPath inner = RegularPolygon({50, 50}, 39, 8, std::numbers::pi / 8);
    p.setPen(Qt::NoPen);
    p.setBrush(VerticalGradient(10, 90, {240, 70, 60}, {180, 20, 20}));
    p.drawPath(inner);
    p.setBrush(ToQColor(kWhite));
    p.drawRoundedRect(QRectF(22, 42, 56, 16), 3, 3);
}

void Cancel(QPainter& p) {
    QPainterPath bar;
    bar.addRoundedRect(QRectF(-11, -46, 22, 92), 6, 6);
    // The bar is centred on the origin so rotating it by plus and minus 45 degrees about (50,50)
    // gives a symmetric X.
    QPainterPath cross = QTransform().translate(50, 50).rotate(45).map(bar);
    cross.addPath(QTransform().translate(50, 50).rotate(-45).map(bar));
    cross = cross.simplified();
    BoldShape(p, cross, VerticalGradient(4, 96, {250, 90, 80}, {190, 20, 30}), 5.0, 2.5);
    FillAndOutline(p, cross, Qt::NoBrush, 0.0);
}

QImage Finish(QImage& image) {
    // Works in pixels of the finished image. At 128 px this gives a blur of 6.4, which
    // AddDropShadow turns into box radius 3, an offset of (2.56, 3.84) rounded to (3, 4) px, and
    // 55% opacity.
    AddDropShadow(image, image.width() * 0.05, QPointF(image.width() * 0.02, image.width() * 0.03),
                  0.55);
    return FinishSprite(image);
}

// Markers are badges: a dark disc with a coloured rim and a light symbol, so they stay readable
// when they shrink to a few pixels.
void Badge(QPainter& p, const Rgb& rim) {
    QPainterPath disc;
    disc.addEllipse(QPointF(50, 50), 44, 44);
    // The disc fill mixes the rim colour mostly toward ink, and a coloured 7-unit ring is drawn
    // inside its outline.
    FillAndOutline(p, disc, VerticalGradient(6, 94, Mix(rim, kInk, 0.55), Mix(rim, kInk, 0.8)),
                   5.0);
    p.setPen(QPen(ToQColor(rim), 7.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 36, 36);
}

} // namespace

QImage DrawSign(int sign) {
    QImage image = NewSprite(kSignSize);
    QPainter painter;
    BeginDesign(painter, image);
    // Keep a margin for the shadow and for neighbouring sprites.
    painter.translate(4, 3);
    painter.scale(0.9, 0.9);
    switch (sign) {
    case 1:
        Star(painter);
        break;
    case 2:
        Diamond(painter);
        break;
    case 3:
        Warning(painter);
        break;
    case 4:
        Medal(painter);
        break;
    case 5:
        Plus(painter);
        break;
    case 6:
        Flag(painter);
        break;
    case 7:
        Stop(painter);
        break;
    case 8:
        Cancel(painter);
        break;
    // Any other number yields an empty sprite that still goes through Finish.
    default:
        break;
    }
    painter.end();
    return Finish(image);
}

QImage DrawClanTeleportMarker() {
    QImage image = NewSprite(kSignSize);
    QPainter p;
    BeginDesign(p, image);
    p.translate(4, 3);
    p.scale(0.9, 0.9);
    const Rgb cyan{70, 230, 255};
    Badge(p, cyan);
    // The teleport pad: a ring seen at a slant with a beam rising from it.
    QLinearGradient beam(0, 66, 0, 18);
    beam.setColorAt(0, ToQColor(cyan, 0.95));
    beam.setColorAt(1, ToQColor(cyan, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    p.drawRect(QRectF(38, 18, 24, 48));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ToQColor(kWhite), 7.0));
    p.drawEllipse(QPointF(50, 66), 18, 7);
    p.end();
    return Finish(image);
}

QImage DrawUniqueMarker() {
    QImage image = NewSprite(kSignSize);
    QPainter p;
    BeginDesign(p, image);
    p.translate(4, 3);
    p.scale(0.9, 0.9);
    const Rgb magenta{240, 80, 220};
    Badge(p, magenta);
    // A four-point star, with a small inner radius so it reads as a sparkle.
    const QPainterPath sparkle = StarPath({50, 50}, 30, 9, 4, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor({255, 246, 255}));
    p.drawPath(sparkle);
    p.end();
    return Finish(image);
}

} // namespace orvelle::skingen
