#pragma once

#include "skingen/ArtMath.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

// Drawing helpers for the skin's sprites (transparent images drawn over the terrain): a painter
// on a 0..100 design grid, shadows, and the finishing pass that makes mipmaps blend cleanly.
namespace orvelle::skingen {

// The outline colour of every sprite.
inline const Rgb kInk{32, 26, 30};

// A transparent square image of `size` pixels.
QImage NewSprite(int size);

// Sets up a painter with antialiasing and a 0..100 coordinate grid over the whole image.
void BeginDesign(QPainter& painter, QImage& image);

// Fills `path` with `fill` and strokes it with the ink colour, `width` design units wide.
void FillAndOutline(QPainter& painter, const QPainterPath& path, const QBrush& fill,
                    double width = 2.0);

// A vertical linear gradient from `top` to `bottom` between design rows y0 and y1.
QBrush VerticalGradient(double y0, double y1, const Rgb& top, const Rgb& bottom);

// Puts a soft dark copy of the image's own shape under it, `offset` pixels away.
void AddDropShadow(QImage& image, double blurRadius, QPointF offset, double opacity);

// Converts to straight (non-premultiplied) alpha and gives fully transparent pixels the colour of
// their nearest visible neighbours, so that filtering and mipmapping leave no dark fringes.
QImage FinishSprite(const QImage& image);

} // namespace orvelle::skingen
