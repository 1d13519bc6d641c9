/*
 * Turns view state into map numbers with plain float and double arithmetic: the rectangle a
 * surface shows, the map point under a pixel, the location owning a point, road bars turned about
 * the middle of a location, and the sizes, label steps and alphas the renderers read each frame.
 * None of these functions keeps state between calls.
 */
#include "display/MapGeometry.h"

#include <numbers>

namespace orvelle {

void RotatePoint(MapPoint& point, double angle, float dx, float dy) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double x = point.x;
    const double y = point.y;
    point.x = static_cast<float>(x * c - y * s + dx);
    point.y = static_cast<float>(x * s + y * c + dy);
}

// The bar runs along negative x from -length to 0, so after the turn its end at the origin lands
// on (cx, cy).
Quad MakeSegmentQuad(float length, float width, float cx, float cy, double angleDegrees) {
    Quad quad = {{{-length, width / 2}, {0, width / 2}, {0, -width / 2}, {-length, -width / 2}}};
    const double angle = angleDegrees * std::numbers::pi / 180;
    for (MapPoint& p : quad) {
        RotatePoint(p, angle, cx, cy);
    }
    return quad;
}

RoadSegments MakeRoadSegments() {
    const float diagonal = static_cast<float>(std::cos(std::numbers::pi / 4));
    RoadSegments segments;
    for (int d = 0; d < 8; ++d) {
        // For even d, cos(pi/4) ≈ 0.707 turned by 45 degrees moves 0.5 along each axis, so d = 0
        // ends at local (0, 1), a corner. For odd d, 0.5 ends at an edge middle, so d = 1 ends at
        // (0.5, 1).
        const float length = d % 2 == 0 ? diagonal : 0.5f;
        segments[d] = MakeSegmentQuad(length, 0.125f, 0.5f, 0.5f, -45.0 * (d + 1));
    }
    return segments;
}

// Scale 32 and a 640 x 480 surface centred on (0, 0) give left -10, top -7.5, width 20 and height
// 15.
MapRect VisibleRect(const MapFrame& frame) {
    const float s = frame.scale;
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    return {frame.centerX - (w / 2) / s, frame.centerY - (h / 2) / s, w / s, h / s};
}

MapPoint ScreenToMap(const MapFrame& frame, float px, float py) {
    const float s = frame.scale;
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    return {frame.centerX - (w / 2 - px) / s, frame.centerY - (h / 2 - py) / s};
}

std::optional<CellCoord> CellAtMapPoint(float x, float y) {
    const double fx = std::floor(x);
    const double cy = std::ceil(y);
    // The test is negated as a whole, so NaN coordinates also return none.
    if (!(fx >= kZoneMin && fx <= kZoneMax && cy >= kZoneMin && cy <= kZoneMax)) {
        return std::nullopt;
    }
    return CellCoord{static_cast<int>(fx), static_cast<int>(cy)};
}

ZoneBounds ClipToZone(const MapRect& visible) {
    ZoneBounds b;
    b.left = std::max(visible.left, static_cast<float>(kZoneMin));
    b.top = std::max(visible.top, static_cast<float>(kZoneMin));
    b.right = std::min(b.left + visible.width, static_cast<float>(kZoneMax));
    b.bottom = std::min(b.top + visible.height, static_cast<float>(kZoneMax));
    return b;
}

// With location size 32 and scale 24, the result is 32/24/3 ≈ 0.444 locations, or 10.67 pixels,
// which is the same as 32/3 pixels. Scale 16 would give 0.667, which is capped at 0.5.
float MarkerSize(float scale, float locationSize) {
    if (scale >= locationSize) {
        return 1.0f / 3.0f;
    }
    return std::min(locationSize / scale / 3.0f, 0.5f);
}

int RulerColumnStep(float scale, float glyphWidth) {
    return static_cast<int>(std::ceil(4.0 * glyphWidth / scale));
}

int RulerRowStep(float scale, float glyphHeight) {
    return static_cast<int>(std::ceil(static_cast<double>(glyphHeight) / scale));
}

// Radiation 32 on base 0.2 gives 0.45; any radiation from 64 up gives 0.7.
float MapRadiationAlpha(int radiation, float baseAlpha) {
    return static_cast<float>(std::min(radiation, 64)) / 128.0f + baseAlpha;
}

float MiniMapRadiationAlpha(int radiation, float baseAlpha) {
    return std::min(1.0f, static_cast<float>(std::min(radiation, 128)) / 128.0f + baseAlpha);
}

// 73 days gives 0.2; a year or more is fully dark.
float FogAlpha(int daysSinceUpdate) {
    if (daysSinceUpdate <= 0) {
        return 0;
    }
    return std::min(static_cast<float>(daysSinceUpdate) / 365.0f, 1.0f);
}

MapPoint MiniMapPoint(float x, float y) {
    return {(x + 180.0f) / 361.0f, (180.0f - y) / 361.0f};
}

MapPoint MiniMapPixelToMap(float px, float py, float width, float height) {
    return {361.0f * px / width - 180.0f, 361.0f * py / height - 181.0f};
}

} // namespace orvelle
