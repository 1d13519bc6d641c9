#pragma once

#include "display/MapGeometry.h"

// The overlays of a map frame, drawn over the location layers in the same drawing plane:
// autopilot paths with the preview of an insertion, the grid, the ruler and the outline of the
// selected location. It owns no GL object (labels use the font of the skin's textures) and leaves
// the polygon mode filled and the line stipple solid.
namespace orvelle {

class AutopilotPath;
class Location;
class PathPoint;
class Skin;
class Zone;
struct GLFont;

class ZoneOverlays {
public:
    // What the paths layer singles out: the selected path and point, and the location a point
    // would be inserted towards (none: no preview).
    struct PathHighlight {
        const AutopilotPath* selectedPath = nullptr;
        const PathPoint* selectedPoint = nullptr;
        const Location* previewTarget = nullptr;
    };

    // Where a frame stands: pixels per location, the visible part of the map plane, that part
    // clipped to the zone, and the surface size in pixels (for the ruler's labels).
    struct Frame {
        float scale = 32;
        MapRect visible;
        ZoneBounds bounds;
        float width = 0;
        float height = 0;
    };

    ZoneOverlays(const Skin& skin, const GLFont& font);

    void DrawPaths(const Zone& zone, const PathHighlight& highlight) const;
    void DrawGrid(const ZoneBounds& bounds) const;
    // Labels the visible columns and rows, those of the selected location (if any) highlighted.
    void DrawRuler(const Frame& frame, const Location* selected) const;
    void DrawSelection(const Location& selected) const;

private:
    const Skin& skin_;
    const GLFont& font_;
};

} // namespace orvelle
