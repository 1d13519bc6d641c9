#pragma once

#include <QDir>
#include <QImage>

// Contact sheets for judging a skin: a small made-up zone drawn the way the map draws it, at one
// scale, and a sheet of every sprite and the font on light and dark ground. They are for
// looking at while the art is being made and are not part of the skin.
namespace orvelle::skingen {

// Loads the skin's files from `skinDir` and draws the sample zone at `scale` pixels per
// location, cropped to at most `maxWidth` x `maxHeight` pixels around its middle.
QImage RenderZonePreview(const QDir& skinDir, int scale, int maxWidth, int maxHeight);

QImage RenderSpriteSheet(const QDir& skinDir);

} // namespace orvelle::skingen
