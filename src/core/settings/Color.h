#pragma once

#include <cstdint>

// The colour record of the display: four channels in 0..1 held as 32-bit floats. A byte value n
// is held as n / 255, so the settings file's byte form round-trips exactly.
namespace orvelle {

struct Color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;

    static Color FromBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
        return {ByteToChannel(red), ByteToChannel(green), ByteToChannel(blue),
                ByteToChannel(alpha)};
    }
    static float ByteToChannel(uint8_t value) { return static_cast<float>(value) / 255.0f; }

    bool operator==(const Color&) const = default;
};

} // namespace orvelle
