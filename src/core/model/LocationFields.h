#pragma once

#include <cstdint>

// The plain part of a location: every stored field but its coordinates, texts and buildings, as
// one small value. Undo keeps two of them for each location a step changed, and copying a map
// copies them in one go.
namespace orvelle {

struct LocationFields {
    int32_t updated = -1;
    int16_t radiation = 0;
    int16_t monsterLevel = 0;
    uint16_t monsters = 0;
    uint8_t ground = 0;
    uint8_t roadType = 0;
    uint8_t roadForm = 0;
    uint8_t sign = 0;
    // The location's flag bits; opaque outside the location.
    uint8_t flags = 0;

    bool operator==(const LocationFields&) const = default;
};

} // namespace orvelle
