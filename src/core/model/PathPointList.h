#pragma once

#include "core/model/Notifier.h"
#include "core/model/OwnedList.h"
#include "core/model/PathPoint.h"

// The points of an autopilot path, in travel order; it owns them and reports each change to its
// path.
namespace orvelle {

class PathPointList : public OwnedList<PathPoint, PathPointList> {
public:
    // A point was added or removed.
    Notifier<PathPointList&> changed;

    PathPointList() = default;
    ~PathPointList() { Clear(); }

    using OwnedList::Add;
    using OwnedList::Insert;

private:
    friend OwnedList;
    void ListChanged() { changed(*this); }
};

} // namespace orvelle
