#pragma once

#include "core/model/OwnedList.h"
#include "core/model/PathPoint.h"

// The points of an autopilot path, in travel order; it owns them and reports each change to its
// path.
namespace orvelle {

class PathPointList : public OwnedList<PathPoint, PathPointList> {
public:
    PathPointList() = default;
    ~PathPointList() { Clear(); }

    using OwnedList::Add;
    using OwnedList::Insert;
};

} // namespace orvelle
