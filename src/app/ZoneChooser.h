#pragma once

#include "core/model/ConnectionList.h"

#include <QComboBox>

// The list of the map's zones above the map: it shows the view's zone and makes the chosen one
// current. It follows the view's zone and the document's history (a merge, its undo and redo add
// and take out zones); a replaced map is told with Refill. Borrows the document and the view.
namespace orvelle {

class MapDocument;
class ZoneView;

class ZoneChooser : public QComboBox {
    Q_OBJECT
public:
    ZoneChooser(MapDocument& document, ZoneView& view, QWidget* parent);

    // Lists the map's zones again and shows the view's.
    void Refill();

signals:
    // The user made a zone current.
    void ZoneChosen();

private:
    void Choose(int index);

    MapDocument& document_;
    ZoneView& view_;
    ConnectionList connections_;
};

} // namespace orvelle
