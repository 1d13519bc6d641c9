#pragma once

#include "core/model/ConnectionList.h"
#include "core/model/Notifier.h"

#include <variant>

// What the user is looking at and how: the current zone, the selected and hovered locations, the
// selected path and point, scale, centre and the layer switches. Every object it points to is
// borrowed. Each change is announced to every listener in the order they connected, so whatever
// draws the view connects before whatever shows its state in controls. While a zone is current
// the view listens to the zone's location and path events and, unless an update is under way,
// forwards them; other listeners of the zone keep hearing it.
namespace orvelle {

class IniFile;
class Location;
class AutopilotPath;
class AutopilotPathList;
class PathPoint;
class Zone;

class ZoneView {
public:
    // What a path event carries: the zone's path list when the zone reported the change, the
    // view itself otherwise.
    using PathsSender = std::variant<ZoneView*, AutopilotPathList*>;

    static constexpr float kMinScale = 16;
    static constexpr float kMaxScale = 256;
    static constexpr float kMinCenter = -180;
    static constexpr float kMaxCenter = 180;

    // The picture changed in a way no other notification tells (a layer switch, the selected
    // path or point, hover tracking).
    Notifier<ZoneView&> repaintNeeded;
    Notifier<ZoneView&> settingsChanged;
    Notifier<ZoneView&> zoneChanged;
    Notifier<ZoneView&> selectionChanged;
    Notifier<Location&> locationChanged;
    // On every SetCenter, also when the centre stays.
    Notifier<ZoneView&> centerChanged;
    Notifier<ZoneView&> scaleChanged;
    // The paths of the current zone or the selected path or point changed.
    Notifier<PathsSender> pathsChanged;
    Notifier<ZoneView&> hoverChanged;

    // Reads the "map-view" section of the settings file; values that are missing or do not parse
    // keep their defaults, values out of range are brought into range.
    explicit ZoneView(const IniFile& settings);
    ZoneView(const ZoneView&) = delete;
    ZoneView& operator=(const ZoneView&) = delete;

    // Writes the "map-view" section into the settings document; the caller saves it.
    void SaveSettings(IniFile& settings) const;

    Zone* CurrentZone() const noexcept { return zone_; }
    Location* Selected() const noexcept { return selected_; }
    Location* Hover() const noexcept { return hover_; }
    AutopilotPath* SelectedPath() const noexcept { return selectedPath_; }
    PathPoint* SelectedPathPoint() const noexcept { return selectedPathPoint_; }
    float Scale() const noexcept { return scale_; }
    float CenterX() const noexcept { return centerX_; }
    float CenterY() const noexcept { return centerY_; }
    bool Updating() const noexcept { return updating_; }
    bool HoverTracking() const noexcept { return hoverTracking_; }

    bool Grid() const noexcept { return grid_; }
    bool Liner() const noexcept { return liner_; }
    bool Radiation() const noexcept { return radiation_; }
    bool Monsters() const noexcept { return monsters_; }
    bool Domes() const noexcept { return domes_; }
    bool Paths() const noexcept { return paths_; }
    bool Roads() const noexcept { return roads_; }
    bool Buildings() const noexcept { return buildings_; }
    bool ClanTeleports() const noexcept { return clanTeleports_; }
    bool Signs() const noexcept { return signs_; }
    bool MinimapMonsters() const noexcept { return minimapMonsters_; }
    bool MinimapRadiation() const noexcept { return minimapRadiation_; }
    bool MinimapPortals() const noexcept { return minimapPortals_; }
    bool Simple() const noexcept { return simple_; }
    bool FogOfWar() const noexcept { return fogOfWar_; }

    // Each announces repaintNeeded, then settingsChanged, when the switch changes.
    void SetGrid(bool value) { SetSwitch(grid_, value); }
    void SetLiner(bool value) { SetSwitch(liner_, value); }
    void SetRadiation(bool value) { SetSwitch(radiation_, value); }
    void SetMonsters(bool value) { SetSwitch(monsters_, value); }
    void SetDomes(bool value) { SetSwitch(domes_, value); }
    void SetPaths(bool value) { SetSwitch(paths_, value); }
    void SetRoads(bool value) { SetSwitch(roads_, value); }
    void SetBuildings(bool value) { SetSwitch(buildings_, value); }
    void SetClanTeleports(bool value) { SetSwitch(clanTeleports_, value); }
    void SetSigns(bool value) { SetSwitch(signs_, value); }
    void SetMinimapMonsters(bool value) { SetSwitch(minimapMonsters_, value); }
    void SetMinimapRadiation(bool value) { SetSwitch(minimapRadiation_, value); }
    void SetMinimapPortals(bool value) { SetSwitch(minimapPortals_, value); }
    void SetSimple(bool value) { SetSwitch(simple_, value); }
    void SetFogOfWar(bool value) { SetSwitch(fogOfWar_, value); }

    // Listens to the new zone (also during an update), clears the selection, the selected
    // path and point, then announces zoneChanged.
    void SetZone(Zone* zone);
    void SetSelected(Location* location);
    // Each coordinate is kept within -180..180; one that is not a number becomes -180.
    void SetCenter(float x, float y);
    // Kept within 16..256; a value that is not a number becomes 16.
    void SetScale(float value);
    // Drops the selected point when it is not one of the new path's points.
    void SetSelectedPath(AutopilotPath* path);
    // Membership in the selected path is not checked here; the next path change drops a stray
    // point.
    void SetSelectedPathPoint(PathPoint* point);
    // hoverChanged is announced only while hover tracking is on.
    void SetHover(Location* location);
    void SetHoverTracking(bool value);

    // Hold back the current zone's events for a bulk change; EndUpdate replays one path change
    // and one selection change. They do not nest: the first EndUpdate ends the update. Use
    // ZoneViewUpdate rather than calling them in pairs.
    void BeginUpdate();
    void EndUpdate();

private:
    void ZoneLocationChanged(Location& location);
    void ZonePathsChanged(AutopilotPathList& sender);
    void SetSwitch(bool& field, bool value);
    void AttachZone();
    void DetachZone();
    void PathsChanged(PathsSender sender);
    void AnnounceOwnPathChange();
    void DropStrayPathPoint();

    Zone* zone_ = nullptr;
    Location* selected_ = nullptr;
    Location* hover_ = nullptr;
    AutopilotPath* selectedPath_ = nullptr;
    PathPoint* selectedPathPoint_ = nullptr;
    float scale_ = 32;
    float centerX_ = 0;
    float centerY_ = 0;
    bool updating_ = false;
    bool hoverTracking_ = false;

    bool grid_ = true;
    bool liner_ = true;
    bool radiation_ = true;
    bool monsters_ = true;
    bool domes_ = true;
    bool paths_ = true;
    bool roads_ = true;
    bool buildings_ = true;
    bool clanTeleports_ = true;
    bool signs_ = true;
    bool minimapMonsters_ = true;
    bool minimapRadiation_ = true;
    bool minimapPortals_ = true;
    bool simple_ = false;
    bool fogOfWar_ = false;
    ConnectionList zoneConnections_;
};

} // namespace orvelle
