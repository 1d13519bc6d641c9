#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A strict reader of the PNG pictures our writer makes (8-bit RGB or RGBA, not interlaced), for
// tests without Qt: it checks the signature, every chunk's CRC, the header, the zlib stream and
// each row's filter, and throws std::runtime_error on anything else.
namespace orvelle::test {

struct DecodedPng {
    uint32_t width = 0;
    uint32_t height = 0;
    int channels = 0;            // 3 or 4
    std::vector<uint8_t> pixels; // rows top first, no filter bytes
    int idatChunks = 0;

    const uint8_t* Pixel(uint32_t x, uint32_t y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * static_cast<size_t>(channels);
    }
};

DecodedPng DecodePng(std::string_view file);

} // namespace orvelle::test
