// The zone renderer of ZoneViewport: one frame of the current zone on the map surface, a pass
// over the visible locations with up to thirteen layers each, then the overlays (paths, grid,
// ruler, selection outline).
#include "display/GLSurface.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "model/AutopilotPath.h"
#include "model/Date.h"
#include "model/Location.h"
#include "model/Zone.h"
#include "view/ZoneView.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <tuple>

namespace orvelle {

namespace {

// Depth of each layer in the drawing plane; the frame's projection keeps -1..1.
constexpr float kGroundDepth = 0;
// Depth only decides what covers what when kMapDepthTest turns the depth test on. Otherwise the
// order of the draws decides it.
constexpr float kRoadDepth = 0.1f;
constexpr float kBuildingDepth = 0.3f;
constexpr float kTintDepth = 0.4f;
constexpr float kLockedDepth = 0.5f;
constexpr float kPathDepth = 0.6f;
constexpr float kMarkerDepth = 0.7f;
constexpr float kFogDepth = 0.75f;
constexpr float kOutlineDepth = 0.8f;

constexpr Color kOpaqueWhite{1, 1, 1, 1};

void BindTexture(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Corners (x, y), (x, y + 1), (x + 1, y + 1), (x + 1, y) of a cell as an outline.
void CellOutline(float x, float y, float depth) {
    // Line mode is set for this quad alone, then fill mode is restored, because every other draw
    // here expects fill.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_QUADS);
    glVertex3f(x, y, depth);
    glVertex3f(x, y + 1, depth);
    glVertex3f(x + 1, y + 1, depth);
    glVertex3f(x + 1, y, depth);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// A sprite square given by its four corners in drawing order, texture (0,0),(1,0),(1,1),(0,1).
void MarkerQuad(LayerBatch& layer, GLuint texture, const MapPoint (&corners)[4]) {
    // Texture corners pair with the corners in the caller's order, so the first corner always gets
    // texel (0, 0).
    static constexpr float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    layer.BeginQuad(texture, kOpaqueWhite);
    for (int i = 0; i < 4; ++i) {
        layer.Corner(kTex[i][0], kTex[i][1], corners[i].x, corners[i].y, kMarkerDepth);
    }
}

// The far end of a segment (p0) runs from s = 0 to the middle of the location (p1) at s = 1.
void RoadSegment(LayerBatch& layer, GLuint texture, const Quad& quad, float x, float y) {
    // The segment's location-local corners are shifted by the cell's lower-left corner (x, y) and
    // placed at kRoadDepth.
    static constexpr float kTex[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    layer.BeginQuad(texture, kOpaqueWhite);
    for (int i = 0; i < 4; ++i) {
        layer.Corner(kTex[i][0], kTex[i][1], quad[i].x + x, quad[i].y + y, kRoadDepth);
    }
}

// Line width 3 when b lies on one of the eight straight lines through a, else 1.
float PreviewLineWidth(const Location& a, const Location& b) {
    // From (0, 0), the points (0, 5), (4, 0) and (3, -3) give 3, while (3, 1) gives 1.
    const int dx = b.X() - a.X();
    const int dy = b.Y() - a.Y();
    return dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy) ? 3.0f : 1.0f;
}

void CellLineStrip(const Location& from, const Location& to) {
    // Appends each cell's centre, with map y negated, to the strip the caller has opened. A leg
    // inside one cell adds nothing, and consecutive legs both add their shared cell.
    ForEachCellOnLine({from.X(), from.Y()}, {to.X(), to.Y()}, [](int x, int y) {
        glVertex3f(static_cast<float>(x) + 0.5f, static_cast<float>(-y) + 0.5f, kPathDepth);
    });
}

// "%d" of a value without touching the heap.
std::string_view FormatLabel(int value, char (&buffer)[16]) {
    // For -180 this writes the four chars -180 and returns a view of length 4. The buffer gets no
    // terminator, so only the view's length bounds the text.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return {buffer, static_cast<size_t>(result.ptr - buffer)};
}

} // namespace

void ZoneViewport::RenderMap() {
    // Without a map surface there is nothing to make current or draw into.
    if (mapBox_ == nullptr) {
        return;
    }
    // Both values come from view state only, so they are taken before the surface is made current.
    const MapRect visible = VisibleRect();
    const float markerSize = MarkerSize(view_.Scale(), skin_.locationSize);
    MakeMapCurrent();
    SetMapViewport();
    glClearColor(0, 0, 0, 1);
    // The clear runs before the zone check, so a view with no zone leaves the surface black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Zone* zone = view_.CurrentZone();
    if (zone == nullptr) {
        return;
    }
    // With the depth test off, the fixed order of layers and overlays alone decides what covers
    // what.
    if (kMapDepthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glLoadIdentity();
    // One clipped rectangle serves both the locations and the grid. The ruler also gets the
    // unclipped one for its bands and label positions.
    const ZoneBounds bounds = ClipToZone(visible);
    RenderLocations(*zone, bounds, markerSize);
    if (view_.Paths()) {
        RenderPaths(*zone);
    }
    if (view_.Grid()) {
        RenderGrid(bounds);
    }
    if (view_.Liner()) {
        RenderRuler(visible, bounds);
    }
    // The selection outline is drawn last in every frame, whatever the view's switches are.
    RenderSelection();
}

// Gathers each visible location's quads into one batch per layer, then draws the batches in enum
// order, so each layer covers the earlier ones across all locations at once.
void ZoneViewport::RenderLocations(const Zone& zone, const ZoneBounds& bounds, float markerSize) {
    enum Layer {
        Ground,
        Roads,
        Building,
        Dome,
        TpkMarker,
        Monsters,
        Radiation,
        Locked,
        ExportMark,
        Protected,
        UniqueMarker,
        Sign,
        Fog,
        LayerCount
    };
    // Ties the enum to the size of layers_, so adding a layer in only one of the two places fails
    // to build.
    static_assert(LayerCount == std::tuple_size_v<decltype(layers_)>);
    // Drops last frame's quads but keeps their memory.
    for (LayerBatch& layer : layers_) {
        layer.Clear();
    }

    const float m = markerSize;
    // The clock is read once, so every location in the frame ages against the same moment.
    const int64_t now = LocalWallClockSeconds();
    // floor and ceil take in partly visible locations: left -10.3 and right 9.7 visit columns -11
    // through 10.
    const int x0 = static_cast<int>(std::floor(bounds.left));
    const int x1 = static_cast<int>(std::ceil(bounds.right));
    const int y0 = static_cast<int>(std::floor(bounds.top));
    const int y1 = static_cast<int>(std::ceil(bounds.bottom));
    // The view's switches are read once per frame rather than once per location.
    const bool simple = view_.Simple();
    const bool roads = view_.Roads();
    const bool buildings = view_.Buildings();
    const bool kupol = view_.Kupol();
    const bool tpk = view_.Tpk();
    const bool monsters = view_.Monsters();
    const bool radiation = view_.Radiation();
    const bool signs = view_.Signs();
    const bool fog = view_.FogOfWar();

    for (int cellX = x0; cellX <= x1; ++cellX) {
        for (int cellY = y0; cellY <= y1; ++cellY) {
            const Location* location = zone.LocationAt(cellX, cellY);
            // A position without a location gets no quads, not even ground.
            if (location == nullptr) {
                continue;
            }
            const Location& loc = *location;
            const float x = static_cast<float>(cellX);
            // Drawing coordinates negate map y, so the location in map row 5 has its lower-left
            // corner at drawing y -5.
            const float y = static_cast<float>(-cellY);

            // Codes outside the vocabulary draw like the kinds without a texture.
            const uint8_t ground = loc.Ground();
            if (simple) {
                // Forcing alpha to 1 keeps the ground opaque, which is what lets the draw loop
                // below turn blending off for this layer.
                Color color = ground < skin_.groundColors.size() ? skin_.groundColors[ground]
                                                                 : Color{0, 0, 0, 1};
                color.alpha = 1;
                layers_[Ground].CellQuad(0, color, x, y, kGroundDepth);
            } else {
                layers_[Ground].CellQuad(
                    ground < skin_.groundTextures.size() ? skin_.groundTextures[ground] : 0,
                    kOpaqueWhite, x, y, kGroundDepth);
            }

            const uint8_t roadType = loc.RoadType();
            // A road is drawn only with a road type, the roads switch on, and either a stored form
            // or the automatic flag.
            if (roadType != 0 && roads && (loc.RoadForm() != 0 || loc.AutoRoadForm())) {
                const GLuint texture =
                    roadType < skin_.roadTextures.size() ? skin_.roadTextures[roadType] : 0;
                // An automatic form without neighbouring roads shows the four diagonals.
                const unsigned form = loc.RoadForm() != 0 ? loc.RoadForm() : 0x55u;
                for (int d = 0; d < 8; ++d) {
                    // Bit d selects the segment towards neighbour d; for example, form 0x03 draws
                    // segments 0 and 1.
                    if ((form >> d) & 1u) {
                        RoadSegment(layers_[Roads], texture, roadSegments_[d], x, y);
                    }
                }
            }

            if (buildings && !loc.Buildings().Empty()) {
                // Draws one quad per location however many buildings it has, with the texture the
                // skin gives for MaxKind.
                layers_[Building].CellQuad(skin_.BuildingTexture(loc.Buildings().MaxKind()),
                                           kOpaqueWhite, x, y, kBuildingDepth);
            }
            if (kupol && loc.Dome()) {
                layers_[Dome].CellQuad(0, skin_.domeColor, x, y, kTintDepth);
            }
            if (tpk && loc.HasTpk()) {
                // An m-by-m marker in the corner at (x, y).
                MarkerQuad(layers_[TpkMarker], skin_.tpkSignTexture,
                           {{x, y + m}, {x + m, y + m}, {x + m, y}, {x, y}});
            }
            if (monsters && loc.MonsterLevel() > 5) {
                layers_[Monsters].CellQuad(0, skin_.monsterColor, x, y, kTintDepth);
            }
            if (radiation && loc.Radiation() > 0) {
                Color color = skin_.radiationColor;
                // Base alpha 0.3 with radiation 16 gives 16/128 + 0.3 = 0.425.
                color.alpha = MapRadiationAlpha(loc.Radiation(), skin_.radiationColor.alpha);
                layers_[Radiation].CellQuad(0, color, x, y, kTintDepth);
            }
            if (loc.Locked()) {
                // Locked locations are tinted whatever the view's switches are.
                layers_[Locked].CellQuad(0, skin_.lockedColor, x, y, kLockedDepth);
            }
            if (loc.ExportMark()) {
                // Built corner by corner instead of with CellQuad. CellQuad would stretch a column
                // of marked cells into one tall quad, and line mode would then outline the whole
                // column instead of each cell.
                LayerBatch& outline = layers_[ExportMark];
                outline.BeginQuad(0, skin_.exportColor);
                outline.Corner(0, 0, x, y, kOutlineDepth);
                outline.Corner(0, 0, x, y + 1, kOutlineDepth);
                outline.Corner(0, 0, x + 1, y + 1, kOutlineDepth);
                outline.Corner(0, 0, x + 1, y, kOutlineDepth);
            }
            if (signs && loc.Protected()) {
                layers_[Protected].CellQuad(0, skin_.protectedColor, x, y, kLockedDepth);
            }
            if (signs && loc.Unique()) {
                // An m-by-m marker in the corner at (x, y + 1).
                MarkerQuad(layers_[UniqueMarker], skin_.uniqueSignTexture,
                           {{x, y + 1}, {x + m, y + 1}, {x + m, y + 1 - m}, {x, y + 1 - m}});
            }
            const uint8_t sign = loc.Sign();
            if (signs && sign != 0) {
                MarkerQuad(layers_[Sign],
                           sign < skin_.signTextures.size() ? skin_.signTextures[sign] : 0,
                           {{x + 0.5f, y + 0.5f}, {x + 1, y + 0.5f}, {x + 1, y}, {x + 0.5f, y}});
            }
            if (fog) {
                const float alpha = FogAlpha(loc.DaysSinceUpdate(now));
                // A location updated today, or of unknown age, adds no quad at all.
                if (alpha > 0) {
                    layers_[Fog].CellQuad(0, {0, 0, 0, alpha}, x, y, kFogDepth);
                }
            }
        }
    }

    // Ground is drawn first with blending off; every later layer draws with blending on.
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (layer == Ground) {
            // Ground is opaque (textures without alpha, colours forced opaque): blending it
            // changes nothing but costs a read of every pixel.
            glDisable(GL_BLEND);
            layers_[layer].Draw();
            glEnable(GL_BLEND);
        } else if (layer == ExportMark) {
            // An empty outline layer is skipped, and with it the width and polygon-mode changes.
            if (layers_[layer].Empty()) {
                continue;
            }
            glLineWidth(skin_.exportLineWidth);
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            layers_[layer].Draw();
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        } else if (!kMapDepthTest && (layer == Dome || layer == Monsters || layer == Radiation ||
                                      layer == Locked || layer == Protected || layer == Fog)) {
            // Flat tints have no texels to cut out, and without depth writes a fragment of alpha
            // 0 blends back to the pixel it covers: the alpha test changes nothing here but costs
            // the software renderer a tenth of each blended pixel.
            glDisable(GL_ALPHA_TEST);
            layers_[layer].Draw();
            glEnable(GL_ALPHA_TEST);
        } else {
            layers_[layer].Draw();
        }
    }
}

// Draws each path of the zone as a line strip through the cells of its legs, then a filled square
// on each of its points. While hover tracking is on, it also draws preview lines to the hovered
// location.
void ZoneViewport::RenderPaths(const Zone& zone) {
    BindTexture(0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Half the side of a point square: 0.2 for the selected point and 0.1 for all others.
    float h = 0.1f;
    const PathPoint* selectedPoint = view_.SelectedPathPoint();
    for (const AutopilotPath& path : zone.Paths()) {
        // Only the view's selected path gets width 2 and the skin's colour; every other path uses
        // its own colour.
        if (&path == view_.SelectedPath()) {
            glLineWidth(2);
            SetGLColor(skin_.selectedPathColor);
        } else {
            glLineWidth(1);
            const PathColor& c = path.Color();
            glColor4f(c.red, c.green, c.blue, c.alpha);
        }
        const PathPointList& points = path.Points();
        // Each path gets one strip, and a path with fewer than two points adds no vertex to it.
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k + 1 < points.Count(); ++k) {
            CellLineStrip(points[k].Place(), points[k + 1].Place());
        }
        glEnd();

        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glBegin(GL_QUADS);
        for (const PathPoint& point : points) {
            // h is enlarged for this one square and reset right after it, so the points that
            // follow keep 0.1.
            if (&point == selectedPoint) {
                h = 0.2f;
            }
            const float cx = static_cast<float>(point.Place().X()) + 0.5f;
            const float cy = static_cast<float>(-point.Place().Y()) + 0.5f;
            // The corners sit at the point's cell centre ± h in drawing coordinates.
            glVertex3f(cx - h, cy - h, kPathDepth);
            glVertex3f(cx - h, cy + h, kPathDepth);
            glVertex3f(cx + h, cy + h, kPathDepth);
            glVertex3f(cx + h, cy - h, kPathDepth);
            if (&point == selectedPoint) {
                h = 0.1f;
            }
        }
        glEnd();
    }

    const Location* hover = view_.Hover();
    // The preview needs hover tracking, a hovered location and a selected point; without any of
    // these no line is drawn.
    if (view_.HoverTracking() && hover != nullptr && selectedPoint != nullptr) {
        SetGLColor(skin_.selectedPathColor);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        // Saves the line state so the preview's width and stipple do not carry past this block.
        glPushAttrib(GL_LINE_BIT);
        glLineStipple(3, 0xAAAA);
        const Location& s = selectedPoint->Place();
        glLineWidth(PreviewLineWidth(s, *hover));
        glBegin(GL_LINE_STRIP);
        CellLineStrip(s, *hover);
        glEnd();
        const AutopilotPath* path = view_.SelectedPath();
        // The index is -1 when no path is selected or IndexOf misses the point, and -1 skips the
        // second line.
        const int index = path != nullptr ? path->Points().IndexOf(selectedPoint) : -1;
        // The second line runs from the point after the selected one, when there is one, to the
        // hovered location.
        if (index >= 0 && index + 1 < path->Points().Count()) {
            const Location& n = path->Points()[index + 1].Place();
            glLineWidth(PreviewLineWidth(n, *hover));
            glBegin(GL_LINE_STRIP);
            CellLineStrip(n, *hover);
            glEnd();
        }
        glPopAttrib();
    }
    // Fill mode is restored for later draws, whether or not the preview ran.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Location column x spans drawing x to x + 1, and row y spans -y to 1 - y, so the horizontal lines
// sit at 1 - y.
void ZoneViewport::RenderGrid(const ZoneBounds& b) {
    glLineWidth(skin_.gridLineWidth);
    SetGLColor(skin_.gridColor);
    BindTexture(0);
    glBegin(GL_LINES);
    // Goes one column past ceil(right) so that the right edge of the last visited column also gets
    // a line.
    const int x1 = static_cast<int>(std::ceil(b.right)) + 1;
    for (int cellX = static_cast<int>(std::floor(b.left)); cellX <= x1; ++cellX) {
        const float x = static_cast<float>(cellX);
        glVertex3f(x, 1 - b.top, kOutlineDepth);
        glVertex3f(x, -b.bottom, kOutlineDepth);
    }
    const int y1 = static_cast<int>(std::ceil(b.bottom)) + 1;
    for (int cellY = static_cast<int>(std::floor(b.top)); cellY <= y1; ++cellY) {
        const float y = 1 - static_cast<float>(cellY);
        glVertex3f(b.left, y, kOutlineDepth);
        // Horizontal lines reach right + 1, the same last edge the vertical lines reach.
        glVertex3f(b.right + 1, y, kOutlineDepth);
    }
    glEnd();
}

// Paints two gridColor bands in map units, then places the labels in surface pixels between
// BeginText and EndText.
void ZoneViewport::RenderRuler(const MapRect& v, const ZoneBounds& b) {
    const float s = view_.Scale();
    const GLFont& font = skin_.font;
    // Labels are laid out with the font's glyph sizes (8 x 16 unless a font was never built).
    const float fw = font.glyphWidth > 0 ? font.glyphWidth : 8;
    const float fh = font.glyphHeight > 0 ? font.glyphHeight : 16;

    SetGLColor(skin_.gridColor);
    BindTexture(0);
    glBegin(GL_QUADS);
    // The top band spans the full view width and is fh pixels high (fh / s map units). The left
    // band is 4 * fw pixels wide and spans the full view height.
    glVertex3f(v.left, -v.top, kOutlineDepth);
    glVertex3f(v.left + v.width, -v.top, kOutlineDepth);
    glVertex3f(v.left + v.width, -v.top - fh / s, kOutlineDepth);
    glVertex3f(v.left, -v.top - fh / s, kOutlineDepth);
    glVertex3f(v.left, -v.top, kOutlineDepth);
    glVertex3f(v.left + 4 * fw / s, -v.top, kOutlineDepth);
    glVertex3f(v.left + 4 * fw / s, -v.top - v.height, kOutlineDepth);
    glVertex3f(v.left, -v.top - v.height, kOutlineDepth);
    glEnd();

    SetGLColor(skin_.linerColor);
    const Location* selected = view_.Selected();
    char buffer[16];
    // Only every cs-th column is labelled; scale 16 with 8-pixel glyphs gives ceil(32 / 16) = 2.
    const int cs = RulerColumnStep(s, fw);
    BeginText(font, static_cast<float>(mapWidth_), static_cast<float>(mapHeight_));
    const int xEnd = static_cast<int>(std::floor(b.right));
    for (int cellX = static_cast<int>(std::floor(b.left)); cellX <= xEnd; ++cellX) {
        // The % test keeps multiples of the step, negative ones included, and the range test keeps
        // only columns inside the zone.
        if (cellX % cs != 0 || cellX < kZoneMin || cellX > kZoneMax) {
            continue;
        }
        const std::string_view text = FormatLabel(cellX, buffer);
        const bool highlight = selected != nullptr && selected->X() == cellX;
        if (highlight) {
            SetGLColor(skin_.selectionColor);
        }
        // Centres the label over its column in pixels. With scale 32, visible left -10, column 0
        // and one 8-pixel glyph: (10 + 0.5) * 32 - 4 = 332.
        PrintText(font, text,
                  (static_cast<float>(cellX) - v.left + 0.5f) * s -
                      static_cast<float>(text.size()) * fw / 2,
                  0);
        // Switches back to the ruler colour, so only the selected column's label is highlighted.
        if (highlight) {
            SetGLColor(skin_.linerColor);
        }
    }
    const int rs = RulerRowStep(s, fh);
    const int yEnd = static_cast<int>(std::ceil(b.bottom));
    // Rows start at ceil(top), the row that owns the top edge under CellAtMapPoint's ceil rule.
    for (int cellY = static_cast<int>(std::ceil(b.top)); cellY <= yEnd; ++cellY) {
        if (cellY % rs != 0 || cellY < kZoneMin || cellY > kZoneMax) {
            continue;
        }
        const std::string_view text = FormatLabel(cellY, buffer);
        const bool highlight = selected != nullptr && selected->Y() == cellY;
        if (highlight) {
            SetGLColor(skin_.selectionColor);
        }
        // Row cellY owns map y from cellY - 1 to cellY, so its middle lies (cellY - v.top) * s - s
        // / 2 pixels down. Subtracting fh / 2 gives the label's top edge, and (4 - length) * fw /
        // 2 centres it in the four-glyph band.
        PrintText(font, text, (4 - static_cast<float>(text.size())) * fw / 2,
                  (static_cast<float>(cellY) - v.top) * s - s / 2 - fh / 2);
        if (highlight) {
            SetGLColor(skin_.linerColor);
        }
    }
    EndText();
}

void ZoneViewport::RenderSelection() {
    const Location* selected = view_.Selected();
    if (selected == nullptr) {
        return;
    }
    glLineWidth(skin_.selectionLineWidth);
    SetGLColor(skin_.selectionColor);
    BindTexture(0);
    // Outlines the selected location's cell in drawing coordinates; CellOutline leaves fill mode
    // on.
    CellOutline(static_cast<float>(selected->X()), static_cast<float>(-selected->Y()),
                kOutlineDepth);
}

} // namespace orvelle
