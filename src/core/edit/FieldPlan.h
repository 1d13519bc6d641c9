#pragma once

#include "core/edit/ZoneChanges.h"
#include "core/model/LocationFields.h"

#include <cstdint>
#include <vector>

// The plain fields that some locations of one zone are to get, worked out before anything
// changes, so that a step is complete (and committed) before it is applied. A location planned
// with another road (its type, whether its form is automatic, a form set by hand) has the
// automatic forms of itself and its eight neighbours worked out again, as the setters do.
namespace orvelle {

class Zone;

class FieldPlan {
public:
    explicit FieldPlan(const Zone& zone) noexcept : zone_(zone) {}

    // The fields the location is to get: planned ones, or those it holds.
    LocationFields At(uint32_t index) const;
    // Plans the location's own fields as a setter would store them.
    void Set(uint32_t index, const LocationFields& fields);
    // Works out the road forms and gives every location whose fields are to change, in the order
    // they were planned (the neighbours after the location whose road moved them).
    std::vector<ZoneChanges::FieldChange> Changes();

private:
    struct Entry {
        ZoneChanges::FieldChange change;
        bool roadChanged = false;
    };

    // The entry of the location, or none.
    Entry* Find(uint32_t index);
    const Entry* Find(uint32_t index) const;
    Entry& Plan(uint32_t index);

    const Zone& zone_;
    std::vector<Entry> entries_;
    // Entry number + 1 by grid index, made once a plan grows beyond a few locations.
    std::vector<uint32_t> slots_;
};

} // namespace orvelle
