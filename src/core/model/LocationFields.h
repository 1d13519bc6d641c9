#pragma once

#include <cstdint>

// The plain part of a location: every stored field but its coordinates, texts and buildings, as
// one small value. Undo keeps two of them for each location a step changed, copying a map copies
// them in one go, and an edit or a merge works out the values it will store before it stores them.
namespace orvelle {

struct LocationFields {
    // The bits of flags.
    enum Flag : uint8_t {
        kUnique = 0x01,
        kLocked = 0x02,
        kAutoRoadForm = 0x04,
        kDome = 0x08,
        kQuest = 0x10,
        kProtected = 0x20,
        kHasTpk = 0x40,
        kExportMark = 0x80,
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
    void Set(Flag flag, bool value) noexcept {
        flags = static_cast<uint8_t>(value ? flags | flag : flags & ~flag);
    }

    bool operator==(const LocationFields&) const = default;
};

} // namespace orvelle
