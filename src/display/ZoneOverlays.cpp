/*
 * Draws the map overlays with immediate-mode OpenGL in the map plane, where cell (x, y) covers
 * x..x+1 across and -y..-y+1 upwards, so every row is drawn with y negated. Each draw method binds
 * texture 0 to draw untextured and takes its colours and widths from the skin. Outlines switch the
 * polygon mode to lines and set it back to fill. Ruler labels are printed in pixel coordinates
 * between BeginText and EndText.
 */
#include "display/ZoneOverlays.h"

#include "display/GLFont.h"
#include "display/GLUtils.h"
#include "display/Skin.h"
#include "core/model/AutopilotPath.h"
#include "core/model/Location.h"
#include "core/model/Zone.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace orvelle {

namespace {

// Paths sit at 0.6, between the renderer's locked tints (0.5) and markers (0.7); grid, ruler bands
// and selection outline share 0.8 with the renderer's export outlines.
constexpr float kPathDepth = 0.6f;
constexpr float kOutlineDepth = 0.8f;

// Corners (x, y), (x, y + 1), (x + 1, y + 1), (x + 1, y) of a cell as an outline.
void CellOutline(float x, float y, float depth) {
    // Line mode makes the quad draw only its four edges; fill is restored so that later quads are
    // not drawn as outlines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_QUADS);
    glVertex3f(x, y, depth);
    glVertex3f(x, y + 1, depth);
    glVertex3f(x + 1, y + 1, depth);
    glVertex3f(x + 1, y, depth);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Line width 3 when b lies on one of the eight straight lines through a, else 1.
float PreviewLineWidth(const Location& a, const Location& b) {
    // Example: a = (2, 3) and b = (5, 0) give dx = 3 and dy = -3, a diagonal, so 3; b = (5, 1)
    // gives dy = -2, so 1.
    const int dx = b.X() - a.X();
    const int dy = b.Y() - a.Y();
    return dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy) ? 3.0f : 1.0f;
}

// Adds a vertex at the centre of each cell that ForEachCellOnLine yields, with y negated; it only
// adds vertices, so the caller must open and close the GL_LINE_STRIP around it.
void CellLineStrip(const Location& from, const Location& to) {
    ForEachCellOnLine({from.X(), from.Y()}, {to.X(), to.Y()}, [](int x, int y) {
        glVertex3f(static_cast<float>(x) + 0.5f, static_cast<float>(-y) + 0.5f, kPathDepth);
    });
}

// "%d" of a value without touching the heap.
std::string_view FormatLabel(int value, char (&buffer)[16]) {
    // An int needs at most 11 characters, so 16 bytes always fit; the view has no terminator and
    // lasts only until the buffer is formatted again.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return {buffer, static_cast<size_t>(result.ptr - buffer)};
}

} // namespace

ZoneOverlays::ZoneOverlays(const Skin& skin, const GLFont& font) : skin_(skin), font_(font) {}

