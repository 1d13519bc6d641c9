#pragma once

#include "core/model/LocationFlag.h"

#include <cstdint>

// The plain part of a location: every stored field but its coordinates, texts and buildings, as
// one small value. Undo keeps two of them for each location a step changed, copying a map copies
// them in one go, and an edit or a merge works out the values it will store before it stores them.
namespace orvelle {

struct LocationFields {
    // The bit of flags that is not a LocationFlag: the road form follows the neighbours.
    enum Flag : uint8_t {
        kAutoRoadForm = 0x04,
    };

    int32_t updated = -1;
    int16_t radiation = 0;
    int16_t monsterLevel = 0;
    uint16_t monsters = 0;
    uint8_t ground = 0;
    uint8_t roadType = 0;
    uint8_t roadForm = 0;
    uint8_t sign = 0;
    uint8_t flags = 0;

    bool Has(Flag flag) const noexcept { return (flags & flag) != 0; }
    void Set(Flag flag, bool value) noexcept { SetBit(flag, value); }
    bool Has(LocationFlag flag) const noexcept { return (flags & RowOf(flag).bit) != 0; }
    void Set(LocationFlag flag, bool value) noexcept { SetBit(RowOf(flag).bit, value); }

    bool operator==(const LocationFields&) const = default;

private:
    void SetBit(uint8_t bit, bool value) noexcept {
        flags = static_cast<uint8_t>(value ? flags | bit : flags & ~bit);
    }
};

} // namespace orvelle
