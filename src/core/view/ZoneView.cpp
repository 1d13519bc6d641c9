/*
 * Keeps the view state and turns each real change into notifications; SetCenter is the one setter
 * that announces without comparing. Zone events arrive through two connections made in AttachZone
 * and are forwarded unless an update holds them back. EndUpdate then replays one path change, with
 * the view as sender, and one selection change. The zone's path events and EndUpdate drop a
 * selected point that is no longer in the selected path before they announce.
 */
#include "core/view/ZoneView.h"

#include "core/model/Zone.h"
#include "core/settings/IniFile.h"
#include "core/view/LayerSwitch.h"

namespace orvelle {

namespace {

constexpr const char* kSection = "map-view";

// Comparisons written so that NaN falls to the lower bound.
float ClampScale(double value) {
    if (!(value >= ZoneView::kMinScale)) {
        return ZoneView::kMinScale;
    }
    return value > ZoneView::kMaxScale ? ZoneView::kMaxScale : static_cast<float>(value);
}

// NaN fails both comparisons and so becomes kMinCenter; 200 becomes 180 and -200 becomes -180.
float ClampCenter(double value) {
    if (value > ZoneView::kMaxCenter) {
        return ZoneView::kMaxCenter;
    }
    return value >= ZoneView::kMinCenter ? static_cast<float>(value) : ZoneView::kMinCenter;
}

} // namespace

ZoneView::ZoneView(const IniFile& file) {
    // Stored values pass through the same clamps as the setters, so a stored scale of 300 starts
    // the view at 256.
    scale_ = ClampScale(file.ReadFloat(kSection, "scale", 32.0));
    centerX_ = ClampCenter(file.ReadFloat(kSection, "center-x", 0.0));
    centerY_ = ClampCenter(file.ReadFloat(kSection, "center-y", 0.0));
    // Switches go through their setters; nothing outside the object under construction can have
    // connected yet, so their announcements reach nobody.
    for (const LayerSwitch* layer : PersistedLayerSwitches()) {
        (this->*layer->set)(file.ReadBool(kSection, layer->name, true));
    }
}

void ZoneView::SaveSettings(IniFile& file) const {
    file.WriteFloat(kSection, "scale", scale_);
    file.WriteFloat(kSection, "center-x", centerX_);
    file.WriteFloat(kSection, "center-y", centerY_);
    for (const LayerSwitch* layer : PersistedLayerSwitches()) {
        file.WriteBool(kSection, layer->name, (this->*layer->get)());
    }
}

void ZoneView::SetSwitch(bool& field, bool value) {
    if (field == value) {
        return;
    }
    field = value;
    repaintNeeded(*this);
    settingsChanged(*this);
}

void ZoneView::AttachZone() {
    // Both connections go into zoneConnections_, so DetachZone drops them together.
    zoneConnections_ += zone_->locationChanged.Connect(
        [this](Location& location) { ZoneLocationChanged(location); });
    zoneConnections_ += zone_->pathsChanged.Connect(
        [this](AutopilotPathList& sender) { ZonePathsChanged(sender); });
}

void ZoneView::DetachZone() {
    zoneConnections_.DisconnectAll();
}

void ZoneView::SetZone(Zone* zone) {
    if (zone == zone_) {
        return;
    }
    // Detaching before zone_ changes keeps the old zone's events from reaching the view.
    DetachZone();
    zone_ = zone;
    if (zone_ != nullptr) {
        AttachZone();
    }
    // The path is cleared before the point, and SetSelectedPath(nullptr) already drops the point
    // silently, so SetSelectedPathPoint announces only when no path was selected. Hover is left as
    // it is.
    SetSelected(nullptr);
    SetSelectedPath(nullptr);
    SetSelectedPathPoint(nullptr);
    zoneChanged(*this);
}

void ZoneView::SetSelected(Location* location) {
    if (location == selected_) {
        return;
    }
    selected_ = location;
    selectionChanged(*this);
}

void ZoneView::SetCenter(float x, float y) {
    centerX_ = ClampCenter(x);
    centerY_ = ClampCenter(y);
    centerChanged(*this);
}

void ZoneView::SetScale(float value) {
    const float scale = ClampScale(value);
    // Compared after clamping, so asking for 300 while at 256 announces nothing.
    if (scale == scale_) {
        return;
    }
    scale_ = scale;
    scaleChanged(*this);
}

void ZoneView::DropStrayPathPoint() {
    if (selectedPath_ == nullptr || selectedPath_->Points().IndexOf(selectedPathPoint_) < 0) {
        selectedPathPoint_ = nullptr;
    }
}

void ZoneView::SetSelectedPath(AutopilotPath* path) {
    if (path == selectedPath_) {
        return;
    }
    selectedPath_ = path;
    // Done before the announcements, so listeners never see a point outside the newly selected
    // path.
    DropStrayPathPoint();
    repaintNeeded(*this);
    AnnounceOwnPathChange();
}

void ZoneView::SetSelectedPathPoint(PathPoint* point) {
    if (point == selectedPathPoint_) {
        return;
    }
    selectedPathPoint_ = point;
    repaintNeeded(*this);
    AnnounceOwnPathChange();
}

void ZoneView::SetHover(Location* location) {
    if (location == hover_) {
        return;
    }
    // hover_ changes even while tracking is off; only the announcement is held back.
    hover_ = location;
    if (hoverTracking_) {
        hoverChanged(*this);
    }
}

void ZoneView::SetHoverTracking(bool value) {
    if (value == hoverTracking_) {
        return;
    }
    hoverTracking_ = value;
    repaintNeeded(*this);
}

void ZoneView::BeginUpdate() {
    updating_ = true;
}

void ZoneView::EndUpdate() {
    updating_ = false;
    if (zone_ == nullptr) {
        return;
    }
    // The sender is the view itself, not the zone's path list; location changes swallowed during
    // the update are not replayed.
    PathsChanged(this);
    selectionChanged(*this);
}

void ZoneView::ZoneLocationChanged(Location& location) {
    if (!updating_) {
        locationChanged(location);
    }
}

void ZoneView::AnnounceOwnPathChange() {
    // EndUpdate announces one path change for the whole update.
    if (!updating_) {
        pathsChanged(this);
    }
}

void ZoneView::ZonePathsChanged(AutopilotPathList& sender) {
    // EndUpdate announces one path change for the whole update.
    if (!updating_) {
        PathsChanged(&sender);
    }
}

void ZoneView::PathsChanged(PathsSender sender) {
    if (selectedPath_ != nullptr) {
        DropStrayPathPoint();
    }
    pathsChanged(sender);
}

} // namespace orvelle
