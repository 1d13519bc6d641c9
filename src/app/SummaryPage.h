#pragma once

#include <QString>
#include <QWidget>

// The "Основная" page: the read-only summary of the selected location, its notes, and the
// buttons "Ветки порталов" and "Фото локации". Borrows the map and the view; owns its widgets
// and the portal branches menu.
namespace orvelle {
class TqMap;
class TqZoneView;
} // namespace orvelle

class PortalMenu;

class SummaryPage : public QWidget {
    Q_OBJECT
public:
    SummaryPage(orvelle::TqMap& map, orvelle::TqZoneView& view, QWidget* parent = nullptr);
    ~SummaryPage() override;

    // Rewrites the summary and the notes and rebuilds the portal branches menu for the view's
    // selected location (disables the page when nothing is selected). TfMain calls it from its
    // RefreshLocationEditor, after refilling the coordinates bar and before UpdateCaption.
    void RefreshSummary();
    // Enables or disables every control of the page; the texts shown stay.
    void SetEditorsEnabled(bool enabled);

    // The photo service's root address; the photo command appends the query to it.
    void SetPhotoRoot(const QString& root);
    // The photo command (button "Фото локации", key P): opens the selected location's photo
    // page through the desktop; does nothing without a selection.
    void btnFotoClick();

    // The portal menu, also opened from the buildings list of the edit page.
    PortalMenu& Portals();

private:
    orvelle::TqMap& Map;
    orvelle::TqZoneView& View;
    PortalMenu* Menu = nullptr;
    QString PhotoRoot;
};
