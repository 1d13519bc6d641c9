/*
 * Keeps three RGBA pictures of the zone, one pixel per location, for terrain, monsters and
 * radiation, and draws them on the minimap with portal lines and the outline of the visible map
 * rectangle. Rebuild fills every pixel. UpdateLocation refreshes one pixel and lists it in
 * changed_, or sets allChanged_ once the list is full. Upload then sends either whole pictures or
 * just those pixels to the textures and clears the record, and CreateTextures clears it too
 * because fresh textures already match the pictures.
 */
#include "display/MiniMap.h"

#include "display/GLUtils.h"
#include "display/Skin.h"
#include "core/model/Location.h"
#include "core/model/PortalWay.h"
#include "core/model/Zone.h"
#include "core/picture/MiniMapColors.h"
#include "core/view/ZoneView.h"

#include <algorithm>
#include <utility>

namespace orvelle {

namespace {

// The 361 used texels of the 512-texel pictures.
constexpr float kUsed = 361.0f / 512.0f;

// Texel row 0, which SetPixels fills from map y -180, lands at plane y 1, near where MiniMapPoint
// places y = -180 (360/361).
void PictureQuad(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 1);
    glTexCoord2f(kUsed, 0);
    glVertex2f(1, 1);
    glTexCoord2f(kUsed, kUsed);
    glVertex2f(1, 0);
    glTexCoord2f(0, kUsed);
    glVertex2f(0, 0);
    glEnd();
}

void MiniMapVertex(float x, float y, float depth = 0) {
    const MapPoint p = MiniMapPoint(x, y);
    glVertex3f(p.x, p.y, depth);
}

} // namespace

MiniMap::MiniMap(const ZoneView& view, const Skin& skin) : view_(view), skin_(skin) {
    // Reserved once, so pushes up to the cap reuse this memory.
    changed_.reserve(kMaxChangedPixels);
    Rebuild();
}

void MiniMap::SetPixels(const Location& loc, const MiniMapPalette& palette) {
    // Location -180 becomes pixel 0, and location 180 becomes pixel 360.
    const int px = loc.X() - kZoneMin;
    const int py = loc.Y() - kZoneMin;
    // One rule whether the whole picture is rebuilt or one location is refreshed, shared with the
    // console tool's minimap picture.
    const MiniMapPixel pixel = MiniMapPixelOf(loc, palette);
    terrainBitmap_.SetPixel(px, py, pixel.terrain);
    monsterBitmap_.SetPixel(px, py, pixel.monster);
    radiationBitmap_.SetPixel(px, py, pixel.radiation);
}

void MiniMap::Rebuild() {
    allChanged_ = true;
    // Marks everything changed, so the next Upload sends whole pictures.
    changed_.clear();
    const Zone* zone = view_.CurrentZone();
    if (zone == nullptr) {
        terrainBitmap_.Fill(255, 0, 0, 0);
        radiationBitmap_.Fill(0, 0, 0, 0);
        monsterBitmap_.Fill(0, 0, 0, 0);
    } else {
        // The palette is fetched once for all 361 x 361 locations.
        const MiniMapPalette palette = skin_.MiniMapColors();
        for (int cellX = kZoneMin; cellX <= kZoneMax; ++cellX) {
            for (int cellY = kZoneMin; cellY <= kZoneMax; ++cellY) {
                SetPixels(*zone->LocationAt(cellX, cellY), palette);
            }
        }
    }
}

void MiniMap::UpdateLocation(const Location& location) {
    SetPixels(location, skin_.MiniMapColors());
    // The pictures are updated even while a full upload is pending; only the per-pixel record is
    // skipped.
    if (allChanged_) {
        return;
    }
    const CellCoord pixel{location.X() - kZoneMin, location.Y() - kZoneMin};
    // A pixel changed twice is listed once, using a linear search bounded by kMaxChangedPixels.
    if (std::find(changed_.begin(), changed_.end(), pixel) != changed_.end()) {
        return;
    }
    // Past the cap, one full upload replaces many single-pixel ones.
    if (changed_.size() == kMaxChangedPixels) {
        allChanged_ = true;
        changed_.clear();
        return;
    }
    changed_.push_back(pixel);
}

