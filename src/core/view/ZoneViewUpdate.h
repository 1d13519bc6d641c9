#pragma once

#include "core/view/ZoneView.h"

// Holds a zone view's update for the guard's lifetime, so that the update ends (and replays its
// path and selection change) however the bulk change ends, by return or by exception.
namespace orvelle {

class ZoneViewUpdate {
public:
    explicit ZoneViewUpdate(ZoneView& view) : view_(view) { view_.BeginUpdate(); }
    ZoneViewUpdate(const ZoneViewUpdate&) = delete;
    ZoneViewUpdate& operator=(const ZoneViewUpdate&) = delete;
    ~ZoneViewUpdate() { view_.EndUpdate(); }

private:
    ZoneView& view_;
};

} // namespace orvelle
