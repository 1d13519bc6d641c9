#pragma once

#include <QWidget>
#include <functional>

// The "Редактирование" page: the controls that show and change the selected location's fields.
// Holds borrowed references to the view state and the skin; owns only its child widgets.
namespace orvelle {
class TqZoneView;
class TqSkin;
} // namespace orvelle

class LocationEditorPage : public QWidget {
    Q_OBJECT
public:
    LocationEditorPage(orvelle::TqZoneView& view, const orvelle::TqSkin& skin,
                       QWidget* parent = nullptr);
    ~LocationEditorPage() override;

    // Refills every control of the page from the view's selected location without writing
    // anything back (disables the page when nothing is selected). TfMain calls it from its
    // RefreshLocationEditor: on the view's OnSelect and after every location key.
    void RefreshLocationEditor();
    // Enables or disables every control of the page; the values shown stay.
    void SetEditorsEnabled(bool enabled);
    // Repaints the road-form widget; TfMain need not call it, the refresh does.
    void DrawRoadForm();

    // Run when the monster level becomes 0 and the whole editor must be refilled; TfMain binds
    // it to its own RefreshLocationEditor. Unbound, the page refills itself only.
    std::function<void()> OnRefreshRequest;

private:
    orvelle::TqZoneView& View;
    const orvelle::TqSkin& Skin;
};
