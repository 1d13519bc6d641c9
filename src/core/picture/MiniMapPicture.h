#pragma once

#include "core/picture/MiniMapColors.h"

// The minimap of a zone as a PNG picture, one pixel per location (361 x 361, the north-west
// corner first), in the colours the minimap surface shows.
namespace orvelle {

class ByteSink;
class Zone;

// Writes the whole picture into the sink; the caller flushes or commits it.
void WriteMiniMapPicture(const Zone& zone, const MiniMapPalette& palette, MiniMapOverlays overlays,
                         ByteSink& out);

} // namespace orvelle
