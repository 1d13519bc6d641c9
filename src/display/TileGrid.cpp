#include "display/TileGrid.h"

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

double Phase(int steps) {
    return static_cast<double>(steps) / TileGrid::kPhaseSteps;
}

// The integer grid pixel and the phase of a position on the map plane given in pixels.
std::pair<int64_t, int> Split(double pixels) {
    auto whole = static_cast<int64_t>(std::floor(pixels));
    auto phase = static_cast<int>(
        std::lround((pixels - static_cast<double>(whole)) * TileGrid::kPhaseSteps));
    if (phase == TileGrid::kPhaseSteps) {
        ++whole;
        phase = 0;
    }
    return {whole, phase};
}

int64_t Floor(double value) {
    return static_cast<int64_t>(std::floor(value));
}

int64_t Ceil(double value) {
    return static_cast<int64_t>(std::ceil(value));
}

} // namespace

double TileGrid::MapX(double gridX) const {
    return (gridX + Phase(phaseX)) / scale;
}

double TileGrid::MapY(double gridY) const {
    return (gridY + Phase(phaseY)) / scale;
}

double TileGrid::GridX(double mapX) const {
    return mapX * scale - Phase(phaseX);
}

double TileGrid::GridY(double mapY) const {
    return mapY * scale - Phase(phaseY);
}

GridRect GridRect::Intersect(const GridRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

GridRect GridRect::Grow(int64_t pixels) const {
    return {left - pixels, top - pixels, right + pixels, bottom + pixels};
}

GridFrame PlaceFrame(const MapRect& visible, float scale, int width, int height) {
    const auto [left, phaseX] = Split(static_cast<double>(visible.left) * scale);
    const auto [top, phaseY] = Split(static_cast<double>(visible.top) * scale);
    return {{scale, phaseX, phaseY}, left, top, width, height};
}

GridRect ZonePixels(const TileGrid& grid, int reach) {
    return CellPixels(grid, {kZoneMin, kZoneMin, kZoneMax, kZoneMax}, reach);
}

GridRect CellPixels(const TileGrid& grid, const CellBlock& cells, int reach) {
    // Location (X, Y) covers map x from X to X + 1 and map y from Y - 1 to Y.
    return GridRect{Floor(grid.GridX(cells.left)), Floor(grid.GridY(cells.top - 1)),
                    Ceil(grid.GridX(cells.right + 1)), Ceil(grid.GridY(cells.bottom))}
        .Grow(reach);
}

CellBlock CellsMeeting(const TileGrid& grid, const GridRect& rect, int reach) {
    const GridRect r = rect.Grow(reach);
    // A sliver of a location that rounding cannot reach: one more location is harmless, one less
    // would leave pixels undrawn.
    constexpr double kSlack = 1.0 / 1024;
    const double left = grid.MapX(static_cast<double>(r.left)) - kSlack;
    const double right = grid.MapX(static_cast<double>(r.right)) + kSlack;
    const double top = grid.MapY(static_cast<double>(r.top)) - kSlack;
    const double bottom = grid.MapY(static_cast<double>(r.bottom)) + kSlack;
    const auto clamp = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, kZoneMin - 1, kZoneMax + 1));
    };
    // Location (X, Y) covers map x from X to X + 1 and map y from Y - 1 to Y.
    CellBlock cells{clamp(Floor(left)), clamp(Floor(top) + 1), clamp(Ceil(right) - 1),
                    clamp(Ceil(bottom))};
    cells.left = std::max(cells.left, kZoneMin);
    cells.top = std::max(cells.top, kZoneMin);
    cells.right = std::min(cells.right, kZoneMax);
    cells.bottom = std::min(cells.bottom, kZoneMax);
    return cells;
}

GridRect RemapRect(const GridRect& rect, const TileGrid& from, const TileGrid& to) {
    // Slivers that only rounding makes would widen a rectangle mapped onto its own grid.
    constexpr double kSlack = 1e-6;
    const auto x = [&](int64_t v) { return to.GridX(from.MapX(static_cast<double>(v))); };
    const auto y = [&](int64_t v) { return to.GridY(from.MapY(static_cast<double>(v))); };
    return {Floor(x(rect.left) + kSlack), Floor(y(rect.top) + kSlack), Ceil(x(rect.right) - kSlack),
            Ceil(y(rect.bottom) - kSlack)};
}

} // namespace orvelle
