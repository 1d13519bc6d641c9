#include "display/ZoneRenderer.h"

#include "display/Skin.h"
#include "display/SkinTextures.h"
#include "core/model/Location.h"
#include "core/model/Zone.h"

#include <algorithm>

namespace orvelle {

namespace {

// Depth of each layer in the drawing plane; the frame's projection keeps -1..1.
constexpr float kGroundDepth = 0;
constexpr float kRoadDepth = 0.1f;
constexpr float kBuildingDepth = 0.3f;
constexpr float kTintDepth = 0.4f;
constexpr float kLockedDepth = 0.5f;
constexpr float kMarkerDepth = 0.7f;
constexpr float kFogDepth = 0.75f;
constexpr float kOutlineDepth = 0.8f;

constexpr Color kOpaqueWhite{1, 1, 1, 1};

// A sprite square given by its four corners in drawing order, texture (0,0),(1,0),(1,1),(0,1).
void MarkerQuad(LayerBatch& layer, GLuint texture, const MapPoint (&corners)[4]) {
    static constexpr float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    layer.BeginQuad(texture, kOpaqueWhite);
    for (int i = 0; i < 4; ++i) {
        layer.Corner(kTex[i][0], kTex[i][1], corners[i].x, corners[i].y, kMarkerDepth);
    }
}

// The far end of a segment (p0) runs from s = 0 to the middle of the location (p1) at s = 1.
void RoadSegment(LayerBatch& layer, GLuint texture, const Quad& quad, float x, float y) {
    static constexpr float kTex[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    layer.BeginQuad(texture, kOpaqueWhite);
    for (int i = 0; i < 4; ++i) {
        layer.Corner(kTex[i][0], kTex[i][1], quad[i].x + x, quad[i].y + y, kRoadDepth);
    }
}

// When the whole days between now and the location's update time next change, as long as that
// can still change its fog.
int64_t NextFogChange(const Location& location, int64_t now) {
    constexpr int64_t kDay = 86400;
    const int days = location.DaysSinceUpdate(now);
    if (days < 0) {
        return ZoneRenderer::kNever;
    }
    const int64_t updated = location.Updated();
    if (now >= updated) {
        // Fully dark from a year on.
        return FogAlpha(days) >= 1 ? ZoneRenderer::kNever : updated + (days + 1) * kDay;
    }
    // An update time ahead of the clock counts down to it, then up again.
    return days > 0 ? updated - days * kDay + 1 : updated + kDay;
}

} // namespace

ZoneRenderer::ZoneRenderer(const Skin& skin, const SkinTextures& textures)
    : skin_(skin), textures_(textures), roadSegments_(MakeRoadSegments()) {}

int64_t ZoneRenderer::Draw(const Zone& zone, const LocationLayers& layers, const CellBlock& cells,
                           const CellBlock& outlined, float markerSize, int64_t now) {
    if (kDepthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    const int64_t fogChange = Collect(zone, layers, cells, outlined, markerSize, now);
    DrawLayers();
    return fogChange;
}

void ZoneRenderer::CollectOutline(const Location& location, float x, float y) {
    if (location.Has(LocationFlag::ExportMark)) {
        LayerBatch& outline = layers_[ExportMark];
        outline.BeginQuad(0, skin_.exportColor);
        outline.Corner(0, 0, x, y, kOutlineDepth);
        outline.Corner(0, 0, x, y + 1, kOutlineDepth);
        outline.Corner(0, 0, x + 1, y + 1, kOutlineDepth);
        outline.Corner(0, 0, x + 1, y, kOutlineDepth);
    }
}

int64_t ZoneRenderer::Collect(const Zone& zone, const LocationLayers& layers,
                              const CellBlock& cells, const CellBlock& outlined, float markerSize,
                              int64_t now) {
    int64_t fogChange = kNever;
    for (LayerBatch& layer : layers_) {
        layer.Clear();
    }
    const float m = markerSize;
    for (int cellX = outlined.left; cellX <= outlined.right; ++cellX) {
        for (int cellY = outlined.top; cellY <= outlined.bottom; ++cellY) {
            const Location* location = zone.LocationAt(cellX, cellY);
            if (location == nullptr) {
                continue;
            }
            const Location& loc = *location;
            const float x = static_cast<float>(cellX);
            const float y = static_cast<float>(-cellY);
            if (cellX < cells.left || cellX > cells.right || cellY < cells.top ||
                cellY > cells.bottom) {
                CollectOutline(loc, x, y);
                continue;
            }

            // Codes outside the vocabulary draw like the kinds without a texture.
            const uint8_t ground = loc.Ground();
            if (layers.simple) {
                Color color = ground < skin_.groundColors.size() ? skin_.groundColors[ground]
                                                                 : Color{0, 0, 0, 1};
                color.alpha = 1;
                layers_[Ground].CellQuad(0, color, x, y, kGroundDepth);
            } else {
                layers_[Ground].CellQuad(textures_.Ground(ground), kOpaqueWhite, x, y,
                                         kGroundDepth);
            }

            const uint8_t roadType = loc.RoadType();
            if (roadType != 0 && layers.roads && (loc.RoadForm() != 0 || loc.AutoRoadForm())) {
                const GLuint texture = textures_.Road(roadType);
                // An automatic form without neighbouring roads shows the four diagonals.
                const unsigned form = loc.RoadForm() != 0 ? loc.RoadForm() : 0x55u;
                for (int d = 0; d < 8; ++d) {
                    if ((form >> d) & 1u) {
                        RoadSegment(layers_[Roads], texture, roadSegments_[d], x, y);
                    }
                }
            }

            if (layers.buildings && !loc.Buildings().Empty()) {
                layers_[Building].CellQuad(textures_.Building(loc.Buildings().MaxKind()),
                                           kOpaqueWhite, x, y, kBuildingDepth);
            }
            if (layers.domes && loc.Has(LocationFlag::Dome)) {
                layers_[Dome].CellQuad(0, skin_.domeColor, x, y, kTintDepth);
            }
            if (layers.clanTeleports && loc.Has(LocationFlag::ClanTeleport)) {
                MarkerQuad(layers_[ClanTeleportMarker], textures_.ClanTeleportSign(),
                           {{x, y + m}, {x + m, y + m}, {x + m, y}, {x, y}});
            }
            if (layers.monsters && loc.MonsterLevel() > 5) {
                layers_[Monsters].CellQuad(0, skin_.monsterColor, x, y, kTintDepth);
            }
            if (layers.radiation && loc.Radiation() > 0) {
                Color color = skin_.radiationColor;
                color.alpha = MapRadiationAlpha(loc.Radiation(), skin_.radiationColor.alpha);
                layers_[Radiation].CellQuad(0, color, x, y, kTintDepth);
            }
            if (loc.Has(LocationFlag::Locked)) {
                layers_[Locked].CellQuad(0, skin_.lockedColor, x, y, kLockedDepth);
            }
            CollectOutline(loc, x, y);
            if (layers.signs && loc.Has(LocationFlag::Protected)) {
                layers_[Protected].CellQuad(0, skin_.protectedColor, x, y, kLockedDepth);
            }
            if (layers.signs && loc.Has(LocationFlag::Unique)) {
                MarkerQuad(layers_[UniqueMarker], textures_.UniqueSign(),
                           {{x, y + 1}, {x + m, y + 1}, {x + m, y + 1 - m}, {x, y + 1 - m}});
            }
            const uint8_t sign = loc.Sign();
            if (layers.signs && sign != 0) {
                MarkerQuad(layers_[Sign], textures_.Sign(sign),
                           {{x + 0.5f, y + 0.5f}, {x + 1, y + 0.5f}, {x + 1, y}, {x + 0.5f, y}});
            }
            if (layers.fogOfWar) {
                const float alpha = FogAlpha(loc.DaysSinceUpdate(now));
                if (alpha > 0) {
                    layers_[Fog].CellQuad(0, {0, 0, 0, alpha}, x, y, kFogDepth);
                }
                fogChange = std::min(fogChange, NextFogChange(loc, now));
            }
        }
    }
    return fogChange;
}

void ZoneRenderer::DrawLayers() const {
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (layer == Ground) {
            // Ground is opaque (textures without alpha, colours forced opaque): blending it
            // changes nothing but costs a read of every pixel.
            glDisable(GL_BLEND);
            layers_[layer].Draw();
            glEnable(GL_BLEND);
        } else if (layer == ExportMark) {
            if (layers_[layer].Empty()) {
                continue;
            }
            glLineWidth(skin_.exportLineWidth);
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            layers_[layer].Draw();
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        } else if (!kDepthTest && (layer == Dome || layer == Monsters || layer == Radiation ||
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

} // namespace orvelle
