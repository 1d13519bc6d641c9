/*
 * Builds the minimap's colours from the settings file. Ground colours come from the key table, and
 * road and other colours come from fixed keys. ReadColor gives each one's default when its value
 * is missing or malformed.
 */
#include "core/settings/MiniMapPalette.h"

#include "core/settings/IniFile.h"

namespace orvelle {

namespace {

// Turns 0..255 byte channels into the 0..1 floats Color holds, fully opaque; Rgb(255, 0, 0) is {1,
// 0, 0, 1}.
constexpr Color Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
}

constexpr Color Argb(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

// Entries land at their ground field, not their position, so this order only sets the reading
// order; codes 0..8 each appear once and fill the whole ground array.
constexpr GroundColorKey kGroundKeys[] = {
    {1, "grass", Rgb(86, 97, 24)},  {2, "loam", Rgb(168, 151, 128)}, {5, "sand", Rgb(212, 164, 86)},
    {0, "water", Rgb(45, 92, 172)}, {3, "snow", Rgb(243, 245, 246)}, {4, "stone", Rgb(70, 65, 80)},
    {6, "lava", Rgb(255, 0, 0)},    {7, "unknown", Rgb(0, 0, 0)},    {8, "notexists", Rgb(0, 0, 0)},
};

} // namespace

std::span<const GroundColorKey> GroundColorKeys() noexcept {
    return kGroundKeys;
}

MiniMapPalette ReadMiniMapPalette(const IniFile& settings) {
    MiniMapPalette palette;
    for (const GroundColorKey& g : kGroundKeys) {
        palette.ground[g.ground] = settings.ReadColor("ground-colors", g.key, g.defaultColor);
    }
    // Road type 0 has no road, so it stays transparent and no key is read for it.
    palette.road[0] = Color{0, 0, 0, 0};
    palette.road[1] = settings.ReadColor("road-colors", "path", Rgb(93, 72, 29));
    palette.road[2] = settings.ReadColor("road-colors", "highway", Rgb(31, 20, 5));
    palette.monster = settings.ReadColor("other-colors", "monster", Argb(128, 255, 0, 0));
    palette.radiation = settings.ReadColor("other-colors", "radiation", Argb(50, 255, 204, 0));
    return palette;
}

} // namespace orvelle
