#pragma once

#include "core/model/LocationFields.h"
#include "core/model/Vocabulary.h"

#include <cstdint>
#include <optional>

// The automatic road form: how a location's road joins its neighbours', worked out from plain
// fields alone. Location::UpdateRoadForm stores it; the edit layer works it out ahead for the
// locations an edit is about to change.
namespace orvelle {

// The neighbour each road-form bit points at, bit d having the value 1 << d.
inline constexpr int kRoadBitDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
inline constexpr int kRoadBitDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// The order in which the neighbours follow a change of a location's road: row by row, top to
// bottom.
inline constexpr int kFollowDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
inline constexpr int kFollowDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// The form a location with the fields `own` holds once its form is recomputed: a form set by hand
// stays, an automatic one without a road is 0, and an automatic one with a road has the bit
// towards each neighbour set when that neighbour has a road that is automatic or points back.
// neighbourAt(dx, dy) gives the neighbour's fields as std::optional<LocationFields>, none off the
// grid, where the bit keeps its value.
template <typename NeighbourAt>
uint8_t RecomputedRoadForm(const LocationFields& own, NeighbourAt neighbourAt) {
    if (!own.Has(LocationFields::kAutoRoadForm)) {
        return own.roadForm;
    }
    if (own.roadType == kRoadTypeNone) {
        return 0;
    }
    unsigned form = own.roadForm;
    for (int d = 0; d < 8; ++d) {
        const std::optional<LocationFields> n = neighbourAt(kRoadBitDx[d], kRoadBitDy[d]);
        if (!n) {
            continue;
        }
        const unsigned bit = 1u << d;
        const unsigned opposite = 1u << ((d + 4) % 8);
        const bool connected =
            n->roadType != kRoadTypeNone &&
            (n->Has(LocationFields::kAutoRoadForm) || (n->roadForm & opposite) != 0);
        form = connected ? form | bit : form & ~bit;
    }
    return static_cast<uint8_t>(form);
}

// Whether a change from `before` to `after` changes what the neighbours' automatic forms depend on
// (the road, whether its form is automatic, a form set by hand): the setters recompute the forms
// around a location exactly then.
inline bool RoadChanged(const LocationFields& before, const LocationFields& after) noexcept {
    const bool automatic = after.Has(LocationFields::kAutoRoadForm);
    return before.roadType != after.roadType ||
           before.Has(LocationFields::kAutoRoadForm) != automatic ||
           (!automatic && before.roadForm != after.roadForm);
}

} // namespace orvelle
