/*
 * Copies each of the view's layer switches into one LocationLayers value, so that two frames can
 * be compared with == to tell whether they would draw the same location layers.
 */
#include "display/LocationLayers.h"

#include "core/view/ZoneView.h"

namespace orvelle {

LocationLayers LocationLayers::Of(const ZoneView& view) {
    LocationLayers layers;
    layers.simple = view.Simple();
    layers.roads = view.Roads();
    layers.buildings = view.Buildings();
    layers.domes = view.Domes();
    layers.clanTeleports = view.ClanTeleports();
    layers.monsters = view.Monsters();
    layers.radiation = view.Radiation();
    layers.signs = view.Signs();
    layers.fogOfWar = view.FogOfWar();
    return layers;
}

} // namespace orvelle
