#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

// The arithmetic of the map picture, free of GL so that it can be checked on its own: the mapping
// between surface pixels and map coordinates, the visible part of the zone, road segment quads,
// marker sizes, cell lines and the minimap plane. Drawing coordinates are (map x, -map y).
namespace orvelle {

// Lowest and highest location coordinate of a zone.
inline constexpr int kZoneMin = -180;
inline constexpr int kZoneMax = 180;

struct MapPoint {
    float x = 0;
    float y = 0;
};

// Four corners P0..P3 of a rectangle.
using Quad = std::array<MapPoint, 4>;

// Left, Top, Width, Height of the part of the map plane a surface shows, in map units.
struct MapRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// What the map surface needs to know to place the map: pixels per location, the map point at its
// middle and its size in pixels.
struct MapFrame {
    float scale = 32;
    float centerX = 0;
    float centerY = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Integer coordinates of a location.
struct CellCoord {
    int x = 0;
    int y = 0;
    bool operator==(const CellCoord&) const = default;
};

// The visible rectangle clipped to the zone; Right and Bottom add the size to the clipped Left and
// Top, so a rectangle reaching past the left or top edge visits a few columns or rows beyond view.
struct ZoneBounds {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// An inclusive block of location columns (left..right) and rows (top..bottom).
struct CellBlock {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool operator==(const CellBlock&) const = default;
};

// x' = x cos a - y sin a + dx; y' = x sin a + y cos a + dy, with a in radians.
void RotatePoint(MapPoint& point, double angle, float dx, float dy);

// A bar of the given length and width that ends at (cx, cy), turned by angleDegrees.
Quad MakeSegmentQuad(float length, float width, float cx, float cy, double angleDegrees);

// The eight road segments in location-local units, index d = road direction bit number: from the
// middle of the location towards the neighbour of bit 2^d.
using RoadSegments = std::array<Quad, 8>;
RoadSegments MakeRoadSegments();
// How far, in locations, road segments reach beyond their location's square: the diagonals end
// at its corners, half their width to either side.
inline constexpr float kRoadOverhang = 0.0625f;

MapRect VisibleRect(const MapFrame& frame);
MapPoint ScreenToMap(const MapFrame& frame, float px, float py);
// The location owning the map point (x, y): floor of x, ceil of y; none outside the zone.
std::optional<CellCoord> CellAtMapPoint(float x, float y);
ZoneBounds ClipToZone(const MapRect& visible);
// The locations a frame visits for clipped bounds: floor(left)..ceil(right),
// floor(top)..ceil(bottom).
CellBlock VisitedCells(const ZoneBounds& bounds);

// Side of the corner markers in location units; icons keep their size in pixels below the skin's
// reference location size, up to half a location.
float MarkerSize(float scale, float locationSize);

// Room for four glyphs per column label, one glyph height per row label.
int RulerColumnStep(float scale, float glyphWidth);
int RulerRowStep(float scale, float glyphHeight);
// Where a ruler label goes, in surface pixels: a column label of `chars` glyphs centred over its
// column in the top band (its left edge), a row label centred on its row in the left band (its
// top edge). The left band is four glyphs wide, the top band one glyph high; a label that would
// reach into the corner where they meet gets no place, so the corner stays clear.
std::optional<float> RulerColumnLabelX(int column, float visibleLeft, float scale, int chars,
                                       float glyphWidth);
std::optional<float> RulerRowLabelY(int row, float visibleTop, float scale, float glyphHeight);

// Alpha of the radiation tint on the map: saturates at radiation 64.
float MapRadiationAlpha(int radiation, float baseAlpha);
// Darkness of the fog over a location last updated the given number of days ago; none (0) for an
// unknown time (-1) or today.
float FogAlpha(int daysSinceUpdate);

// The map point (x, y) on the minimap plane, the unit square with its origin at the bottom left.
MapPoint MiniMapPoint(float x, float y);

// The nearest integer with ties going to the even one.
inline int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// Calls visit(x, y) for the locations of the straight leg from a to b, both ends included,
// stepping n = max(|dx|, |dy|) times; nothing at all when the two are the same location. (Not
// "emit": Qt defines that word away.)
template <class Visit> void ForEachCellOnLine(CellCoord a, CellCoord b, Visit&& visit) {
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) {
        return;
    }
    const double sx = static_cast<double>(dx) / n;
    const double sy = static_cast<double>(dy) / n;
    for (int i = 0; i <= n; ++i) {
        visit(RoundHalfEven(a.x + i * sx), RoundHalfEven(a.y + i * sy));
    }
}

} // namespace orvelle
