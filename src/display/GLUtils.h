#pragma once

#include "core/model/Color.h"

#include <GL/gl.h>
#include <cstdint>
#include <filesystem>
#include <string>

// The small OpenGL routines the display is built on: colours, textures from image files and the
// drawing state each of its contexts starts from. Texture names belong to the GL context that was
// current when they were made.
namespace orvelle {

void SetGLColor(const Color& color);
// The message of a channel outside 0..1, word for word as the colour conversion has always said it.
inline constexpr const char* kRangeCheckMessage = "Range check error";
// red + green * 256 + blue * 65536; throws std::out_of_range (kRangeCheckMessage) for a channel
// outside 0..1.
uint32_t ColorToRGB(const Color& color);

// The largest side of an image that becomes a texture. A small file can hold an image of
// gigabytes once decoded and mipmapped; the shipped skin's largest images have 256 pixels a side.
inline constexpr int kMaxTextureSide = 2048;

// A mipmapped RGBA texture of a PNG or JPEG file, top image row at t = 0; 0 when the file is
// missing, is not a decodable image or is larger than kMaxTextureSide (judged before it is
// decoded). For a file that is there but gives no texture, `problem` (when given) gets the
// message for the user, naming the file.
GLuint LoadTexture(const std::filesystem::path& fileName, std::string* problem = nullptr);
// Whether every pixel of the image file is opaque; true for a file that gives no texture, which
// draws in the opaque current colour.
bool ImageIsOpaque(const std::filesystem::path& fileName);

// Clear colour opaque black, blending by source alpha, 2-D texturing, fully transparent texels
// cut out, smooth solid lines: set once in every context the display draws in.
void SetUpDrawingState();

} // namespace orvelle
