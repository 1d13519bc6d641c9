/*
 * Shared helpers for sprite painting. NewSprite and BeginDesign set up a transparent premultiplied
 * image and a painter working in 100 by 100 design units; FillAndOutline and VerticalGradient
 * supply the common pen and brushes. AddDropShadow, then FinishSprite, post-process the image once
 * its painter has ended. FinishSprite converts to straight ARGB32 and gives invisible pixels the
 * colour of nearby visible ones. Filtering that blends an edge with its transparent neighbours
 * then picks up those colours instead of black.
 */
#include "skingen/SpriteTools.h"

#include <QLinearGradient>
#include <QPen>
#include <vector>

namespace orvelle::skingen {
namespace {

// Three box passes approximate a gaussian blur of the alpha plane; edges do not wrap.
std::vector<double> BlurAlpha(const QImage& image, int radius) {
    const int w = image.width();
    const int h = image.height();
    std::vector<double> a(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            a[static_cast<size_t>(y) * w + x] = qAlpha(line[x]) / 255.0;
        }
    }
    std::vector<double> tmp(a.size());
    auto pass = [&](bool horizontal) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = horizontal ? x + k : x;
                    const int sy = horizontal ? y : y + k;
                    if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
                        sum += a[static_cast<size_t>(sy) * w + sx];
                    }
                }
                // Samples beyond the border add nothing, but the divisor stays 2 * radius + 1, so
                // alpha near the image edge is pulled down. E.g. radius 3 averages a 7-pixel
                // window.
                tmp[static_cast<size_t>(y) * w + x] = sum / (2 * radius + 1);
            }
        }
        // The swap makes this pass's output the next pass's input; tmp is fully overwritten each
        // time.
        a.swap(tmp);
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return a;
}

} // namespace

QImage NewSprite(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BeginDesign(QPainter& painter, QImage& image) {
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here, shape code uses 0..100 units on both axes whatever the sprite size, e.g. 1.28 px
    // per unit at 128.
    painter.scale(image.width() / 100.0, image.height() / 100.0);
}

void FillAndOutline(QPainter& painter, const QPainterPath& path, const QBrush& fill, double width) {
    painter.setBrush(fill);
    QPen pen(ToQColor(kInk), width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    // Width 0 disables the outline. Passing Qt::NoBrush instead redraws only the outline over
    // earlier layers.
    painter.setPen(width > 0 ? pen : QPen(Qt::NoPen));
    painter.drawPath(path);
}

QBrush VerticalGradient(double y0, double y1, const Rgb& top, const Rgb& bottom) {
    QLinearGradient gradient(0, y0, 0, y1);
    gradient.setColorAt(0, ToQColor(top));
    gradient.setColorAt(1, ToQColor(bottom));
    return QBrush(gradient);
}

void AddDropShadow(QImage& image, double blurRadius, QPointF offset, double opacity) {
    // Halves the blur radius for the three box passes, never going below 1; e.g. 6.4 gives
    // lround(3.2) = 3.
    const int radius = std::max(1, static_cast<int>(std::lround(blurRadius / 2.0)));
    const std::vector<double> blurred = BlurAlpha(image, radius);
    const int w = image.width();
    const int h = image.height();
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    const int ox = static_cast<int>(std::lround(offset.x()));
    const int oy = static_cast<int>(std::lround(offset.y()));
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Reading the blurred alpha at (x - ox, y - oy) moves the shadow by the offset. Pixels
            // whose source falls outside the image stay transparent.
            const int sx = x - ox;
            const int sy = y - oy;
            if (sx < 0 || sx >= w || sy < 0 || sy >= h) {
                continue;
            }
            const double alpha = blurred[static_cast<size_t>(sy) * w + sx] * opacity;
            line[x] = qRgba(0, 0, 0, static_cast<int>(std::lround(Clamp01(alpha) * 255.0)));
        }
    }
    QPainter painter(&shadow);
    // The sprite is composited over its shadow with the default source-over mode, and the result
    // replaces the input, still premultiplied.
    painter.drawImage(0, 0, image);
    painter.end();
    image = shadow;
}

QImage FinishSprite(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const int w = out.width();
    const int h = out.height();
    std::vector<char> known(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(out.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            known[static_cast<size_t>(y) * w + x] = qAlpha(line[x]) > 0;
        }
    }
    // Grow the visible colours outwards one ring at a time until every pixel has one.
    bool changed = true;
    // Marks go into next, and neighbours are read only where known is set, so each round fills one
    // ring around the previous one. The loop ends after a round that changes nothing; for a fully
    // transparent image that is the first round.
    while (changed) {
        changed = false;
        std::vector<char> next = known;
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                if (known[static_cast<size_t>(y) * w + x]) {
                    continue;
                }
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx;
                        const int sy = y + dy;
                        if (sx < 0 || sx >= w || sy < 0 || sy >= h ||
                            !known[static_cast<size_t>(sy) * w + sx]) {
                            continue;
                        }
                        const QRgb p = reinterpret_cast<const QRgb*>(out.constScanLine(sy))[sx];
                        r += qRed(p);
                        g += qGreen(p);
                        b += qBlue(p);
                        ++n;
                    }
                }
                if (n > 0) {
                    // The plain average of the known 8-neighbours, e.g. (200,0,0) and (100,0,0)
                    // give (150,0,0). Alpha stays 0, so nothing visible changes.
                    line[x] = qRgba(r / n, g / n, b / n, 0);
                    next[static_cast<size_t>(y) * w + x] = 1;
                    changed = true;
                }
            }
        }
        known.swap(next);
    }
    return out;
}

} // namespace orvelle::skingen
