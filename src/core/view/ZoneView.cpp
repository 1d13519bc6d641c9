#include "view/ZoneView.h"

#include "model/TqZone.h"
#include "settings/TqIniFile.h"

#include <span>

namespace orvelle {

namespace {

constexpr const char* kSection = "map-view";

// Comparisons written so that NaN falls to the lower bound.
float ClampScale(double value) {
    if (!(value >= TqZoneView::MinScale)) {
        return TqZoneView::MinScale;
    }
    return value > TqZoneView::MaxScale ? TqZoneView::MaxScale : static_cast<float>(value);
}

float ClampCenter(double value) {
    if (value > TqZoneView::MaxCenter) {
        return TqZoneView::MaxCenter;
    }
    return value >= TqZoneView::MinCenter ? static_cast<float>(value) : TqZoneView::MinCenter;
}

struct PersistedSwitch {
    const char* key;
    void (TqZoneView::*set)(bool);
    bool (TqZoneView::*get)() const noexcept;
};

// The switches kept in the settings file, in the order they are read and written.
constexpr PersistedSwitch kSwitches[] = {
    {"grid", &TqZoneView::SetGrid, &TqZoneView::Grid},
    {"liner", &TqZoneView::SetLiner, &TqZoneView::Liner},
    {"radiation", &TqZoneView::SetRadiation, &TqZoneView::Radiation},
    {"monsters", &TqZoneView::SetMonsters, &TqZoneView::Monsters},
    {"kupol", &TqZoneView::SetKupol, &TqZoneView::Kupol},
    {"paths", &TqZoneView::SetPaths, &TqZoneView::Paths},
    {"roads", &TqZoneView::SetRoads, &TqZoneView::Roads},
    {"buildings", &TqZoneView::SetBuildings, &TqZoneView::Buildings},
    {"tpk", &TqZoneView::SetTpk, &TqZoneView::Tpk},
    {"signs", &TqZoneView::SetSigns, &TqZoneView::Signs},
    {"minimap-monster", &TqZoneView::SetMinimapMonsters, &TqZoneView::MinimapMonsters},
    {"minimap-radiation", &TqZoneView::SetMinimapRadiation, &TqZoneView::MinimapRadiation},
    {"minimap-portals", &TqZoneView::SetMinimapPortals, &TqZoneView::MinimapPortals},
};

} // namespace

TqZoneView::TqZoneView(const std::filesystem::path& settingsFile) {
    const TqIniFile file(settingsFile);
    scale_ = ClampScale(file.ReadFloat(kSection, "scale", 32.0));
    centerX_ = ClampCenter(file.ReadFloat(kSection, "center-x", 0.0));
    centerY_ = ClampCenter(file.ReadFloat(kSection, "center-y", 0.0));
    for (const PersistedSwitch& entry : kSwitches) {
        (this->*entry.set)(file.ReadBool(kSection, entry.key, true));
    }
}

TqZoneView::~TqZoneView() {
    DetachZone();
}

void TqZoneView::SaveSettings(const std::filesystem::path& settingsFile) const {
    TqIniFile file(settingsFile);
    file.WriteFloat(kSection, "scale", scale_);
    file.WriteFloat(kSection, "center-x", centerX_);
    file.WriteFloat(kSection, "center-y", centerY_);
    for (const PersistedSwitch& entry : kSwitches) {
        file.WriteBool(kSection, entry.key, (this->*entry.get)());
    }
}

void TqZoneView::SetSwitch(bool& field, bool value) {
    if (field == value) {
        return;
    }
    field = value;
    OnRepaint(*this);
    OnSettingsChange(*this);
}

void TqZoneView::AttachZone() {
    zone_->OnLocationChange = Event<TqLocation&>::Bind<&TqZoneView::ZoneLocationChanged>(this);
    zone_->OnPathsChange = Event<TqPathList&>::Bind<&TqZoneView::ZonePathsChanged>(this);
}

void TqZoneView::DetachZone() {
    if (zone_ != nullptr) {
        zone_->OnLocationChange.Reset();
        zone_->OnPathsChange.Reset();
    }
}

void TqZoneView::SetZone(TqZone* zone) {
    if (zone == zone_) {
        return;
    }
    DetachZone();
    zone_ = zone;
    if (zone_ != nullptr) {
        AttachZone();
    }
    SetSelected(nullptr);
    SetSelectedPath(nullptr);
    SetSelectedPathPoint(nullptr);
    OnZoneChangeInternal(*this);
    OnZoneChange(*this);
}

void TqZoneView::SetSelected(TqLocation* location) {
    if (location == selected_) {
        return;
    }
    selected_ = location;
    OnSelectInternal(*this);
    OnSelect(*this);
}

void TqZoneView::SetCenter(float x, float y) {
    centerX_ = ClampCenter(x);
    centerY_ = ClampCenter(y);
    OnCenterChange(*this);
}

void TqZoneView::SetScale(float value) {
    const float scale = ClampScale(value);
    if (scale == scale_) {
        return;
    }
    scale_ = scale;
    OnScaleChange(*this);
}

void TqZoneView::DropStrayPathPoint() {
    if (selectedPath_ == nullptr || selectedPath_->Points().IndexOf(selectedPathPoint_) < 0) {
        selectedPathPoint_ = nullptr;
    }
}

void TqZoneView::SetSelectedPath(TqPath* path) {
    if (path == selectedPath_) {
        return;
    }
    selectedPath_ = path;
    DropStrayPathPoint();
    OnRepaint(*this);
    OnPathChange(this);
}

void TqZoneView::SetSelectedPathPoint(TqPathPoint* point) {
    if (point == selectedPathPoint_) {
        return;
    }
    selectedPathPoint_ = point;
    OnRepaint(*this);
    OnPathChange(this);
}

void TqZoneView::SetHover(TqLocation* location) {
    if (location == hover_) {
        return;
    }
    hover_ = location;
    if (hoverTracking_) {
        OnHoverChange(*this);
    }
}

void TqZoneView::SetHoverTracking(bool value) {
    if (value == hoverTracking_) {
        return;
    }
    hoverTracking_ = value;
    OnRepaint(*this);
}

void TqZoneView::BeginUpdate() {
    updating_ = true;
    DetachZone();
}

void TqZoneView::EndUpdate() {
    updating_ = false;
    if (zone_ == nullptr) {
        return;
    }
    AttachZone();
    PathsChanged(this);
    OnSelect(*this);
}

void TqZoneView::ZoneLocationChanged(TqLocation& location) {
    if (!updating_) {
        OnLocationChange(location);
    }
}

void TqZoneView::ZonePathsChanged(TqPathList& sender) {
    PathsChanged(&sender);
}

void TqZoneView::PathsChanged(PathsSender sender) {
    if (selectedPath_ != nullptr) {
        DropStrayPathPoint();
    }
    OnPathsChangeInternal(sender);
    OnPathChange(sender);
}

} // namespace orvelle
