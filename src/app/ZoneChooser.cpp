/*
 * Keeps a combo box of the edited map's zones, with each item holding its zone's address as data.
 * The list is refilled when the view's zone changes, and when a history change alters the number
 * of zones. Picking an item makes that zone the view's zone and emits ZoneChosen.
 */
#include "app/ZoneChooser.h"

#include "app/UiText.h"
#include "core/edit/MapDocument.h"
#include "core/model/Map.h"
#include "core/view/ZoneView.h"

#include <QSignalBlocker>

namespace orvelle {

ZoneChooser::ZoneChooser(MapDocument& document, ZoneView& view, QWidget* parent)
    : QComboBox(parent), document_(document), view_(view) {
    setObjectName("zoneCombo");
    setFixedWidth(185);
    connect(this, &QComboBox::activated, this, &ZoneChooser::Choose);
    connections_ += view.zoneChanged.Connect([this](ZoneView&) { Refill(); });
    connections_ += document.historyChanged.Connect([this](MapDocument&) {
        // Only a changed number of zones refills the list; other history changes leave it as it
        // is.
        if (count() != document_.EditedMap().Zones().Count()) {
            Refill();
        }
    });
}

void ZoneChooser::Refill() {
    // The box's signals are blocked during the rebuild, so clear, addItem and setCurrentIndex
    // notify no listener.
    const QSignalBlocker quiet(this);
    clear();
    const ZoneList& zones = document_.EditedMap().Zones();
    for (const Zone& zone : zones) {
        addItem(UiText(zone.Name()), QVariant::fromValue(reinterpret_cast<quintptr>(&zone)));
    }
    // Index -1 shows no item when the view has no zone.
    setCurrentIndex(view_.CurrentZone() != nullptr ? zones.IndexOf(view_.CurrentZone()) : -1);
}

void ZoneChooser::Choose(int index) {
    if (view_.CurrentZone() == nullptr) {
        return;
    }
    auto* zone = reinterpret_cast<Zone*>(itemData(index).value<quintptr>());
    // The list is refilled whenever the zones change; an item the map no longer holds picks
    // nothing.
    if (zone == nullptr || document_.EditedMap().Zones().IndexOf(zone) < 0) {
        return;
    }
    view_.SetZone(zone);
    emit ZoneChosen();
}

} // namespace orvelle
