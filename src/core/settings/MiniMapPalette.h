#pragma once

#include "core/model/Color.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The colours the minimap is painted with (ground by code, roads by type, monsters, radiation), as
// the settings file holds them; the skin reads them through here so that the program and the
// console tool agree on every default.
namespace orvelle {

class IniFile;

// One ground colour's key in the settings file's "ground-colors" section.
struct GroundColorKey {
    uint8_t ground;
    std::string_view key;
    Color defaultColor;
};

// In the order the file is read and written.
std::span<const GroundColorKey> GroundColorKeys() noexcept;

struct MiniMapPalette {
    std::array<Color, 9> ground{}; // by ground code 0..8
    std::array<Color, 3> road{};   // by road type 0..2; none for 0
    Color monster;
    Color radiation;

    bool operator==(const MiniMapPalette&) const = default;
};

// Missing or malformed values give the defaults.
MiniMapPalette ReadMiniMapPalette(const IniFile& settings);

} // namespace orvelle
