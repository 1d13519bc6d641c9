#pragma once

#include "core/model/BuildingValue.h"
#include "core/model/LocationFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one location of mine is to hold after a merge (or after the user took their side of a
// conflict): its plain fields, and the texts and buildings taken from theirs. The texts are
// borrowed from their map or from the report that keeps their side, and stay valid only while
// that does.
namespace orvelle {

struct LocationMerge {
    uint32_t index = 0; // in the zone's grid
    // As merged. The stored form of an automatic road form is mine: the edit that applies the
    // merge works the automatic forms out again around every road it changes.
    LocationFields fields;
    // Theirs where taken; none where mine stays.
    const std::string* name = nullptr;
    const std::string* clan = nullptr;
    const std::string* notes = nullptr;
    std::optional<std::vector<BuildingValue>> buildings;
};

} // namespace orvelle
