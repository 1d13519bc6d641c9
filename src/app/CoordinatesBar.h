#pragma once

#include "app/SelectedLocationWatch.h"

#include <QWidget>

class QLineEdit;

// The bar above the pages: the selected location's name, which the user may edit, and its X and
// Y, where typing other coordinates selects that location and centres the map on it. Borrows the
// document and the view, and follows the view's selected location.
namespace orvelle {

class MapDocument;
class ZoneView;

class CoordinatesBar : public QWidget {
public:
    CoordinatesBar(MapDocument& document, ZoneView& view, QWidget* parent);

    // Shows the selected location's name and coordinates (nothing changes without a selection);
    // run whenever the selection or the selected location changes.
    // A name field already showing the name is left alone, so typing there keeps its cursor.
    void Refill();

    QLineEdit& NameEdit() { return *nameEdit_; }

private:
    void NameEdited();
    void CoordinatesEdited();

    MapDocument& document_;
    ZoneView& view_;
    QLineEdit* nameEdit_;
    QLineEdit* xEdit_;
    QLineEdit* yEdit_;
    SelectedLocationWatch selectedWatch_;
};

} // namespace orvelle
