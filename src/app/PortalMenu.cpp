#include "PortalMenu.h"

#include "UiText.h"
#include "model/MapClasses.h"
#include "view/PortalCaption.h"
#include "view/ZoneView.h"

using namespace orvelle;

PortalMenu::PortalMenu(TqZoneView& view, QWidget* parent) : QMenu(parent), View(view) {
    setObjectName("PortalMenu");
}

bool PortalMenu::Rebuild() {
    const TqLocation* selected = View.Selected();
    if (selected == nullptr || !selected->HasPortal()) {
        return false;
    }
    // A pick refills the menu from inside the picked item's signal, so the old items go later.
    for (QAction* item : actions()) {
        removeAction(item);
        item->deleteLater();
    }
    const TqPortalWayList& ways = View.Zone()->PortalWays();
    for (int j = 0; j < ways.Count(); ++j) {
        const TqPortalWay& way = ways[j];
        if (way.Source() != selected || way.Target() == nullptr) {
            continue;
        }
        const TqLocation& target = *way.Target();
        QAction* item = addAction(UiText(PortalCaption(
            target.X(), target.Y(), way.Text(), way.Cost(), way.ShareName(), way.SharePercent())));
        item->setData(j);
        connect(item, &QAction::triggered, this, [this, j] { PortalItemClick(j); });
    }
    return true;
}

void PortalMenu::PortalItemClick(int index) {
    TqZone* zone = View.Zone();
    if (zone == nullptr || index < 0 || index >= zone->PortalWays().Count()) {
        return;
    }
    TqLocation* target = zone->PortalWays()[index].Target();
    if (target == nullptr) {
        return;
    }
    if (&target->Zone() != zone) {
        View.SetZone(&target->Zone());
    }
    View.SetSelected(target);
    View.SetCenter(static_cast<float>(target->X()), static_cast<float>(target->Y()));
}