void MiniMap::CreateTextures() {
    terrainTexture_ = terrainBitmap_.MakeTexture();
    radiationTexture_ = radiationBitmap_.MakeTexture();
    monsterTexture_ = monsterBitmap_.MakeTexture();
    allChanged_ = false;
    changed_.clear();
}

void MiniMap::ReleaseTextures() {
    for (GLuint* texture : {&terrainTexture_, &radiationTexture_, &monsterTexture_}) {
        // Zero marks a texture that was never made, and resetting to zero means a second call
        // deletes nothing.
        if (*texture != 0) {
            glDeleteTextures(1, texture);
            *texture = 0;
        }
    }
}

void MiniMap::Upload() {
    if (!HasTextures()) {
        // An early return here leaves allChanged_ and changed_ as they are.
        return; // the textures are made from the pictures when the context comes
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::pair<GLuint, const RawBitmap*> uploads[] = {
        {terrainTexture_, &terrainBitmap_},
        {radiationTexture_, &radiationBitmap_},
        {monsterTexture_, &monsterBitmap_},
    };
    for (const auto& [texture, bitmap] : uploads) {
        glBindTexture(GL_TEXTURE_2D, texture);
        if (allChanged_) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bitmap->Width(), bitmap->Height(), GL_RGBA,
                            GL_UNSIGNED_BYTE, bitmap->Pixels());
            continue;
        }
        // A changed pixel alone: the texture is the same as after copying the whole picture.
        for (const CellCoord pixel : changed_) {
            // Byte offset of the pixel: in a 512-wide picture, pixel (2, 1) starts at (512 + 2) *
            // 4 = 2056.
            const size_t offset =
                (static_cast<size_t>(pixel.y) * static_cast<size_t>(bitmap->Width()) +
                 static_cast<size_t>(pixel.x)) *
                4;
            glTexSubImage2D(GL_TEXTURE_2D, 0, pixel.x, pixel.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            bitmap->Pixels() + offset);
        }
    }
    // The record is cleared only after all three textures have taken the same changes.
    allChanged_ = false;
    changed_.clear();
}

void MiniMap::Draw(const MapRect& v) const {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    PictureQuad(terrainTexture_);
    // The monster and radiation pictures are painted over the terrain in that order, each only
    // when its switch is on.
    if (view_.MinimapMonsters()) {
        PictureQuad(monsterTexture_);
    }
    if (view_.MinimapRadiation()) {
        PictureQuad(radiationTexture_);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Line mode for the portal lines and so that the viewport rectangle draws as an outline.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    const Zone* zone = view_.CurrentZone();
    if (view_.MinimapPortals() && zone != nullptr) {
        glLineWidth(1);
        SetGLColor(skin_.minimapPortalColor);
        const Location* selected = view_.Selected();
        glBegin(GL_LINES);
        for (const PortalWay& way : zone->PortalWays()) {
            const Location* source = way.Source();
            const Location* target = way.Target();
            // Only ways leaving the selected location for a target in the same zone are drawn.
            // With nothing selected, no non-null source matches, so no line is drawn.
            if (source == nullptr || target == nullptr || source != selected ||
                &target->ParentZone() != zone) {
                continue;
            }
            MiniMapVertex(static_cast<float>(source->X()), static_cast<float>(source->Y()), 1);
            MiniMapVertex(static_cast<float>(target->X()), static_cast<float>(target->Y()), 1);
        }
        glEnd();
    }

    glLineWidth(1);
    SetGLColor(skin_.selectionColor);
    glBegin(GL_QUADS);
    // The main map's visible rectangle, converted corner by corner from map coordinates.
    MiniMapVertex(v.left, v.top);
    MiniMapVertex(v.left, v.top + v.height);
    MiniMapVertex(v.left + v.width, v.top + v.height);
    MiniMapVertex(v.left + v.width, v.top);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace orvelle
