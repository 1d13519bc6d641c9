// The minimap of ZoneViewport: the whole zone one pixel per location in three pictures (terrain,
// radiation, monsters), drawn with the portal ways of the selected location and the frame of the
// part the map surface shows.
#include "display/GLSurface.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "model/Location.h"
#include "model/PortalWay.h"
#include "model/Zone.h"
#include "view/ZoneView.h"

namespace orvelle {

namespace {

constexpr Color kTransparent{0, 0, 0, 0};
constexpr Color kOpaqueBlack{0, 0, 0, 1};
// The 361 used texels of the 512-texel pictures.
constexpr float kUsed = 361.0f / 512.0f;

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

void ZoneViewport::SetMiniMapPixels(const Location& loc) {
    const int px = loc.X() - kZoneMin;
    const int py = loc.Y() - kZoneMin;
    // The road colour where there is a road, else the ground colour: the same rule whether the
    // whole picture is rebuilt or one location is refreshed.
    const uint8_t road = loc.RoadType();
    const uint8_t ground = loc.Ground();
    Color terrain = kOpaqueBlack;
    if (road != 0) {
        terrain = road < skin_.roadColors.size() ? skin_.roadColors[road] : kOpaqueBlack;
    } else if (ground < skin_.groundColors.size()) {
        terrain = skin_.groundColors[ground];
    }
    terrainBitmap_->SetPixel(px, py, terrain);
    monsterBitmap_->SetPixel(px, py, loc.MonsterLevel() > 5 ? skin_.monsterColor : kTransparent);
    if (loc.Radiation() > 0) {
        Color color = skin_.radiationColor;
        color.alpha = MiniMapRadiationAlpha(loc.Radiation(), skin_.radiationColor.alpha);
        radiationBitmap_->SetPixel(px, py, color);
    } else {
        radiationBitmap_->SetPixel(px, py, kTransparent);
    }
}

void ZoneViewport::RebuildMiniMap() {
    const Zone* zone = view_.CurrentZone();
    if (zone == nullptr) {
        terrainBitmap_->Fill(255, 0, 0, 0);
        radiationBitmap_->Fill(0, 0, 0, 0);
        monsterBitmap_->Fill(0, 0, 0, 0);
    } else {
        for (int cellX = kZoneMin; cellX <= kZoneMax; ++cellX) {
            for (int cellY = kZoneMin; cellY <= kZoneMax; ++cellY) {
                SetMiniMapPixels(*zone->LocationAt(cellX, cellY));
            }
        }
    }
    UploadMiniMap();
}

void ZoneViewport::UpdateMiniMapLocation(const Location& location) {
    SetMiniMapPixels(location);
    UploadMiniMap();
}

void ZoneViewport::UploadMiniMap() {
    if (miniMapBox_ == nullptr || terrainTexture_ == 0) {
        return; // no context yet: the textures are made from the pictures when it comes
    }
    MakeMiniMapCurrent();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::pair<GLuint, const RawBitmap*> uploads[] = {
        {terrainTexture_, terrainBitmap_.get()},
        {radiationTexture_, radiationBitmap_.get()},
        {monsterTexture_, monsterBitmap_.get()},
    };
    for (const auto& [texture, bitmap] : uploads) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bitmap->Width(), bitmap->Height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, bitmap->Pixels());
    }
}

void ZoneViewport::RenderMiniMap() {
    if (miniMapBox_ == nullptr) {
        return;
    }
    MakeMiniMapCurrent();
    SetMiniMapViewport();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    PictureQuad(terrainTexture_);
    if (view_.MinimapMonsters()) {
        PictureQuad(monsterTexture_);
    }
    if (view_.MinimapRadiation()) {
        PictureQuad(radiationTexture_);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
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
            if (source == nullptr || target == nullptr || source != selected ||
                &target->ParentZone() != zone) {
                continue;
            }
            MiniMapVertex(static_cast<float>(source->X()), static_cast<float>(source->Y()), 1);
            MiniMapVertex(static_cast<float>(target->X()), static_cast<float>(target->Y()), 1);
        }
        glEnd();
    }

    const MapRect v = VisibleRect();
    glLineWidth(1);
    SetGLColor(skin_.selectionColor);
    glBegin(GL_QUADS);
    MiniMapVertex(v.left, v.top);
    MiniMapVertex(v.left, v.top + v.height);
    MiniMapVertex(v.left + v.width, v.top + v.height);
    MiniMapVertex(v.left + v.width, v.top);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace orvelle
