#pragma once

#include <GL/gl.h>
#include <filesystem>
#include <string>
#include <string_view>

// A bitmap font compiled into 256 display lists, and the text mode that prints with it over a
// scene. The texture and the lists belong to the GL context current when the font was built.
namespace orvelle {

// 256 display lists that draw 8 x 16 glyphs of a 16 x 16 grid font image and move right by 8.
struct GLFont {
    GLuint texture = 0;
    GLuint listBase = 0;
    float glyphWidth = 0;
    float glyphHeight = 0;
};

// A missing font image still gives 256 lists; they then draw untextured quads. Why an image that
// is there gives no texture goes to `problem`, when given (LoadTexture).
GLFont BuildFont(const std::filesystem::path& fileName, float glyphWidth, float glyphHeight,
                 std::string* problem = nullptr);
// Deletes the texture and the lists (in the context they were built in) and empties the font.
void DeleteFont(GLFont& font);

// Text mode: pixel coordinates with the origin at the top-left corner and y downward, the font
// bound and no depth test. EndText restores the matrices and the previous enable state.
void BeginText(const GLFont& font, float width, float height);
void EndText();
// One glyph per byte (Windows-1251 codes) starting at pixel (x, y).
void PrintText(const GLFont& font, std::string_view text, float x, float y);

} // namespace orvelle
