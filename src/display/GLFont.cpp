/*
 * Compiles a font image into 256 display lists, each drawing one textured 8 x 16 quad and then
 * moving 8 pixels right. Text prints by setting the list base and calling one list per byte,
 * between BeginText and EndText.
 */
#include "display/GLFont.h"

#include "display/GLUtils.h"

#include <GL/glu.h>

namespace orvelle {

GLFont BuildFont(const std::filesystem::path& fileName, float glyphWidth, float glyphHeight,
                 std::string* problem) {
    GLFont font;
    font.texture = LoadTexture(fileName, problem);
    font.listBase = glGenLists(256);
    font.glyphWidth = glyphWidth;
    font.glyphHeight = glyphHeight;
    glBindTexture(GL_TEXTURE_2D, font.texture);
    // Each glyph takes the middle half of its cell's width and the full cell height.
    constexpr float kCell = 1.0f / 16;
    constexpr float kMargin = 1.0f / 64;
    for (int c = 0; c < 256; ++c) {
        // For c = 65: column 1, row 4, so u = 0.0625, v = 0.25, and s runs from 0.078125 to
        // 0.109375.
        const float u = static_cast<float>(c % 16) / 16;
        const float v = static_cast<float>(c / 16) / 16;
        glNewList(font.listBase + static_cast<GLuint>(c), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(u + kMargin, v);
        glVertex2f(0, 0);
        glTexCoord2f(u + kCell - kMargin, v);
        glVertex2f(8, 0);
        glTexCoord2f(u + kCell - kMargin, v + kCell);
        glVertex2f(8, 16);
        glTexCoord2f(u + kMargin, v + kCell);
        glVertex2f(0, 16);
        glEnd();
        // The translation is compiled into the list, so consecutive glyphs in one glCallLists
        // advance along the line.
        glTranslatef(8, 0, 0);
        glEndList();
    }
    return font;
}

void DeleteFont(GLFont& font) {
    if (font.texture != 0) {
        glDeleteTextures(1, &font.texture);
    }
    if (font.listBase != 0) {
        glDeleteLists(font.listBase, 256);
    }
    // Reset to zeros, so a second DeleteFont deletes nothing.
    font = GLFont{};
}

void BeginText(const GLFont& font, float width, float height) {
    glPushAttrib(GL_ENABLE_BIT);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is height and top is 0, so y grows downward.
    gluOrtho2D(0, width, height, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void EndText() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void PrintText(const GLFont& font, std::string_view text, float x, float y) {
    // Resets the modelview matrix pushed by BeginText, so the advance of earlier text does not
    // carry over.
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glListBase(font.listBase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

} // namespace orvelle
