#pragma once

#include <QWidget>

// The "Автопилот" page: the current zone's autopilot paths and the selected path's points, with
// their pop-up menus. Holds no state of its own: it borrows the view and follows it.
namespace orvelle {
class TqZoneView;
}

class AutopilotPage : public QWidget {
    Q_OBJECT
public:
    explicit AutopilotPage(orvelle::TqZoneView& view, QWidget* parent = nullptr);
    ~AutopilotPage() override;

    // Rebuilds both lists from the view. TfMain calls it from the view's OnPathChange and at the
    // end of RefillZoneList.
    void RefreshAutopilotLists();

private:
    orvelle::TqZoneView& View;
};
