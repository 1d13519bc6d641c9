#pragma once

#include "core/merge/MergeRules.h"
#include "core/merge/ObservedData.h"

#include <cstdint>
#include <memory>
#include <string>

// One case of a merge report that the user may want to look at: a conflict (settled by taking
// "Моё" or "Их"), differing notes, or a path of theirs left out. It names its place the way the
// map did at the merge, and for a conflict keeps their side of the location.
namespace orvelle {

class Zone;

// How the user settled a conflict.
enum class MergeChoice : uint8_t { Open, Mine, Theirs };

struct MergeEntry {
    MergeListing listing = MergeListing::Conflict;
    MergeChoice choice = MergeChoice::Open;
    // Set for every case but a path without points.
    bool hasLocation = true;
    int16_t x = 0;
    int16_t y = 0;
    int32_t zoneId = 0;
    // The zone of mine; it lives as long as the map (until the next load).
    Zone* zone = nullptr;
    // Windows-1251, as in the map.
    std::string zoneName;
    std::string locationName;
    // For a path left out: its name (Windows-1251), which a path of mine in the zone has.
    std::string pathName;
    // UTF-8: "конфликт: купол, здания", "заметки различаются", "маршрут «Патруль» не добавлен:
    // другие точки".
    std::string what;
    // For a conflict: what their map showed there.
    std::unique_ptr<ObservedData> theirs;

    bool IsOpenConflict() const noexcept {
        return listing == MergeListing::Conflict && choice == MergeChoice::Open;
    }
    // "zone [X/Y] name — what differs", in UTF-8.
    std::string Text() const;
};

} // namespace orvelle
