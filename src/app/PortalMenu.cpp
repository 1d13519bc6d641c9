/*
 * Fills the menu from the current zone's portal ways that start at the selected location, tagging
 * each item with the way's index in the zone's full list. When an item is picked, PortalItemClick
 * looks that index up again, so a way list that changed after the menu was built is caught by its
 * bounds check rather than followed.
 */
#include "app/PortalMenu.h"

#include "app/UiText.h"
#include "core/model/MapClasses.h"
#include "core/view/PortalCaption.h"
#include "core/view/ZoneView.h"

namespace orvelle {

PortalMenu::PortalMenu(ZoneView& view, QWidget* parent) : QMenu(parent), view_(view) {
    setObjectName("PortalMenu");
}

// With no selection, or no portal, it returns early and leaves the old items in place.
bool PortalMenu::Rebuild() {
    const Location* selected = view_.Selected();
    if (selected == nullptr || !selected->HasPortal()) {
        return false;
    }
    // A pick refills the menu from inside the picked item's signal, so the old items go later.
    for (QAction* item : actions()) {
        removeAction(item);
        item->deleteLater();
    }
    const PortalWayList& ways = view_.CurrentZone()->PortalWays();
    // j counts over every way of the zone, not over the items: if only ways 0 and 2 start here,
    // the two items carry 0 and 2.
    for (int j = 0; j < ways.Count(); ++j) {
        const PortalWay& way = ways[j];
        // Ways with no target get no item, because there is nowhere to jump.
        if (way.Source() != selected || way.Target() == nullptr) {
            continue;
        }
        const Location& target = *way.Target();
        QAction* item = addAction(UiText(PortalCaption(
            target.X(), target.Y(), way.Text(), way.Cost(), way.ShareName(), way.SharePercent())));
        item->setData(j);
        connect(item, &QAction::triggered, this, [this, j] { PortalItemClick(j); });
    }
    return true;
}

void PortalMenu::PortalItemClick(int index) {
    Zone* zone = view_.CurrentZone();
    if (zone == nullptr || index < 0 || index >= zone->PortalWays().Count()) {
        return;
    }
    Location* target = zone->PortalWays()[index].Target();
    if (target == nullptr) {
        return;
    }
    // A target in another zone first switches the view to that zone; only then is the target
    // selected and the view centred on it.
    if (&target->ParentZone() != zone) {
        view_.SetZone(&target->ParentZone());
    }
    view_.SetSelected(target);
    view_.SetCenter(static_cast<float>(target->X()), static_cast<float>(target->Y()));
}

} // namespace orvelle
