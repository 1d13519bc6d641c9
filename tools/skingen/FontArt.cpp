/*
 * Renders the skin's bitmap font into a 16 x 16 grid of cells. A first pass draws every code with
 * a visible glyph in white, bold at 12 pixels, into a coverage image, centred in the cell's eight
 * visible columns. A second pass reads that coverage and writes the output image. It adds a dark
 * rim from the alpha of nearby pixels, taken only from the same cell's visible columns.
 */
#include "skingen/FontArt.h"

#include "core/model/Cp1251.h"
#include "skingen/ArtMath.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <stdexcept>
#include <vector>

namespace orvelle::skingen {
namespace {

constexpr int kGlyphLeft = 4; // the program shows columns 4..11 of each cell
constexpr int kGlyphWidth = 8;
constexpr int kBaseline = 12; // leaves the first and last rows of a cell free for accents
constexpr double kRimOpacity = 0.7;

bool HasGlyph(char32_t code) {
    // Leaves out space and the C0 controls, DEL, the range 0x80..0xA0 (which includes the no-break
    // space) and the soft hyphen. Their cells stay transparent.
    return code > 0x20 && code != 0x7F && !(code >= 0x80 && code <= 0xA0) && code != 0xAD;
}

} // namespace

QImage DrawFont(const QString& family) {
    QFont font(family);
    font.setPixelSize(12);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    // NoFontMerging stops Qt from borrowing glyphs from other fonts. The QFontInfo check below
    // throws if Qt resolved the family to a different font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    if (QFontInfo(font).family() != family) {
        throw std::runtime_error("font family not installed: " + family.toStdString());
    }
    const QFontMetricsF metrics(font);

    QImage coverage(kFontSize, kFontSize, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int c = 0; c < 256; ++c) {
        const char32_t code = Cp1251ToCodePoint(static_cast<unsigned char>(c));
        if (!HasGlyph(code)) {
            continue;
        }
        const QString text = QString::fromUcs4(&code, 1);
        const int cellX = (c % 16) * kFontCell;
        const int cellY = (c / 16) * kFontCell;
        // Centre the ink rather than the advance, so the rim has room on both sides.
        const QRectF ink = metrics.tightBoundingRect(text);
        // Centres the ink box in the 8 visible columns. For example, ink 6 wide that starts 1 unit
        // right of the pen gives x = cellX + 4 + 1 - 1 = cellX + 4. Rounding keeps the pen on a
        // whole pixel.
        const double x = cellX + kGlyphLeft + (kGlyphWidth - ink.width()) / 2.0 - ink.left();
        // The clip keeps any overhang out of the hidden columns and out of neighbouring cells.
        painter.setClipRect(cellX + kGlyphLeft, cellY, kGlyphWidth, kFontCell);
        painter.drawText(QPointF(std::round(x), cellY + kBaseline), text);
    }
    painter.end();

    // A one-pixel dark rim keeps light labels readable over snow and other bright ground; it is
    // kept inside the visible part of the cell so neighbouring cells never bleed in.
    auto alphaAt = [&](int x, int y) {
        return qAlpha(reinterpret_cast<const QRgb*>(coverage.constScanLine(y))[x]) / 255.0;
    };
    QImage out(kFontSize, kFontSize, QImage::Format_ARGB32);
    out.fill(qRgba(255, 255, 255, 0));
    for (int y = 0; y < kFontSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < kFontSize; ++x) {
            const int cx = x % kFontCell;
            const int cy = y % kFontCell;
            // Hidden columns stay fully transparent in the output.
            if (cx < kGlyphLeft || cx >= kGlyphLeft + kGlyphWidth) {
                continue;
            }
            const double glyph = alphaAt(x, y);
            double rim = 0.0;
            // The first and last rows of each cell get no rim. This also keeps y - 1 and y + 1
            // inside the same cell and inside the image.
            if (cy > 0 && cy < kFontCell - 1) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = cx + dx;
                        // Neighbours outside the visible columns are skipped, so the rim never
                        // samples another cell and x + dx stays inside the image.
                        if (sx < kGlyphLeft || sx >= kGlyphLeft + kGlyphWidth) {
                            continue;
                        }
                        // The rim is the strongest nearby coverage, with diagonal neighbours
                        // counting at 0.6.
                        const double weight = (dx == 0 || dy == 0) ? 1.0 : 0.6;
                        rim = std::max(rim, alphaAt(x + dx, y + dy) * weight);
                    }
                }
            }
            rim *= kRimOpacity;
            // This composites the white glyph over the black rim. For example, glyph 0.5 and rim
            // 0.7 give alpha 0.85 and grey 255 x 0.5 / 0.85, about 150. Glyph 0 next to full
            // orthogonal coverage gives black at 0.7.
            const double alpha = glyph + rim * (1.0 - glyph);
            if (alpha <= 0.0) {
                continue;
            }
            const double white = 255.0 * glyph / alpha;
            line[x] = ToQRgb({white, white, white}, alpha);
        }
    }
    return out;
}

} // namespace orvelle::skingen
