#pragma once

#include <QImage>
#include <QString>

// The bitmap font: a 16 x 16 grid of character cells, Windows-1251 code c in column c mod 16 and
// row c div 16. The program shows the middle half of each cell's width and its full height as
// an 8 x 16 pixel glyph, so every glyph is drawn at that size in the middle of its cell.
namespace orvelle::skingen {

constexpr int kFontCell = 16;
constexpr int kFontSize = kFontCell * 16;

// Draws white glyphs with a soft dark rim on transparency. Throws std::runtime_error when the
// font family is not installed, so the skin never silently changes its look.
QImage DrawFont(const QString& family);

} // namespace orvelle::skingen
