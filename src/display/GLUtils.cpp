#include "display/GLUtils.h"

#include <GL/glu.h>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QString>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvelle {

namespace {

GLMessageHandler& MessageHandler() {
    static GLMessageHandler handler;
    return handler;
}

uint8_t ChannelToByte(float channel) {
    // Truncation like the settings file's colour form; kept in range so a tint brighter than 1
    // cannot wrap round to a dark byte.
    const double scaled = std::trunc(static_cast<double>(channel) * 255.0);
    if (!(scaled > 0)) {
        return 0;
    }
    return scaled > 255 ? 255 : static_cast<uint8_t>(scaled);
}

} // namespace

Color MakeColor(uint8_t red, uint8_t green, uint8_t blue) {
    return Color::FromBytes(red, green, blue, 255);
}

Color MakeColorA(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    return Color::FromBytes(red, green, blue, alpha);
}

void SetGLColor(const Color& color) {
    glColor4f(color.red, color.green, color.blue, color.alpha);
}

uint32_t ColorToRGB(const Color& color) {
    const auto byte = [](float channel) -> uint32_t {
        const double scaled = std::trunc(static_cast<double>(channel) * 255.0);
        if (!(scaled >= 0 && scaled <= 255)) {
            throw std::out_of_range("Range check error");
        }
        return static_cast<uint32_t>(scaled);
    };
    return byte(color.red) + byte(color.green) * 256u + byte(color.blue) * 65536u;
}

GLMessageHandler SetMessageHandler(GLMessageHandler handler) {
    GLMessageHandler previous = std::move(MessageHandler());
    MessageHandler() = std::move(handler);
    return previous;
}

void ShowMessage(const std::string& message) {
    if (MessageHandler()) {
        MessageHandler()(message);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                             QString::fromStdString(message), QMessageBox::Ok);
}

GLuint LoadTexture(const std::filesystem::path& fileName) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) {
        return 0;
    }
    QImage image(QString::fromStdString(fileName.string()));
    if (image.isNull()) {
        return 0;
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of an RGBA8888 image are tightly packed 4-byte pixels, top row first: that row becomes
    // t = 0.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.width(), image.height(), GL_RGBA,
                      GL_UNSIGNED_BYTE, image.constBits());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Neighbouring cells must not bleed into each other at their shared edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GLFont BuildFont(const std::filesystem::path& fileName, float glyphWidth, float glyphHeight) {
    GLFont font;
    font.texture = LoadTexture(fileName);
    font.listBase = glGenLists(256);
    font.glyphWidth = glyphWidth;
    font.glyphHeight = glyphHeight;
    glBindTexture(GL_TEXTURE_2D, font.texture);
    // Each glyph takes the middle half of its cell's width and the full cell height.
    constexpr float kCell = 1.0f / 16;
    constexpr float kMargin = 1.0f / 64;
    for (int c = 0; c < 256; ++c) {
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
        glTranslatef(8, 0, 0);
        glEndList();
    }
    return font;
}

void BeginText(const GLFont& font, float width, float height) {
    glPushAttrib(GL_ENABLE_BIT);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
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
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glListBase(font.listBase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

RawBitmap::RawBitmap(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0 || width > kCapacity || height > kCapacity) {
        throw std::invalid_argument("bitmap size out of range");
    }
    pixels_.assign(static_cast<size_t>(kCapacity) * kCapacity * 4, 0);
}

GLuint RawBitmap::MakeTexture() const {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void RawBitmap::Fill(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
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
        ShowMessage("Wrong AX, AY: " + std::to_string(x) + " " + std::to_string(y));
        return;
    }
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                 4];
    p[0] = ChannelToByte(red);
    p[1] = ChannelToByte(green);
    p[2] = ChannelToByte(blue);
    p[3] = ChannelToByte(alpha);
}

} // namespace orvelle
