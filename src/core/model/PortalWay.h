#pragma once

#include "core/model/Notifier.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A portal way: a passage from a location of its zone to a location of some zone, with a label,
// a price and a share. The zone's way list owns the ways; both locations are borrowed from the
// grids of the map's zones. Nothing in the program listens to a way, and changing one does not
// count as a change of the map.
namespace orvelle {

class Location;
class Zone;

class PortalWay {
public:
    // Raised by every setter that changes a value.
    Notifier<PortalWay&> changed;

    explicit PortalWay(Zone& zone) noexcept : zone_(&zone) {}
    PortalWay(const PortalWay&) = delete;
    PortalWay& operator=(const PortalWay&) = delete;

    Zone& ParentZone() const noexcept { return *zone_; }
    // Both none until set.
    Location* Target() const noexcept { return target_; }
    Location* Source() const noexcept { return source_; }
    int32_t SharePercent() const noexcept { return sharePercent_; }
    // Empty: no share label.
    const std::string& ShareName() const noexcept { return shareName_; }
    const std::string& Text() const noexcept { return text_; }
    // 0: free passage.
    float Cost() const noexcept { return cost_; }

    void SetTarget(Location* value);
    void SetSource(Location* value);
    void SetSharePercent(int32_t value);
    void SetShareName(std::string_view value);
    void SetText(std::string_view value);
    void SetCost(float value);

private:
    Zone* zone_;
    Location* target_ = nullptr;
    Location* source_ = nullptr;
    int32_t sharePercent_ = 0;
    std::string shareName_;
    std::string text_;
    float cost_ = 0;
};

} // namespace orvelle
