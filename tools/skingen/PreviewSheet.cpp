/*
 * Builds two contact-sheet images from a skin folder. LoadSkin reads each texture into a Skin,
 * indexed by the same codes the Location fields hold. RenderZonePreview lays the fixed SampleZone
 * grid out at one scale and passes each Location to DrawLocation, which stacks ground, road
 * strips, building and markers through DrawMapped; it then adds ruler bands and labels through
 * DrawText. RenderSpriteSheet shows every sprite on two grounds, plus the font atlas and sample
 * text. DrawMapped shrinks a texture with Minify before mapping it onto a screen quad.
 */
#include "skingen/PreviewSheet.h"

#include "core/model/Cp1251.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <array>
#include <cmath>
#include <string>

namespace orvelle::skingen {
namespace {

// Textures indexed by the code they stand for. A file that fails to load leaves its slot as a null
// QImage, and roads[0] and signs[0] are never loaded.
struct Skin {
    std::array<QImage, 7> ground;    // terrain codes 0..6
    std::array<QImage, 3> roads;     // road types 0..2 (0 unused)
    std::array<QImage, 8> buildings; // kinds -2..5
    std::array<QImage, 9> signs;     // signs 0..8 (0 unused)
    QImage clanTeleport, unique, font;
};

Skin LoadSkin(const QDir& dir) {
    Skin skin;
    // Names are paired with codes by position: ground[i] holds terrain code i and buildings[i]
    // holds building kind i - 2. These lists must keep that order.
    const char* ground[] = {"e.jpg", "a.jpg", "b.jpg", "h.jpg", "g.jpg", "c.jpg", "f.jpg"};
    for (int i = 0; i < 7; ++i) {
        skin.ground[i].load(dir.filePath(ground[i]));
    }
    skin.roads[1].load(dir.filePath("tropa.jpg"));
    skin.roads[2].load(dir.filePath("road.jpg"));
    const char* buildings[] = {"b_ruins.png", "b_other.png",      "b_ranger.png",  "b_tpk.png",
                               "b_mine.png",  "b_laboratory.png", "b_factory.png", "b_portal.png"};
    for (int i = 0; i < 8; ++i) {
        skin.buildings[i].load(dir.filePath(buildings[i]));
    }
    for (int i = 1; i <= 8; ++i) {
        skin.signs[i].load(dir.filePath(QString("sign%1.png").arg(i)));
    }
    skin.clanTeleport.load(dir.filePath("tpk-sign.png"));
    skin.unique.load(dir.filePath("unique-sign.png"));
    skin.font.load(dir.filePath("font.png"));
    return skin;
}

// Stands in for the mipmap level GL would pick: halve while the image is still at least twice
// the size it is drawn at.
QImage Minify(const QImage& image, double drawnWidth, double drawnHeight) {
    // Halves both sides at once while either side is still at least double its drawn length. E.g.
    // a 256-wide image drawn 40 wide goes to 128, then 64, and stops because 32 is under 40. The
    // 2-pixel floor ends the loop for tiny or null images.
    QImage level = image;
    while (level.width() >= 2 && level.height() >= 2 &&
           (level.width() / 2.0 >= drawnWidth || level.height() / 2.0 >= drawnHeight)) {
        level = level.scaled(level.width() / 2, level.height() / 2, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    return level;
}

// Draws `image` so that its corners (0,0), (w,0), (w,h), (0,h) land on the four screen points.
void DrawMapped(QPainter& p, const QImage& image, const QPolygonF& screen) {
    // Width is measured along screen[0] to screen[1] and height along screen[1] to screen[2],
    // matching the image's top and right edges. For road strips these are the strip's length and
    // its width.
    const QImage level =
        Minify(image, QLineF(screen[0], screen[1]).length(), QLineF(screen[1], screen[2]).length());
    const QPolygonF source({QPointF(0, 0), QPointF(level.width(), 0),
                            QPointF(level.width(), level.height()), QPointF(0, level.height())});
    QTransform transform;
    // quadToQuad fails on a degenerate quad, and then nothing is drawn.
    if (!QTransform::quadToQuad(source, screen, transform)) {
        return;
    }
    p.save();
    // Combined with the painter's current transform instead of replacing it; restore undoes it
    // before the next draw.
    p.setTransform(transform, true);
    p.drawImage(0, 0, level);
    p.restore();
}

struct Location {
    int ground = 1;
    int roadType = 0;
    int roadForm = 0;
    bool autoForm = false;
    int building = -99; // kind -2..5, or none
    int sign = 0;
    bool clanTeleport = false;
    bool unique = false;
};

constexpr int kZoneW = 14;
constexpr int kZoneH = 9;

// Road bits: 1 up-left, 2 up, 4 up-right, 8 right, 16 down-right, 32 down, 64 down-left, 128 left.
std::array<Location, kZoneW * kZoneH> SampleZone() {
    std::array<Location, kZoneW * kZoneH> zone{};
    auto at = [&](int x, int y) -> Location& { return zone[y * kZoneW + x]; };
    for (int y = 0; y < kZoneH; ++y) {
        for (int x = 0; x < kZoneW; ++x) {
            at(x, y).ground = x / 2; // water, grass, loam, snow, stone, sand, lava in column pairs
        }
    }
    // A highway along row 2 that turns south at column 5 and east again at row 6.
    for (int x = 0; x < kZoneW; ++x) {
        at(x, 2).roadType = 2;
        // The end columns drop the bit that points off the zone, so column 0 draws only its right
        // strip and column 13 only its left.
        at(x, 2).roadForm = (x > 0 ? 128 : 0) | (x < kZoneW - 1 ? 8 : 0);
    }
    at(5, 2).roadForm |= 32;
    for (int y = 3; y < 6; ++y) {
        // Brace assignment sets ground, roadType and roadForm and resets every other field to its
        // default. These road assignments must therefore run before the buildings and signs below
        // are placed.
        at(5, y) = {at(5, y).ground, 2, 2 | 32};
    }
    at(5, 6) = {at(5, 6).ground, 2, 2 | 8};
    for (int x = 6; x < 11; ++x) {
        at(x, 6) = {at(x, 6).ground, 2, 128 | 8};
    }
    at(11, 6) = {at(11, 6).ground, 2, 128};
    // A trail running diagonally up to the highway and another along row 4.
    for (int i = 0; i < 4; ++i) {
        // Diagonal steps from (1,8) up to (4,5), each joined down-left and up-right. (1,8) then
        // keeps only its up-right bit as the trail's end.
        at(1 + i, 8 - i) = {at(1 + i, 8 - i).ground, 1, 64 | 4};
    }
    at(1, 8).roadForm = 4;
    // (5,4) already has up and down from the highway column. Down-left meets the diagonal trail
    // and right starts the row-4 trail, all in highway texture, since a location has one road
    // type.
    at(5, 4).roadForm |= 64 | 8;
    at(5, 4).roadType = 2;
    for (int x = 6; x < 13; ++x) {
        at(x, 4) = {at(x, 4).ground, 1, 128 | 8};
    }
    // With roadForm 0 and autoForm set, DrawLocation draws the four diagonal strips at this
    // location.
    at(13, 4) = {at(13, 4).ground, 1, 0, true};
    // Every building kind twice, every sign, and the corner markers.
    for (int k = 0; k < 8; ++k) {
        at(k * 2 % kZoneW, 0).building = k - 2;
        at((k * 2 + 7) % kZoneW, 3).building = k - 2;
    }
    for (int s = 1; s <= 8; ++s) {
        at(5 + s, 7).sign = s;
    }
    at(6, 7).clanTeleport = true;
    at(7, 7).unique = true;
    at(9, 0).sign = 1;
    at(9, 0).building = 1;
    at(9, 0).clanTeleport = true;
    at(9, 0).unique = true;
    at(13, 8).clanTeleport = true;
    at(13, 8).unique = true;
    at(12, 8).sign = 7;
    return zone;
}

std::array<QPolygonF, 8> RoadSegments(QPointF origin, double scale) {
    std::array<QPolygonF, 8> quads;
    for (int d = 0; d < 8; ++d) {
        // Strip d points along bit 1 << d: the angle turns 45 degrees clockwise per bit, starting
        // at up-left for d = 0. Diagonals are sqrt(0.5) long so they reach a corner; straight
        // strips are 0.5 long so they reach an edge's middle. Trace for d = 1: the far end (-0.5,
        // 0) rotates by -90 degrees to (0, 0.5), then shifts to (0.5, 1), the middle of the top
        // edge.
        const double angle = -45.0 * (d + 1) * std::numbers::pi / 180.0;
        const double length = d % 2 == 0 ? 0.70710677 : 0.5;
        const double w = 0.125;
        // Corners run far end, then centre on the +w/2 side, then centre and far end on the -w/2
        // side. DrawLocation's corner reversal relies on this order.
        const QPointF base[4] = {{-length, w / 2}, {0, w / 2}, {0, -w / 2}, {-length, -w / 2}};
        QPolygonF quad;
        for (const QPointF& b : base) {
            const double lx = b.x() * std::cos(angle) - b.y() * std::sin(angle) + 0.5;
            const double ly = b.x() * std::sin(angle) + b.y() * std::cos(angle) + 0.5;
            quad << QPointF(origin.x() + lx * scale, origin.y() + (1.0 - ly) * scale);
        }
        quads[d] = quad;
    }
    return quads;
}

void DrawLocation(QPainter& p, const Skin& skin, const Location& loc, QPointF origin, double s) {
    // m is the marker size as a fraction of the location. It is one third at 32 px or more; below
    // that it keeps markers near 32/3 px, capped at one half. E.g. s = 24 gives 0.44, and s = 16
    // gives 0.67, which is capped to 0.5.
    const double m = s >= 32 ? 1.0 / 3.0 : std::min(32.0 / s / 3.0, 0.5);
    auto cell = [&](double x0, double y0, double x1, double y1) {
        return QPolygonF({origin + QPointF(x0 * s, y0 * s), origin + QPointF(x1 * s, y0 * s),
                          origin + QPointF(x1 * s, y1 * s), origin + QPointF(x0 * s, y1 * s)});
    };
    DrawMapped(p, skin.ground[loc.ground], cell(0, 0, 1, 1));
    if (loc.roadType != 0) {
        const auto quads = RoadSegments(origin, s);
        // An explicit roadForm wins. Otherwise autoForm falls back to the four diagonal strips,
        // and with neither set no strip is drawn.
        const int form = loc.roadForm != 0 ? loc.roadForm : (loc.autoForm ? 1 | 4 | 16 | 64 : 0);
        for (int d = 0; d < 8; ++d) {
            if (form & (1 << d)) {
                // Texture corners: p0 (0,1), p1 (1,1), p2 (1,0), p3 (0,0).
                const QPolygonF& q = quads[d];
                // Reversing the corners puts the texture's left edge at the strip's far end and
                // its right edge at the centre, with texture rows running across the strip.
                DrawMapped(p, skin.roads[loc.roadType], QPolygonF({q[3], q[2], q[1], q[0]}));
            }
        }
    }
    // The default -99 fails this test, so locations without a building skip it. Kinds -2..5 map to
    // slots 0..7.
    if (loc.building >= -2) {
        DrawMapped(p, skin.buildings[loc.building + 2], cell(0, 0, 1, 1));
    }
    if (loc.clanTeleport) {
        // The clan teleport fills an m-sized square in the lower-left corner, the unique marker
        // the upper-left one, and the sign the lower-right quarter. Later layers cover earlier
        // ones.
        DrawMapped(p, skin.clanTeleport, cell(0, 1 - m, m, 1));
    }
    if (loc.unique) {
        DrawMapped(p, skin.unique, cell(0, 0, m, m));
    }
    if (loc.sign != 0) {
        DrawMapped(p, skin.signs[loc.sign], cell(0.5, 0.5, 1, 1));
    }
}

void DrawText(QPainter& p, const QImage& font, QPointF at, const std::string& utf8, QColor tint) {
    // Tint the white glyphs the way GL's modulation does.
    QImage tinted = font.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < tinted.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(qRed(c) * tint.red() / 255, qGreen(c) * tint.green() / 255,
                            qBlue(c) * tint.blue() / 255, qAlpha(c));
        }
    }
    const std::string text = Utf8ToCp1251(utf8);
    double x = at.x();
    for (unsigned char c : text) {
        // The atlas is a 16 by 16 grid of 16 px cells, and each glyph is the 8 px wide middle of
        // its cell. E.g. code 65 sits at column 1, row 4, so its source rectangle is (20, 64, 8,
        // 16). Iterating unsigned chars keeps codes 128..255 in the lower eight rows.
        const QRectF source((c % 16) * 16 + 4, (c / 16) * 16, 8, 16);
        p.drawImage(QRectF(x, at.y(), 8, 16), tinted, source);
        x += 8;
    }
}

} // namespace

QImage RenderZonePreview(const QDir& skinDir, int scale, int maxWidth, int maxHeight) {
    const Skin skin = LoadSkin(skinDir);
    const auto zone = SampleZone();
    const int fullW = kZoneW * scale;
    const int fullH = kZoneH * scale;
    const int w = std::min(fullW, maxWidth);
    const int h = std::min(fullH, maxHeight);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the overflow on each axis is pushed off each side, keeping the zone's middle in view.
    // E.g. scale 64 gives an 896 px wide zone; with maxWidth 640, 128 px are cut from the left and
    // 128 from the right.
    const QPointF shift(-(fullW - w) / 2.0, -(fullH - h) / 2.0);
    for (int y = 0; y < kZoneH; ++y) {
        for (int x = 0; x < kZoneW; ++x) {
            DrawLocation(p, skin, zone[y * kZoneW + x], shift + QPointF(x * scale, y * scale),
                         scale);
        }
    }
    // Ruler bands as the map draws them, with a few labels.
    p.fillRect(QRectF(0, 0, w, 16), QColor(200, 200, 200, 128));
    p.fillRect(QRectF(0, 16, 32, h - 16), QColor(200, 200, 200, 128));
    for (int x = 0; x < kZoneW; ++x) {
        const std::string label = std::to_string(x - 7);
        // Each label is centred on its column at 4 px per character, and labels within 32 px of
        // either side are skipped, which keeps them off the left band. Columns read -7..6, and
        // column 9, labelled 2, is red.
        const double cx = shift.x() + (x + 0.5) * scale - label.size() * 4.0;
        if (cx > 32 && cx < w - 32) {
            DrawText(p, skin.font, {cx, 0}, label, x == 9 ? QColor(255, 0, 0) : Qt::white);
        }
    }
    for (int y = 0; y < kZoneH; ++y) {
        const std::string label = std::to_string(y - 180);
        const double cy = shift.y() + (y + 0.5) * scale - 8;
        if (cy > 16 && cy < h - 16) {
            // (4 - length) * 4 centres the 8 px glyphs in the 32 px band; e.g. the 4-character
            // label -180 starts at 0.
            DrawText(p, skin.font, {(4.0 - label.size()) * 4.0, cy}, label, Qt::white);
        }
    }
    return image;
}

QImage RenderSpriteSheet(const QDir& skinDir) {
    const Skin skin = LoadSkin(skinDir);
    const int cell = 128;
    // 1280 by 784 px: four 128 px sprite rows, then 272 px for the font and text samples.
    QImage image(cell * 10, cell * 4 + 272, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 44));
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Row 0 and 1: buildings and markers on grass and on snow; rows 2 and 3 the same on checkers.
    QImage checker(16, 16, QImage::Format_RGB32);
    checker.fill(QColor(120, 120, 120));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            checker.setPixel(x, y, qRgb(180, 180, 180));
            checker.setPixel(x + 8, y + 8, qRgb(180, 180, 180));
        }
    }
    // Slots 0..7 hold buildings in kind order, 8 and 9 the clan teleport and unique markers, and
    // 10..17 signs 1..8. Slots 18 and 19 repeat signs 1 and 2 to fill the second row.
    std::array<QImage, 20> sprites;
    for (int i = 0; i < 8; ++i) {
        sprites[i] = skin.buildings[i];
        sprites[10 + i] = skin.signs[i + 1];
    }
    sprites[8] = skin.clanTeleport;
    sprites[9] = skin.unique;
    sprites[18] = skin.signs[1];
    sprites[19] = skin.signs[2];
    for (int i = 0; i < 20; ++i) {
        const int col = i % 10;
        const int row = i / 10;
        // Sprite i takes column i % 10 and two stacked cells of row i / 10: ground code 1 on top
        // and code 3 below. The second sprite row therefore starts at y = 256.
        const QRectF r(col * cell, row * 2 * cell, cell, cell);
        p.drawImage(r, skin.ground[1]);
        p.drawImage(r, Minify(sprites[i], cell, cell));
        const QRectF r2 = r.translated(0, cell);
        p.drawImage(r2, skin.ground[3]);
        p.drawImage(r2, Minify(sprites[i], cell, cell));
    }
    // The font, every code in its place, and its upper half at twice the size, then sample
    // labels over snow and over the ruler band.
    const double y0 = cell * 4 + 8;
    // y0 is 520. The blue panel holds the font at native size and, from x = 264, the font's pixel
    // rows 128..255 at double size.
    p.fillRect(QRectF(0, y0, 256 + 8 + 512, 256), QColor(30, 60, 120));
    p.drawImage(QPointF(0, y0), skin.font);
    p.drawImage(QRectF(264, y0, 512, 256), skin.font, QRectF(0, 128, 256, 128));
    const QRectF textArea(784, y0, image.width() - 784, 256);
    p.drawImage(textArea, skin.ground[3], QRectF(0, 0, textArea.width(), textArea.height()));
    const char* lines[] = {"-180 -17 0 42 179", "Море/вода Трава Глина", "Снег Горы Песок Лава",
                           "ЁЙЩЖЮ №1 ёйщжю", "The quick brown fox"};
    double ty = y0 + 8;
    for (const char* line : lines) {
        DrawText(p, skin.font, {textArea.x() + 8, ty}, line, Qt::white);
        ty += 24;
    }
    DrawText(p, skin.font, {textArea.x() + 8, ty}, "0123456789 selected", Qt::red);
    ty += 32;
    p.fillRect(QRectF(textArea.x(), ty, textArea.width(), 16), QColor(200, 200, 200, 128));
    DrawText(p, skin.font, {textArea.x() + 8, ty}, "-5  -4  -3  -2  -1  0  1", Qt::white);
    return image;
}

} // namespace orvelle::skingen
