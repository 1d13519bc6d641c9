/*
 * Builds one checkable action per entry of the layer-switch table, adding it to the view menu or
 * the minimap menu. Their check marks are kept equal to the view's switches after each click,
 * after each settings change of the view, and once at construction.
 */
#include "app/ViewMenus.h"

#include "core/view/LayerSwitch.h"
#include "core/view/ZoneView.h"

#include <QAction>
#include <QMenu>

namespace orvelle {

ViewMenus::ViewMenus(ZoneView& view, QMenu& viewMenu, QMenu& minimapMenu) : view_(view) {
    for (const LayerSwitch& layer : LayerSwitches()) {
        QMenu& menu = layer.menu == LayerMenu::Map ? viewMenu : minimapMenu;
        // A separator goes before each entry that starts a group, in whichever menu the entry
        // belongs to.
        if (layer.startsGroup) {
            menu.addSeparator();
        }
        QAction* item = menu.addAction(
            QString::fromUtf8(layer.caption.data(), qsizetype(layer.caption.size())));
        item->setObjectName(QString::fromUtf8(layer.name.data(), qsizetype(layer.name.size())));
        item->setCheckable(true);
        // The item flips its own mark when clicked; the view's switch decides what it shows.
        QObject::connect(item, &QAction::triggered, item, [this, &layer] {
            // After the toggle, Sync resets every mark from the view, including the one this click
            // set.
            ToggleLayer(view_, layer);
            Sync();
        });
        items_.emplace_back(&layer, item);
    }
    settingsChanged_ = view.settingsChanged.Connect([this](ZoneView&) { Sync(); });
    Sync();
}

QAction* ViewMenus::Item(const char* name) const {
    // A linear scan in table order; the result is nullptr when no switch has that name.
    for (const auto& [layer, item] : items_) {
        if (layer->name == name) {
            return item;
        }
    }
    return nullptr;
}

void ViewMenus::Sync() {
    for (const auto& [layer, item] : items_) {
        // get is a pointer to the switch's getter member function, called on the view.
        item->setChecked((view_.*layer->get)());
    }
}

} // namespace orvelle
