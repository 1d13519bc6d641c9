#include "SummaryPage.h"

#include "PortalMenu.h"

SummaryPage::SummaryPage(orvelle::TqMap& map, orvelle::TqZoneView& view, QWidget* parent)
    : QWidget(parent), Map(map), View(view), Menu(new PortalMenu(view, this)) {}

SummaryPage::~SummaryPage() = default;

void SummaryPage::RefreshSummary() {}

void SummaryPage::SetEditorsEnabled(bool enabled) {
    setEnabled(enabled);
}

void SummaryPage::SetPhotoRoot(const QString& root) {
    PhotoRoot = root;
}

void SummaryPage::btnFotoClick() {}

PortalMenu& SummaryPage::Portals() {
    return *Menu;
}
