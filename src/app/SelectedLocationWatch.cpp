/*
 * Connects two view signals to the refresh; for location changes, only the selected location's
 * counts.
 */
#include "app/SelectedLocationWatch.h"

#include "core/view/ZoneView.h"

namespace orvelle {

SelectedLocationWatch::SelectedLocationWatch(ZoneView& view, std::function<void()> refresh) {
    connections_ += view.selectionChanged.Connect([refresh](ZoneView&) { refresh(); });
    // The lambda keeps the view by reference, so the watch must not outlive the view.
    connections_ += view.locationChanged.Connect([&view, refresh](Location& location) {
        if (&location == view.Selected()) {
            refresh();
        }
    });
}

} // namespace orvelle
