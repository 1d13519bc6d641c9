/*
 * Holds the single table of view layer switches, whose getters and setters are member pointers
 * into ZoneView. Lookups run over it by name or by Alt digit. A second constant table, resolved by
 * name at compile time, lists the persisted switches in settings-file order. ToggleLayer flips any
 * row through its own pointers.
 */
#include "core/view/LayerSwitch.h"

#include "core/view/ZoneView.h"

#include <array>

namespace orvelle {

namespace {

using enum LayerMenu;

// Rows are in menu order; Alt digits 0..9 each appear exactly once, and rows with -1 have no key.
constexpr LayerSwitch kSwitches[] = {
    {"simple", false, "Простой", Map, false, -1, &ZoneView::Simple, &ZoneView::SetSimple},
    {"liner", true, "Линейка", Map, false, 1, &ZoneView::Liner, &ZoneView::SetLiner},
    {"grid", true, "Сетка", Map, false, 2, &ZoneView::Grid, &ZoneView::SetGrid},
    {"monsters", true, "Заслоны", Map, true, 3, &ZoneView::Monsters, &ZoneView::SetMonsters},
    {"radiation", true, "Радиация", Map, false, 4, &ZoneView::Radiation, &ZoneView::SetRadiation},
    {"kupol", true, "Купол", Map, false, 5, &ZoneView::Domes, &ZoneView::SetDomes},
    {"signs", true, "Значки", Map, false, 6, &ZoneView::Signs, &ZoneView::SetSigns},
    {"tpk", true, "ТПК", Map, false, 7, &ZoneView::ClanTeleports, &ZoneView::SetClanTeleports},
    {"paths", true, "Пути", Map, false, 8, &ZoneView::Paths, &ZoneView::SetPaths},
    {"roads", true, "Дороги", Map, false, 9, &ZoneView::Roads, &ZoneView::SetRoads},
    {"buildings", true, "Здания", Map, false, 0, &ZoneView::Buildings, &ZoneView::SetBuildings},
    {"fogofwar", false, "Туман войны", Map, true, -1, &ZoneView::FogOfWar, &ZoneView::SetFogOfWar},
    {"minimap-monster", true, "Заслоны", Minimap, false, -1, &ZoneView::MinimapMonsters,
     &ZoneView::SetMinimapMonsters},
    {"minimap-radiation", true, "Радиация", Minimap, false, -1, &ZoneView::MinimapRadiation,
     &ZoneView::SetMinimapRadiation},
    {"minimap-portals", true, "Порталы", Minimap, false, -1, &ZoneView::MinimapPortals,
     &ZoneView::SetMinimapPortals},
};

// Usable at compile time so kPersisted can point into kSwitches; an unknown name yields nullptr
// rather than a compile error.
constexpr const LayerSwitch* Named(std::string_view name) {
    for (const LayerSwitch& layer : kSwitches) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

// Files written before keep this order, so it stays.
constexpr std::array<const LayerSwitch*, 13> kPersisted = {
    Named("grid"),
    Named("liner"),
    Named("radiation"),
    Named("monsters"),
    Named("kupol"),
    Named("paths"),
    Named("roads"),
    Named("buildings"),
    Named("tpk"),
    Named("signs"),
    Named("minimap-monster"),
    Named("minimap-radiation"),
    Named("minimap-portals"),
};

} // namespace

std::span<const LayerSwitch> LayerSwitches() noexcept {
    return kSwitches;
}

// Thirteen entries, exactly the rows marked persisted; simple and fogofwar are left out.
std::span<const LayerSwitch* const> PersistedLayerSwitches() noexcept {
    return kPersisted;
}

const LayerSwitch* FindLayerSwitch(std::string_view name) noexcept {
    return Named(name);
}

const LayerSwitch* LayerSwitchForAltDigit(int digit) noexcept {
    for (const LayerSwitch& layer : kSwitches) {
        // The digit >= 0 test keeps a call with -1 from matching the rows that have no key.
        if (layer.altDigit == digit && digit >= 0) {
            return &layer;
        }
    }
    return nullptr;
}

// Reads and writes through the row's member pointers, so one function serves every switch.
void ToggleLayer(ZoneView& view, const LayerSwitch& layer) {
    (view.*layer.set)(!(view.*layer.get)());
}

} // namespace orvelle