// Each path is one line strip through the cells between its consecutive points, with a filled
// square on each point; the selected path is 2 wide in the skin's selection colour.
void ZoneOverlays::DrawPaths(const Zone& zone, const PathHighlight& highlight) const {
    glBindTexture(GL_TEXTURE_2D, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Half the side of a point's square: 0.2 for the selected point, set back to 0.1 right after
    // it so that later points stay small.
    float h = 0.1f;
    const PathPoint* selectedPoint = highlight.selectedPoint;
    for (const AutopilotPath& path : zone.Paths()) {
        if (&path == highlight.selectedPath) {
            glLineWidth(2);
            SetGLColor(skin_.selectedPathColor);
        } else {
            glLineWidth(1);
            const Color& c = path.Color();
            glColor4f(c.red, c.green, c.blue, c.alpha);
        }
        const PathPointList& points = path.Points();
        glBegin(GL_LINE_STRIP);
        // A path with fewer than two points adds no vertex.
        for (int k = 0; k + 1 < points.Count(); ++k) {
            CellLineStrip(points[k].Place(), points[k + 1].Place());
        }
        glEnd();

        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glBegin(GL_QUADS);
        for (const PathPoint& point : points) {
            if (&point == selectedPoint) {
                h = 0.2f;
            }
            const float cx = static_cast<float>(point.Place().X()) + 0.5f;
            const float cy = static_cast<float>(-point.Place().Y()) + 0.5f;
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

    // The preview needs both a target and a selected point: one line runs from that point to the
    // target and, if the point has a successor on the selected path, one from the successor,
    // showing the target placed between the two.
    const Location* hover = highlight.previewTarget;
    if (hover != nullptr && selectedPoint != nullptr) {
        SetGLColor(skin_.selectedPathColor);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        // The pop below undoes the stipple and widths set here.
        glPushAttrib(GL_LINE_BIT);
        glLineStipple(3, 0xAAAA);
        const Location& s = selectedPoint->Place();
        glLineWidth(PreviewLineWidth(s, *hover));
        glBegin(GL_LINE_STRIP);
        CellLineStrip(s, *hover);
        glEnd();
        const AutopilotPath* path = highlight.selectedPath;
        // Without a selected path the index is -1, so only the first line is drawn.
        const int index = path != nullptr ? path->Points().IndexOf(selectedPoint) : -1;
        if (index >= 0 && index + 1 < path->Points().Count()) {
            const Location& n = path->Points()[index + 1].Place();
            glLineWidth(PreviewLineWidth(n, *hover));
            glBegin(GL_LINE_STRIP);
            CellLineStrip(n, *hover);
            glEnd();
        }
        glPopAttrib();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Example: left 2.3 and right 5.7 give vertical lines at x = 2..7; horizontal lines lie at y = 1 -
// row, the top edge of each row, from floor(top) to ceil(bottom) + 1.
void ZoneOverlays::DrawGrid(const ZoneBounds& b) const {
    glLineWidth(skin_.gridLineWidth);
    SetGLColor(skin_.gridColor);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBegin(GL_LINES);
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
        glVertex3f(b.right + 1, y, kOutlineDepth);
    }
    glEnd();
}

// First two bands are drawn in map units, pixel sizes divided by the scale: one glyph high along
// the visible top and four glyphs wide down the left. The labels then go over them.
void ZoneOverlays::DrawRuler(const Frame& frame, const Location* selected) const {
    const float s = frame.scale;
    const MapRect& v = frame.visible;
    const ZoneBounds& b = frame.bounds;
    // Labels are laid out with the font's glyph sizes (8 x 16 unless a font was never built).
    const float fw = font_.glyphWidth > 0 ? font_.glyphWidth : 8;
    const float fh = font_.glyphHeight > 0 ? font_.glyphHeight : 16;

    SetGLColor(skin_.gridColor);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBegin(GL_QUADS);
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
    char buffer[16];
    // Only every cs-th column gets a label; % is 0 for negative multiples too, so columns left of
    // 0 are labelled alike.
    const int cs = RulerColumnStep(s, fw);
    BeginText(font_, frame.width, frame.height);
    const int xEnd = static_cast<int>(std::floor(b.right));
    for (int cellX = static_cast<int>(std::floor(b.left)); cellX <= xEnd; ++cellX) {
        if (cellX % cs != 0 || cellX < kZoneMin || cellX > kZoneMax) {
            continue;
        }
        const std::string_view text = FormatLabel(cellX, buffer);
        const std::optional<float> x =
            RulerColumnLabelX(cellX, v.left, s, static_cast<int>(text.size()), fw);
        if (!x) {
            continue;
        }
        // The selected column's label uses the selection colour, and the liner colour is restored
        // for the next label.
        const bool highlight = selected != nullptr && selected->X() == cellX;
        if (highlight) {
            SetGLColor(skin_.selectionColor);
        }
        PrintText(font_, text, *x, 0);
        if (highlight) {
            SetGLColor(skin_.linerColor);
        }
    }
    const int rs = RulerRowStep(s, fh);
    const int yEnd = static_cast<int>(std::ceil(b.bottom));
    for (int cellY = static_cast<int>(std::ceil(b.top)); cellY <= yEnd; ++cellY) {
        if (cellY % rs != 0 || cellY < kZoneMin || cellY > kZoneMax) {
            continue;
        }
        const std::optional<float> y = RulerRowLabelY(cellY, v.top, s, fh);
        if (!y) {
            continue;
        }
        const std::string_view text = FormatLabel(cellY, buffer);
        const bool highlight = selected != nullptr && selected->Y() == cellY;
        if (highlight) {
            SetGLColor(skin_.selectionColor);
        }
        // Centred in the four-glyph band: with 8-pixel glyphs, "-12" starts at (4 - 3) * 8 / 2 = 4
        // pixels.
        PrintText(font_, text, (4 - static_cast<float>(text.size())) * fw / 2, *y);
        if (highlight) {
            SetGLColor(skin_.linerColor);
        }
    }
    EndText();
}

void ZoneOverlays::DrawSelection(const Location& selected) const {
    glLineWidth(skin_.selectionLineWidth);
    SetGLColor(skin_.selectionColor);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Row y is drawn at -y, so the outline covers the same square the renderer fills for the cell.
    CellOutline(static_cast<float>(selected.X()), static_cast<float>(-selected.Y()), kOutlineDepth);
}

} // namespace orvelle
