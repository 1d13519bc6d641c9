#pragma once

#include "core/model/ConnectionList.h"

#include <functional>

// Runs a refresh whenever the view selects another location or the selected one changes, whoever
// changed it: what every control that shows the selected location follows. Borrows the view; the
// refresh stops when the watch goes.
namespace orvelle {

class ZoneView;

class SelectedLocationWatch {
public:
    SelectedLocationWatch(ZoneView& view, std::function<void()> refresh);

private:
    ConnectionList connections_;
};

} // namespace orvelle
