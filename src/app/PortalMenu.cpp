#include "PortalMenu.h"

PortalMenu::PortalMenu(orvelle::TqZoneView& view, QWidget* parent) : QMenu(parent), View(view) {}

bool PortalMenu::Rebuild() {
    return false;
}

void PortalMenu::PortalItemClick(int) {}
