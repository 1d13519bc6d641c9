#pragma once

#include "core/model/Notifier.h"

#include <vector>

class QAction;
class QMenu;

// The "Вид" menu and the minimap's pop-up menu: one checkable item per layer switch of the
// table, in its order, marked as the view's switches stand. Borrows the view and the menus.
namespace orvelle {

class ZoneView;
struct LayerSwitch;

class ViewMenus {
public:
    ViewMenus(ZoneView& view, QMenu& viewMenu, QMenu& minimapMenu);

    // The item of a switch, by the switch's name in the table.
    QAction* Item(const char* name) const;

private:
    void Sync();

    ZoneView& view_;
    std::vector<std::pair<const LayerSwitch*, QAction*>> items_;
    Connection settingsChanged_;
};

} // namespace orvelle
