#pragma once

#include "core/model/Color.h"
#include "core/model/Connection.h"
#include "core/model/Notifier.h"
#include "core/model/PathPointList.h"

#include <memory>
#include <string>
#include <string_view>

// Autopilot paths of a zone: a path owns its points, each naming a location of the zone (not
// owned); the zone's path list owns the paths. Point and name changes travel up: point list,
// path, path list, zone.
namespace orvelle {

class Location;

class AutopilotPath {
public:
    // The point list or the name changed; the path list holding the path listens.
    Notifier<AutopilotPath&> changed;

    explicit AutopilotPath(std::string_view name);
    AutopilotPath(const AutopilotPath&) = delete;
    AutopilotPath& operator=(const AutopilotPath&) = delete;
    ~AutopilotPath();

    PathPointList& Points() const noexcept { return *points_; }
    const std::string& Name() const noexcept { return name_; }
    // Opaque red unless the path is the selected one.
    const orvelle::Color& Color() const noexcept { return color_; }

    // Grid steps from the first point to the last; a diagonal step counts as one.
    int Steps() const;
    // Seconds of travel from the first point to the last.
    int Duration() const;
    // Appends "X,Y" and CR LF per point to the text (the clipboard form).
    void PointsText(std::string& text) const;

    // Raises changed when the name differs.
    void SetName(std::string_view name);

private:
    std::unique_ptr<PathPointList> points_;
    // Dropped before the points, which report while the path is torn down.
    Connection pointsConnection_;
    std::string name_;
    orvelle::Color color_{1, 0, 0, 1};
};

// Seconds for the straight leg between two locations of one zone: the start does not count, the
// end does.
int SegmentTime(const Location& from, const Location& to);

} // namespace orvelle
