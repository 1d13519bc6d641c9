/*
 * Derives what the minimap shows of one location. MiniMapPixelOf picks the terrain colour from the
 * palette by road or ground code, and sets the monster and radiation overlays only where they
 * apply, leaving them transparent otherwise. MiniMapShownColor turns each colour into bytes with
 * ToBytes and blends them over opaque black with BlendOver, terrain first.
 */
#include "core/picture/MiniMapColors.h"

#include "core/model/Location.h"
#include "core/settings/ValueForms.h"

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

constexpr Color kTransparent{0, 0, 0, 0};
constexpr Color kOpaqueBlack{0, 0, 0, 1};

// src over dst by the source's alpha, rounded to the nearest byte like an 8-bit framebuffer.
void BlendOver(Rgba8& dst, const Rgba8& src) {
    const unsigned a = src[3];
    for (int i = 0; i < 3; ++i) {
        // Alpha 0 keeps dst unchanged, since (dst * 255 + 127) / 255 is dst. Source 200 at alpha
        // 128 over 0 gives (25600 + 127) / 255 = 100. The alpha byte of dst is never touched.
        dst[i] = static_cast<uint8_t>((src[i] * a + dst[i] * (255 - a) + 127) / 255);
    }
}

} // namespace

Rgba8 ToBytes(const Color& color) {
    return {Color::ChannelToByte(color.red), Color::ChannelToByte(color.green),
            Color::ChannelToByte(color.blue), Color::ChannelToByte(color.alpha)};
}

float MiniMapRadiationAlpha(int radiation, float baseAlpha) {
    // Radiation 64 with base 0.25 gives 0.5 + 0.25 = 0.75. Radiation 200 is held to 128, giving
    // 1.25, which is then capped to 1.
    return std::min(1.0f, static_cast<float>(std::min(radiation, 128)) / 128.0f + baseAlpha);
}

MiniMapPixel MiniMapPixelOf(const Location& loc, const MiniMapPalette& palette) {
    MiniMapPixel pixel{kOpaqueBlack, kTransparent, kTransparent};
    const uint8_t road = loc.RoadType();
    const uint8_t ground = loc.Ground();
    if (road != 0) {
        // A road always wins over the ground. A ground code beyond the ground palette keeps the
        // opaque black set above.
        pixel.terrain = road < palette.road.size() ? palette.road[road] : kOpaqueBlack;
    } else if (ground < palette.ground.size()) {
        pixel.terrain = palette.ground[ground];
    }
    if (loc.MonsterLevel() > 5) {
        pixel.monster = palette.monster;
    }
    if (loc.Radiation() > 0) {
        pixel.radiation = palette.radiation;
        pixel.radiation.alpha = MiniMapRadiationAlpha(loc.Radiation(), palette.radiation.alpha);
    }
    return pixel;
}

Rgba8 MiniMapShownColor(const MiniMapPixel& pixel, MiniMapOverlays overlays) {
    // The minimap clears to opaque black, then blends its pictures over it; a texel of alpha 0
    // paints nothing.
    Rgba8 shown{0, 0, 0, 255};
    BlendOver(shown, ToBytes(pixel.terrain));
    if (overlays.monsters) {
        BlendOver(shown, ToBytes(pixel.monster));
    }
    if (overlays.radiation) {
        BlendOver(shown, ToBytes(pixel.radiation));
    }
    return shown;
}

} // namespace orvelle
