#include "LocationEditorPage.h"

LocationEditorPage::LocationEditorPage(orvelle::TqZoneView& view, const orvelle::TqSkin& skin,
                                       QWidget* parent)
    : QWidget(parent), View(view), Skin(skin) {}

LocationEditorPage::~LocationEditorPage() = default;

void LocationEditorPage::RefreshLocationEditor() {}

void LocationEditorPage::SetEditorsEnabled(bool enabled) {
    setEnabled(enabled);
}

void LocationEditorPage::DrawRoadForm() {
    update();
}
