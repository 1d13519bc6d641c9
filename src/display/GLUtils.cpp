#include "display/GLUtils.h"

#include <GL/glu.h>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orvelle {

void SetGLColor(const Color& color) {
    glColor4f(color.red, color.green, color.blue, color.alpha);
}

uint32_t ColorToRGB(const Color& color) {
    const auto byte = [](float channel) -> uint32_t {
        const double scaled = std::trunc(static_cast<double>(channel) * 255.0);
        if (!(scaled >= 0 && scaled <= 255)) {
            throw std::out_of_range(kRangeCheckMessage);
        }
        return static_cast<uint32_t>(scaled);
    };
    return byte(color.red) + byte(color.green) * 256u + byte(color.blue) * 65536u;
}

namespace {

// The image of a texture file, or a null image, with the reason in `problem` when the file is
// there but refused: its size is checked before any pixel is decoded.
QImage ReadTextureImage(const std::filesystem::path& fileName, std::string* problem) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) {
        return {};
    }
    const auto refuse = [&](const std::string& why) {
        if (problem != nullptr) {
            *problem = "The skin image " + fileName.string() + " " + why + "; it is left out";
        }
        return QImage();
    };
    const auto tooLarge = [&](QSize size) {
        return refuse("is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                      " pixels, more than the " + std::to_string(kMaxTextureSide) + " x " +
                      std::to_string(kMaxTextureSide) + " a skin image may have");
    };
    const auto fits = [](QSize size) {
        return size.width() <= kMaxTextureSide && size.height() <= kMaxTextureSide;
    };
    QImageReader reader(QString::fromStdString(fileName.string()));
    if (const QSize size = reader.size(); size.isValid() && !fits(size)) {
        return tooLarge(size);
    }
    // A format that cannot tell its size beforehand may still decode no more than a few times
    // what the largest image allowed takes as RGBA (the reader's limit is in megabytes).
    const int allocationLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(kMaxTextureSide * kMaxTextureSide * 4 * 4 / (1024 * 1024));
    QImage image;
    const bool read = reader.read(&image);
    QImageReader::setAllocationLimit(allocationLimit);
    if (!read) {
        return refuse("cannot be read (" + reader.errorString().toStdString() + ")");
    }
    if (!fits(image.size())) {
        return tooLarge(image.size());
    }
    return image;
}

} // namespace

GLuint LoadTexture(const std::filesystem::path& fileName, std::string* problem) {
    QImage image = ReadTextureImage(fileName, problem);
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

bool ImageIsOpaque(const std::filesystem::path& fileName) {
    QImage image = ReadTextureImage(fileName, nullptr);
    if (image.isNull() || !image.hasAlphaChannel()) {
        return true;
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* pixel = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            if (pixel[3] != 255) {
                return false;
            }
        }
    }
    return true;
}

void SetUpDrawingState() {
    glClearColor(0, 0, 0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glDepthFunc(GL_LEQUAL);
    // Fully transparent texels of sprites neither paint nor write depth.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFFFF);
}

} // namespace orvelle
