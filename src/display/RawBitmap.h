#pragma once

#include "core/model/Color.h"

#include <GL/gl.h>
#include <cstdint>
#include <vector>

// A 512 x 512 RGBA pixel buffer of which Width x Height pixels are used, all bytes zero at first;
// pixel (x, y) starts at byte (y * Width + x) * 4. It becomes a texture of the GL context current
// when MakeTexture runs, which the caller then owns.
namespace orvelle {

class RawBitmap {
public:
    static constexpr int kCapacity = 512;

    // Throws std::invalid_argument when the size exceeds the capacity.
    RawBitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint8_t* Pixels() const { return pixels_.data(); }

    // A new linear-filtered texture holding the used pixels, made in the current context.
    GLuint MakeTexture() const;
    void Fill(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
    // The fixed start of the message for a pixel outside the bitmap, word for word as it has
    // always been reported; the coordinates follow it.
    static constexpr const char* kOutsideMessage = "Wrong AX, AY: ";
    // Channels become trunc(channel * 255), kept in 0..255. Outside the bitmap: kOutsideMessage
    // with "x y" and no write.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel(int x, int y, float red, float green, float blue, float alpha);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

} // namespace orvelle
