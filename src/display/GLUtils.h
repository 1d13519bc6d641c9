#pragma once

#include "settings/Color.h"

#include <GL/gl.h>
#include <cstdint>
#include <filesystem>

// The small OpenGL routines the display is built on: colours, textures from image files and the
// drawing state each of its contexts starts from. Texture names belong to the GL context that was
// current when they were made.
namespace orvelle {

// A colour from red, green, blue bytes, opaque.
Color MakeColor(uint8_t red, uint8_t green, uint8_t blue);
// A colour from alpha, red, green, blue bytes (in that order).
Color MakeColorA(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
void SetGLColor(const Color& color);
// red + green * 256 + blue * 65536; throws std::out_of_range for a channel outside 0..1.
uint32_t ColorToRGB(const Color& color);

// A mipmapped RGBA texture of a PNG or JPEG file, top image row at t = 0; 0 when the file is
// missing or is not a decodable image.
GLuint LoadTexture(const std::filesystem::path& fileName);
// Whether every pixel of the image file is opaque; true for a missing or undecodable file, which
// gives no texture and draws in the opaque current colour.
bool ImageIsOpaque(const std::filesystem::path& fileName);

// Clear colour opaque black, blending by source alpha, 2-D texturing, fully transparent texels
// cut out, smooth solid lines: set once in every context the display draws in.
void SetUpDrawingState();

} // namespace orvelle
