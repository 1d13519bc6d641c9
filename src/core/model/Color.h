#pragma once

#include <cmath>
#include <cstdint>

// A colour as drawn and as stored in settings: four channels in 0..1 held as 32-bit floats. A byte
// value n is held as n / 255, so the settings file's byte form round-trips exactly.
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
    // From alpha, red, green, blue bytes, in the order the skin's defaults are written.
    static Color FromArgb(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
        return FromBytes(red, green, blue, alpha);
    }
    static float ByteToChannel(uint8_t value) { return static_cast<float>(value) / 255.0f; }
    // A channel as a byte: trunc(channel * 255) kept in 0..255, so that a tint brighter than 1
    // cannot wrap round to a dark byte and NaN gives 0.
    static uint8_t ChannelToByte(float channel) {
        // Widened to double the product is exact, so trunc sees the true value.
        const double scaled = std::trunc(static_cast<double>(channel) * 255.0);
        if (!(scaled > 0)) {
            return 0;
        }
        return scaled > 255 ? 255 : static_cast<uint8_t>(scaled);
    }

    bool operator==(const Color&) const = default;
};

} // namespace orvelle
