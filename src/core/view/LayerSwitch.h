#pragma once

#include <span>
#include <string_view>

// The layer switches of the view, in one table that the settings file, the view menus, the
// Alt+digit keys and the display demo all read.
namespace orvelle {

class ZoneView;

enum class LayerMenu {
    Map,     // the "Вид" menu
    Minimap, // the minimap's pop-up menu
};

struct LayerSwitch {
    // Names the switch in the settings file's "map-view" section and on the display demo's
    // command line.
    std::string_view name;
    // Whether the settings file keeps it.
    bool persisted;
    // The menu item's caption (UTF-8) and where it sits; a new group starts after a separator.
    std::string_view caption;
    LayerMenu menu;
    bool startsGroup;
    // The main-row digit that switches it with Alt; none is -1.
    int altDigit;
    bool (ZoneView::*get)() const noexcept;
    void (ZoneView::*set)(bool);
};

// Every switch in menu order.
std::span<const LayerSwitch> LayerSwitches() noexcept;
// The persisted switches in the order the settings file holds them.
std::span<const LayerSwitch* const> PersistedLayerSwitches() noexcept;
// The switch of that name or Alt+digit; none when there is no such switch.
const LayerSwitch* FindLayerSwitch(std::string_view name) noexcept;
const LayerSwitch* LayerSwitchForAltDigit(int digit) noexcept;
// Inverts the switch in the view.
void ToggleLayer(ZoneView& view, const LayerSwitch& layer);

} // namespace orvelle
