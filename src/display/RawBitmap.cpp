/*
 * Reads the bitmap's pixels from a byte vector that is always sized for the full capacity square,
 * four bytes per pixel in red, green, blue, alpha order. Width and height decide which of those
 * pixels Fill, SetPixel and MakeTexture touch. SetPixel converts float channels with
 * Color::ChannelToByte and reports coordinates outside the bitmap instead of writing. MakeTexture
 * copies the used rectangle into a new texture of the current GL context.
 */
#include "display/RawBitmap.h"

#include "display/DisplayMessages.h"
#include "core/settings/ValueForms.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace orvelle {

RawBitmap::RawBitmap(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0 || width > kCapacity || height > kCapacity) {
        throw std::invalid_argument("bitmap size out of range");
    }
    // Always kCapacity * kCapacity * 4 bytes (512 * 512 * 4 = 1048576), whatever the size, so the
    // used pixels, packed at Width stride, always fit.
    pixels_.assign(static_cast<size_t>(kCapacity) * kCapacity * 4, 0);
}

GLuint RawBitmap::MakeTexture() const {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Each row is Width * 4 bytes, a multiple of 4, so this alignment matches the packed rows with
    // no padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL reads Width * Height pixels from the start of the buffer, which is the same Width stride
    // that SetPixel writes with.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at an edge from blending in texels from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void RawBitmap::Fill(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    // Only the used pixels are written; for a 3 x 2 bitmap that is bytes 0..23, and the rest of
    // the buffer is left as it was.
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = &pixels_[i * 4];
        p[0] = red;
        p[1] = green;
        p[2] = blue;
        p[3] = alpha;
    }
}

void RawBitmap::SetPixel(int x, int y, const Color& color) {
    SetPixel(x, y, color.red, color.green, color.blue, color.alpha);
}

void RawBitmap::SetPixel(int x, int y, float red, float green, float blue, float alpha) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        ShowMessage(kOutsideMessage + std::to_string(x) + " " + std::to_string(y));
        return;
    }
    // For Width 10, pixel (2, 3) starts at byte (3 * 10 + 2) * 4 = 128.
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
    p[0] = Color::ChannelToByte(red);
    p[1] = Color::ChannelToByte(green);
    p[2] = Color::ChannelToByte(blue);
    p[3] = Color::ChannelToByte(alpha);
}

} // namespace orvelle
