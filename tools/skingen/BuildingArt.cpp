/*
 * Paints each building kind as a vector picture into a sprite. DrawBuilding makes the image with
 * NewSprite and prepares the painter with BeginDesign. It then calls the one painter function for
 * the kind, ends the painter and hands the image to FinishSprite. Every painter works in one
 * shared coordinate space of about 8..92 across and 9..90 down, and starts with a ground shadow.
 * Later shapes cover earlier ones, so the order of the calls is the stacking order. The small path
 * builders, Line, Window and GroundShadow are shared by all of them.
 */
#include "skingen/BuildingArt.h"

#include "skingen/SpriteTools.h"

#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <initializer_list>

namespace orvelle::skingen {
namespace {

// Closing the subpath joins the last point back to the first, so the outline is stroked all the
// way round.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Takes two opposite corners rather than a corner and a size, so calls read as x0, y0, x1, y1.
QPainterPath Rect(double x0, double y0, double x1, double y1) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    return path;
}

QPainterPath Ellipse(double cx, double cy, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

// A soft dark patch on the ground that seats the building on any terrain.
void GroundShadow(QPainter& p, double cx, double cy, double rx, double ry) {
    // The gradient is a circle of radius rx. Its opacity falls from 120 at the centre, to 80 at
    // 70% of the radius, to 0 at the rim.
    QRadialGradient gradient(QPointF(cx, cy), rx);
    gradient.setColorAt(0.0, QColor(0, 0, 0, 120));
    gradient.setColorAt(0.7, QColor(0, 0, 0, 80));
    gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.save();
    // Translate, scale, translate back: this scales about (cx, cy) rather than about the origin.
    // For example, rx 40 and ry 10 give a factor of 0.25 and an ellipse 80 wide and 20 tall, still
    // centred in place.
    p.translate(cx, cy);
    p.scale(1.0, ry / rx);
    p.translate(-cx, -cy);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(QPointF(cx, cy), rx, rx);
    p.restore();
}

// Leaves its pen set on the painter. Code that fills with setBrush afterwards sets its own pen
// first.
void Line(QPainter& p, QPointF a, QPointF b, const Rgb& colour, double width) {
    QPen pen(ToQColor(colour), width);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(a, b);
}

// A small glazed window with a cross bar.
void Window(QPainter& p, double x0, double y0, double x1, double y1, const Rgb& glass) {
    // The glass runs from a 40% white tint at the top to the plain colour at the bottom, and the
    // two bars cross at the centre of the pane.
    FillAndOutline(p, Rect(x0, y0, x1, y1),
                   VerticalGradient(y0, y1, Mix(glass, {255, 255, 255}, 0.4), glass), 1.4);
    Line(p, {(x0 + x1) / 2, y0}, {(x0 + x1) / 2, y1}, kInk, 1.0);
    Line(p, {x0, (y0 + y1) / 2}, {x1, (y0 + y1) / 2}, kInk, 1.0);
}

void Ruins(QPainter& p) {
    GroundShadow(p, 50, 80, 40, 10);
    const Rgb stone{156, 150, 140};
    const Rgb stoneDark{112, 106, 98};
    // The jagged tops make the walls look broken. The left wall peaks at y 24 and the right at y
    // 42.
    const QPainterPath left = Polygon({{16, 82},
                                       {16, 40},
                                       {21, 35},
                                       {24, 41},
                                       {29, 27},
                                       {34, 33},
                                       {38, 24},
                                       {42, 36},
                                       {45, 44},
                                       {46, 82}});
    const QPainterPath right = Polygon(
        {{56, 82}, {56, 52}, {60, 46}, {63, 53}, {67, 42}, {72, 49}, {75, 45}, {80, 58}, {82, 82}});
    // Each wall is filled, given masonry lines clipped to its shape, and then outlined again with
    // no brush. Without that last step, the joint lines would be drawn over the wall's edge
    // stroke.
    for (const QPainterPath* wall : {&left, &right}) {
        FillAndOutline(p, *wall, VerticalGradient(25, 82, stone, stoneDark), 2.2);
        // Courses of masonry, clipped to the wall.
        p.save();
        p.setClipPath(*wall);
        for (int row = 0; row < 8; ++row) {
            // Courses run up from the base in steps of 7: y 82, 75, and so on up to 33. Each joint
            // reaches 7 higher, so the lines cover y 82 up to 26.
            const double y = 82 - row * 7.0;
            Line(p, {10, y}, {90, y}, stoneDark, 0.9);
            // Odd rows start 5 further right, half the 10-unit brick, which gives a running bond.
            // Row 0 has joints at 12, 22 and so on; row 1 at 17, 27 and so on.
            for (double x = 12 + (row % 2) * 5.0; x < 90; x += 10) {
                Line(p, {x, y}, {x, y - 7}, stoneDark, 0.9);
            }
        }
        p.restore();
        FillAndOutline(p, *wall, Qt::NoBrush, 2.2);
    }
    // A broken window arch in the taller wall.
    QPainterPath arch;
    // The shape goes up the left side to y 56 and over a half-ellipse arc. The arc's rect spans y
    // 50..62, so the crown is at 50 and the arc comes down at x 38. The path then drops back to
    // the base.
    arch.moveTo(24, 70);
    arch.lineTo(24, 56);
    arch.arcTo(QRectF(24, 50, 14, 12), 180, -180);
    arch.lineTo(38, 70);
    arch.closeSubpath();
    FillAndOutline(p, arch, QBrush(ToQColor({52, 46, 44})), 1.6);
    // Rubble at the foot of the walls.
    const struct {
        double x, y, rx, ry;
        Rgb colour;
    } stones[] = {{48, 80, 5.5, 3.8, {140, 132, 122}},
                  {53, 77, 4.0, 3.0, {124, 116, 106}},
                  {86, 80, 4.5, 3.2, {150, 142, 130}},
                  {12, 81, 3.5, 2.6, {128, 120, 110}},
                  {51, 83, 3.2, 2.2, {110, 102, 94}}};
    for (const auto& s : stones) {
        FillAndOutline(p, Ellipse(s.x, s.y, s.rx, s.ry), QBrush(ToQColor(s.colour)), 1.4);
    }
    // Moss creeping up the foot of the walls.
    p.setPen(Qt::NoPen);
    // The moss has no outline and is filled at 85% opacity over the foot of each wall.
    p.setBrush(ToQColor({96, 126, 52}, 0.85));
    p.drawEllipse(QPointF(20, 80), 4, 2);
    p.drawEllipse(QPointF(62, 80), 5, 2);
}

void Other(QPainter& p) {
    GroundShadow(p, 50, 81, 36, 9);
    const Rgb wall{228, 212, 176};
    const Rgb wallShade{196, 178, 140};
    FillAndOutline(p, Rect(26, 46, 74, 82), VerticalGradient(46, 82, wall, wallShade), 2.2);
    // Chimney behind the roof.
    FillAndOutline(p, Rect(61, 22, 68, 40), QBrush(ToQColor({150, 76, 56})), 2.0);
    // The roof is drawn after the chimney and spans y 20..49, so it hides the chimney below its
    // slope.
    const QPainterPath roof = Polygon({{19, 49}, {50, 20}, {81, 49}});
    FillAndOutline(p, roof, VerticalGradient(20, 49, {196, 82, 60}, {150, 52, 40}), 2.4);
    // A dark line runs down the middle of the gable.
    Line(p, {50, 23}, {50, 47}, {126, 42, 32}, 0.9);
    FillAndOutline(p, Rect(44, 62, 56, 82), VerticalGradient(62, 82, {128, 82, 46}, {96, 58, 30}),
                   1.8);
    // The door knob is filled with no outline. The pen stays off until Window sets its own pens.
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor({235, 200, 90}));
    p.drawEllipse(QPointF(53.5, 72), 1.1, 1.1);
    Window(p, 30, 54, 40, 64, {120, 178, 226});
    Window(p, 60, 54, 70, 64, {120, 178, 226});
}

void Ranger(QPainter& p) {
    GroundShadow(p, 48, 81, 40, 9);
    const Rgb canvas{204, 184, 120};
    const Rgb canvasShade{160, 140, 84};
    // The smaller tent behind.
    FillAndOutline(p, Polygon({{12, 78}, {27, 48}, {44, 78}}),
                   VerticalGradient(48, 78, {176, 156, 98}, {136, 118, 70}), 2.0);
    // This is the dark doorway of the back tent.
    FillAndOutline(p, Polygon({{24, 78}, {27, 64}, {31, 78}}), QBrush(ToQColor({58, 46, 30})), 1.4);
    // The main tent: lit left face, shaded right face, dark door.
    const QPointF top(54, 32);
    // The two faces share the apex and the centre line at x 54. The lit face darkens only 40%
    // toward the shade colour. The right face starts in shade and mixes in 15% of ink at its foot.
    FillAndOutline(p, Polygon({{28, 82}, top, {54, 82}}),
                   VerticalGradient(32, 82, canvas, Mix(canvas, canvasShade, 0.4)), 2.2);
    FillAndOutline(p, Polygon({top, {82, 82}, {54, 82}}),
                   VerticalGradient(32, 82, canvasShade, Mix(canvasShade, kInk, 0.15)), 2.2);
    FillAndOutline(p, Polygon({{46, 82}, {54, 56}, {62, 82}}), QBrush(ToQColor({54, 42, 26})), 1.6);
    // Guy ropes and pegs.
    Line(p, {36, 62}, {22, 84}, {110, 96, 70}, 0.9);
    Line(p, {72, 62}, {88, 84}, {110, 96, 70}, 0.9);
    // Pole with the rangers' pennant.
    Line(p, top, {54, 14}, kInk, 2.0);
    FillAndOutline(p, Polygon({{55, 14}, {70, 18.5}, {55, 23}}),
                   VerticalGradient(14, 23, {84, 170, 70}, {44, 120, 40}), 1.4);
}

void ClanTeleport(QPainter& p) {
    GroundShadow(p, 50, 78, 40, 10);
    const Rgb metal{140, 152, 166};
    const Rgb metalDark{82, 92, 106};
    const Rgb glow{90, 235, 255};
    // Platform: a thick disc seen from the side.
    FillAndOutline(p, Ellipse(50, 75, 36, 10), QBrush(ToQColor(metalDark)), 2.0);
    FillAndOutline(p, Rect(14, 69, 86, 75), VerticalGradient(69, 75, metalDark, metalDark), 0);
    FillAndOutline(p, Ellipse(50, 69, 36, 10),
                   VerticalGradient(59, 79, metal, Mix(metal, metalDark, 0.5)), 2.0);
    Line(p, {14, 69}, {14, 75}, kInk, 2.0);
    Line(p, {86, 69}, {86, 75}, kInk, 2.0);
    // Pylons with lights.
    for (double x : {20.0, 80.0}) {
        FillAndOutline(p, Polygon({{x - 4, 70}, {x - 1.8, 30}, {x + 1.8, 30}, {x + 4, 70}}),
                       VerticalGradient(30, 70, metal, metalDark), 1.8);
        // Each light is a halo of radius 7 that fades out, centred 2 units above the pylon top,
        // with a bright bulb of radius 3 on top.
        QRadialGradient halo(QPointF(x, 28), 7);
        halo.setColorAt(0, ToQColor(glow, 0.9));
        halo.setColorAt(1, ToQColor(glow, 0.0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(QPointF(x, 28), 7, 7);
        FillAndOutline(p, Ellipse(x, 28, 3, 3), QBrush(ToQColor({220, 255, 255})), 1.2);
    }
    // Beam of light rising from the pad.
    QLinearGradient beam(0, 68, 0, 10);
    beam.setColorAt(0, ToQColor(glow, 0.75));
    beam.setColorAt(1, ToQColor(glow, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    p.drawPath(Polygon({{30, 68}, {36, 10}, {64, 10}, {70, 68}}));
    QLinearGradient core(0, 68, 0, 16);
    core.setColorAt(0, QColor(255, 255, 255, 220));
    core.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(core);
    p.drawPath(Polygon({{44, 68}, {47, 16}, {53, 16}, {56, 68}}));
    // The glowing ring on the pad and two rings floating in the beam.
    p.setBrush(Qt::NoBrush);
    // The pad ring is stroked twice on the same ellipse: first with a wide dark pen, then with a
    // narrower glow pen, so the glow gets a dark edge.
    p.setPen(QPen(ToQColor({20, 120, 150}), 5.5));
    p.drawEllipse(QPointF(50, 68), 22, 6);
    p.setPen(QPen(ToQColor(glow), 3.0));
    p.drawEllipse(QPointF(50, 68), 22, 6);
    // The floating rings get smaller and fainter with height: 17 wide at y 50 with 85% alpha, then
    // 13 wide at y 34 with 60% alpha.
    p.setPen(QPen(ToQColor(glow, 0.85), 2.0));
    p.drawEllipse(QPointF(50, 50), 17, 4.5);
    p.setPen(QPen(ToQColor(glow, 0.6), 1.6));
    p.drawEllipse(QPointF(50, 34), 13, 3.5);
}

void Mine(QPainter& p) {
    GroundShadow(p, 50, 82, 42, 8);
    QPainterPath hill;
    // Two cubic curves meet at the summit (52, 28), and the path closes along the base at y 84.
    hill.moveTo(8, 84);
    hill.cubicTo(16, 50, 34, 28, 52, 28);
    hill.cubicTo(70, 28, 86, 52, 92, 84);
    hill.closeSubpath();
    FillAndOutline(p, hill, VerticalGradient(28, 84, {164, 124, 78}, {116, 82, 48}), 2.2);
    // Stones on the slope.
    const struct {
        double x, y, rx, ry;
    } stones[] = {{30, 48, 3.5, 2.5}, {72, 50, 3.0, 2.2}, {22, 66, 2.6, 2.0}, {80, 68, 3.2, 2.3}};
    for (const auto& s : stones) {
        FillAndOutline(p, Ellipse(s.x, s.y, s.rx, s.ry), QBrush(ToQColor({150, 144, 136})), 1.2);
    }
    // Dark gallery mouth framed by timber.
    QPainterPath mouth;
    mouth.moveTo(37, 84);
    mouth.lineTo(37, 60);
    mouth.lineTo(63, 60);
    mouth.lineTo(63, 84);
    mouth.closeSubpath();
    // The mouth fill runs from almost black at the top to a lighter brown at the foot.
    FillAndOutline(p, mouth, VerticalGradient(60, 84, {14, 10, 8}, {40, 30, 24}), 1.6);
    const Rgb wood{206, 150, 78};
    const Rgb woodDark{150, 100, 44};
    // The posts overlap the sides of the mouth (x 37 and 63) by one unit, so the mouth's side
    // outlines lie under the timber.
    FillAndOutline(p, Rect(33, 57, 38, 84), VerticalGradient(57, 84, wood, woodDark), 1.8);
    FillAndOutline(p, Rect(62, 57, 67, 84), VerticalGradient(57, 84, wood, woodDark), 1.8);
    FillAndOutline(p, Rect(29, 52, 71, 58), VerticalGradient(52, 58, wood, woodDark), 1.8);
    // Rails leading out of the gallery.
    Line(p, {45, 72}, {40, 90}, {176, 176, 184}, 1.6);
    Line(p, {55, 72}, {60, 90}, {176, 176, 184}, 1.6);
    // The rails sit at x 45 - 5t and 55 + 5t, and each sleeper reaches 2 units beyond them. For
    // example, t 0.25 gives y 76.5 and a sleeper from x 41.75 to 58.25.
    for (double t : {0.25, 0.55, 0.85}) {
        const double y = 72 + 18 * t;
        Line(p, {45 - 5 * t - 2, y}, {55 + 5 * t + 2, y}, woodDark, 1.4);
    }
    // A pick leaning on the frame.
    Line(p, {72, 84}, {80, 60}, {120, 80, 40}, 2.2);
    // The pick head is one curve, stroked with a round cap and no fill, arching past the handle's
    // top end at (80, 60).
    QPainterPath head;
    head.moveTo(72, 58);
    head.quadTo(80, 54, 89, 60);
    p.setPen(QPen(ToQColor({70, 70, 78}), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(head);
}

void Laboratory(QPainter& p) {
    GroundShadow(p, 50, 81, 38, 9);
    const Rgb white{236, 240, 244};
    const Rgb whiteShade{190, 198, 208};
    // Observatory dome on the roof.
    QPainterPath dome;
    // This is the upper half of the ellipse in 26..56 by 28..64, so the dome stands on y 46 and
    // peaks at y 28. The dark slot drawn next is its opening.
    dome.moveTo(26, 46);
    dome.arcTo(QRectF(26, 28, 30, 36), 180, -180);
    dome.closeSubpath();
    FillAndOutline(p, dome, VerticalGradient(28, 46, {196, 216, 232}, {140, 164, 186}), 2.0);
    FillAndOutline(p, Polygon({{39, 46}, {40, 30}, {44, 30}, {45, 46}}),
                   QBrush(ToQColor({50, 60, 76})), 1.2);
    // Antenna mast.
    Line(p, {70, 44}, {70, 22}, kInk, 1.8);
    Line(p, {64, 28}, {76, 28}, kInk, 1.4);
    FillAndOutline(p, Ellipse(70, 21, 2.2, 2.2), QBrush(ToQColor({255, 90, 70})), 1.0);
    // Building body and roof edge.
    FillAndOutline(p, Rect(20, 46, 80, 82), VerticalGradient(46, 82, white, whiteShade), 2.2);
    FillAndOutline(p, Rect(18, 43, 82, 48), QBrush(ToQColor({120, 134, 150})), 1.8);
    Window(p, 24, 54, 32, 62, {110, 180, 230});
    Window(p, 68, 54, 76, 62, {110, 180, 230});
    FillAndOutline(p, Rect(24, 68, 32, 82),
                   VerticalGradient(68, 82, {110, 124, 140}, {80, 92, 108}), 1.6);
    // The flask emblem on the facade.
    QPainterPath flask;
    // The outline is a neck from y 50 to 58, then a cone that widens to x 36..64, with rounded
    // corners at the base y 80.
    flask.moveTo(46, 50);
    flask.lineTo(54, 50);
    flask.lineTo(54, 58);
    flask.lineTo(64, 77);
    flask.quadTo(65, 80, 61, 80);
    flask.lineTo(39, 80);
    flask.quadTo(35, 80, 36, 77);
    flask.lineTo(46, 58);
    flask.closeSubpath();
    FillAndOutline(p, flask, QBrush(ToQColor({230, 246, 248})), 2.0);
    p.save();
    // The liquid and bubbles are clipped to the flask. The outline is then stroked again without
    // fill, so the liquid does not cover it.
    p.setClipPath(flask);
    p.setPen(Qt::NoPen);
    p.setBrush(VerticalGradient(66, 80, {120, 240, 90}, {40, 170, 50}));
    p.drawRect(QRectF(30, 66, 40, 16));
    p.setBrush(ToQColor({230, 255, 220}));
    p.drawEllipse(QPointF(47, 72), 1.6, 1.6);
    p.drawEllipse(QPointF(53, 75), 1.2, 1.2);
    p.restore();
    FillAndOutline(p, flask, Qt::NoBrush, 2.0);
    // The stopper band is drawn last, across the neck's mouth, so it covers the top edge of the
    // neck.
    FillAndOutline(p, Rect(44.5, 48, 55.5, 51), QBrush(ToQColor({200, 210, 220})), 1.4);
}

void Factory(QPainter& p) {
    GroundShadow(p, 50, 82, 42, 8);
    const Rgb brick{184, 84, 56};
    const Rgb brickDark{134, 56, 38};
    // Smoke from the chimney, behind everything else.
    const struct {
        double x, y, r;
        int grey;
    } puffs[] = {{60, 9, 5.5, 176}, {70, 10, 6.5, 190}, {80, 13, 5.5, 204}};
    // The puffs get lighter as they drift right (grey 176, 190, 204). The +6 on blue gives them a
    // slight cool tint.
    for (const auto& s : puffs) {
        FillAndOutline(p, Ellipse(s.x, s.y, s.r, s.r * 0.85),
                       QBrush(QColor(s.grey, s.grey, s.grey + 6)), 1.4);
    }
    // Chimney with two light bands.
    const QPainterPath chimney = Polygon({{73, 82}, {75.5, 18}, {84.5, 18}, {87, 82}});
    FillAndOutline(p, chimney, VerticalGradient(18, 82, {160, 70, 50}, brickDark), 2.0);
    p.save();
    // The pale bands are clipped to the tapered chimney so they follow its slanted sides. The
    // outline is then drawn again on top.
    p.setClipPath(chimney);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor({236, 226, 214}));
    p.drawRect(QRectF(70, 24, 20, 4));
    p.drawRect(QRectF(70, 34, 20, 4));
    p.restore();
    FillAndOutline(p, chimney, Qt::NoBrush, 2.0);
    // Hall with a sawtooth roof whose steep faces are glazed.
    FillAndOutline(p, Rect(13, 50, 72, 82), VerticalGradient(50, 82, brick, brickDark), 2.2);
    // Four teeth, each 14.75 wide, exactly span the hall from 13 to 72. Each tooth rises straight
    // up at x0 to y 36 and slopes down to the next one. The glazed strip sits on the vertical
    // face.
    for (int i = 0; i < 4; ++i) {
        const double x0 = 13 + i * 14.75;
        const double x1 = x0 + 14.75;
        FillAndOutline(p, Polygon({{x0, 50}, {x0, 36}, {x1, 50}}),
                       VerticalGradient(36, 50, {150, 156, 164}, {104, 110, 120}), 1.8);
        FillAndOutline(p, Rect(x0, 38, x0 + 2.6, 50), QBrush(ToQColor({140, 200, 236})), 1.0);
    }
    const Rgb lit{255, 214, 100};
    // The windows start at x 17, 31, 45 and 59.
    for (int i = 0; i < 4; ++i) {
        const double x = 17 + i * 14.0;
        // The third window (x 45..53) would lie on the roller door at 44..57, so it is skipped.
        if (i == 2) {
            continue;
        }
        FillAndOutline(p, Rect(x, 56, x + 8, 64), VerticalGradient(56, 64, {255, 240, 170}, lit),
                       1.4);
    }
    // Roller door.
    FillAndOutline(p, Rect(44, 62, 57, 82),
                   VerticalGradient(62, 82, {150, 154, 160}, {106, 110, 118}), 1.6);
    // Slats are placed every 3 units from y 65 to 80, inset one unit from each side of the door.
    for (double y = 65; y < 82; y += 3) {
        Line(p, {45, y}, {56, y}, {90, 94, 100}, 0.8);
    }
}

void Portal(QPainter& p) {
    GroundShadow(p, 50, 82, 38, 8);
    const QPointF centre(50, 46);
    // Outer glow.
    QRadialGradient glow(centre, 44);
    glow.setColorAt(0.55, QColor(190, 80, 255, 150));
    glow.setColorAt(1.0, QColor(190, 80, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 44, 44);
    // Plinth.
    FillAndOutline(p, Rect(26, 76, 74, 84),
                   VerticalGradient(76, 84, {150, 142, 160}, {104, 96, 116}), 2.0);
    // Vortex inside the ring.
    QRadialGradient vortex(centre, 28);
    vortex.setColorAt(0.0, QColor(255, 240, 255));
    vortex.setColorAt(0.25, QColor(246, 130, 255));
    vortex.setColorAt(0.7, QColor(150, 50, 220));
    vortex.setColorAt(1.0, QColor(70, 20, 130));
    p.setBrush(vortex);
    p.drawEllipse(centre, 24, 29);
    // Spiral arms.
    p.save();
    // The arms are clipped to the vortex ellipse, which is also the ring's inner edge.
    p.setClipPath(Ellipse(50, 46, 24, 29));
    p.setBrush(Qt::NoBrush);
    for (int arm = 0; arm < 3; ++arm) {
        QPainterPath spiral;
        // Each arm has 41 points. Its angle turns 4.2 radians from the arm's start, and the three
        // arms start 120 degrees apart. The radius grows from 3 to 29, and x is scaled by 0.85 to
        // follow the narrower ellipse, since 24 / 29 is about 0.83.
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            const double angle = arm * kTwoPi / 3 + t * 4.2;
            const double r = 3 + t * 26;
            const QPointF pt(50 + r * std::cos(angle) * 0.85, 46 + r * std::sin(angle));
            if (i == 0) {
                spiral.moveTo(pt);
            } else {
                spiral.lineTo(pt);
            }
        }
        p.setPen(QPen(QColor(255, 220, 255, 170), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(spiral);
    }
    p.restore();
    // Stone ring with rune marks.
    QPainterPath ring;
    ring.addEllipse(centre, 31, 36);
    ring.addEllipse(centre, 24, 29);
    // The odd-even fill makes the two ellipses an annulus, so the vortex inside stays visible.
    ring.setFillRule(Qt::OddEvenFill);
    FillAndOutline(p, ring, VerticalGradient(10, 82, {170, 160, 186}, {100, 90, 120}), 2.2);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * kTwoPi / 8 + 0.3;
        // The runes sit on the ring's mid-line: 27.5 and 32.5 are halfway between the inner radii
        // (24, 29) and the outer radii (31, 36). There are eight runes, turned 0.3 radians from
        // the axes.
        const QPointF a(50 + 27.5 * std::cos(angle), 46 + 32.5 * std::sin(angle));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 190, 255));
        p.drawEllipse(a, 1.5, 1.5);
    }
}

} // namespace

QImage DrawBuilding(BuildingKind kind) {
    QImage image = NewSprite(kBuildingSize);
    QPainter painter;
    BeginDesign(painter, image);
    // There is no default: a kind outside the eight listed gets no painter call.
    switch (kind) {
    case BuildingKind::Ruins:
        Ruins(painter);
        break;
    case BuildingKind::Other:
        Other(painter);
        break;
    case BuildingKind::Ranger:
        Ranger(painter);
        break;
    case BuildingKind::ClanTeleport:
        ClanTeleport(painter);
        break;
    case BuildingKind::Mine:
        Mine(painter);
        break;
    case BuildingKind::Laboratory:
        Laboratory(painter);
        break;
    case BuildingKind::Factory:
        Factory(painter);
        break;
    case BuildingKind::Portal:
        Portal(painter);
        break;
    }
    // The painter is ended before FinishSprite, so all drawing on the image is complete and the
    // image is released first.
    painter.end();
    return FinishSprite(image);
}

} // namespace orvelle::skingen
