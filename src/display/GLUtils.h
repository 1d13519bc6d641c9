#pragma once

#include "display/MapGeometry.h"
#include "settings/Color.h"

#include <GL/gl.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The small OpenGL routines the display is built on: colours, textures from image files, a
// CPU-side pixel buffer that becomes a texture, and a bitmap font compiled into display lists.
// Texture names and lists belong to the GL context that was current when they were made.
namespace orvelle {

// A colour from red, green, blue bytes, opaque.
Color MakeColor(uint8_t red, uint8_t green, uint8_t blue);
// A colour from alpha, red, green, blue bytes (in that order).
Color MakeColorA(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
void SetGLColor(const Color& color);
// red + green * 256 + blue * 65536; throws std::out_of_range for a channel outside 0..1.
uint32_t ColorToRGB(const Color& color);

// Plain messages of the display (pixel format failures, a pixel written out of range) go through
// one replaceable handler; the default shows a message box with an OK button.
using GLMessageHandler = std::function<void(const std::string& message)>;
// Installs a handler and returns the previous one; an empty handler restores the message box.
GLMessageHandler SetMessageHandler(GLMessageHandler handler);
void ShowMessage(const std::string& message);

// A mipmapped RGBA texture of a PNG or JPEG file, top image row at t = 0; 0 when the file is
// missing or is not a decodable image.
GLuint LoadTexture(const std::filesystem::path& fileName);

// 256 display lists that draw 8 x 16 glyphs of a 16 x 16 grid font image and move right by 8.
struct GLFont {
    GLuint texture = 0;
    GLuint listBase = 0;
    float glyphWidth = 0;
    float glyphHeight = 0;
};

// A missing font image still gives 256 lists; they then draw untextured quads.
GLFont BuildFont(const std::filesystem::path& fileName, float glyphWidth, float glyphHeight);
// Text mode: pixel coordinates with the origin at the top-left corner and y downward, the font
// bound and no depth test. EndText restores the matrices and the previous enable state.
void BeginText(const GLFont& font, float width, float height);
void EndText();
// One glyph per byte (Windows-1251 codes) starting at pixel (x, y).
void PrintText(const GLFont& font, std::string_view text, float x, float y);

// A 512 x 512 RGBA pixel buffer of which Width x Height pixels are used, all bytes zero at first;
// pixel (x, y) starts at byte (y * Width + x) * 4.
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
    // Channels become trunc(channel * 255), kept in 0..255. Outside the bitmap: the message
    // "Wrong AX, AY: x y" and no write.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel(int x, int y, float red, float green, float blue, float alpha);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

} // namespace orvelle
