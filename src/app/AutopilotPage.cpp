#include "AutopilotPage.h"

AutopilotPage::AutopilotPage(orvelle::TqZoneView& view, QWidget* parent)
    : QWidget(parent), View(view) {}

AutopilotPage::~AutopilotPage() = default;

void AutopilotPage::RefreshAutopilotLists() {}
