#pragma once

// The view's switches that decide what the location layers of a frame show, as one value: two
// frames with equal values draw the same location layers of the same zone.
namespace orvelle {

class ZoneView;

struct LocationLayers {
    bool simple = false;
    bool roads = true;
    bool buildings = true;
    bool domes = true;
    bool clanTeleports = true;
    bool monsters = true;
    bool radiation = true;
    bool signs = true;
    bool fogOfWar = false;

    static LocationLayers Of(const ZoneView& view);

    bool operator==(const LocationLayers&) const = default;
};

} // namespace orvelle
