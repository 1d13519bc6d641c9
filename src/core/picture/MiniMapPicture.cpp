/*
 * Renders a zone row by row through PngWriter. The outer loop runs Y up from kMinCoord and the
 * inner loop runs X left to right. Each location's shown colour is packed as three RGB bytes into
 * one reused row buffer, and Finish then ends the file.
 */
#include "core/picture/MiniMapPicture.h"

#include "core/model/Zone.h"
#include "core/picture/PngWriter.h"

#include <array>

namespace orvelle {

void WriteMiniMapPicture(const Zone& zone, const MiniMapPalette& palette, MiniMapOverlays overlays,
                         ByteSink& out) {
    PngWriter png(out, Zone::kSide, Zone::kSide, PngWriter::Channels::Rgb);
    std::array<uint8_t, Zone::kSide * 3> row{};
    for (int y = Zone::kMinCoord; y <= Zone::kMaxCoord; ++y) {
        uint8_t* p = row.data();
        for (int x = Zone::kMinCoord; x <= Zone::kMaxCoord; ++x) {
            // LocationAt cannot return null here, as both loops stay within the zone's range.
            const Rgba8 shown =
                MiniMapShownColor(MiniMapPixelOf(*zone.LocationAt(x, y), palette), overlays);
            *p++ = shown[0];
            *p++ = shown[1];
            *p++ = shown[2];
        }
        png.WriteRow(row.data());
    }
    png.Finish();
}

} // namespace orvelle
