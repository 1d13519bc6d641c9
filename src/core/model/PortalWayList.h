#pragma once

#include "core/model/Notifier.h"
#include "core/model/OwnedList.h"
#include "core/model/PortalWay.h"

// The portal ways of a zone; the list owns them.
namespace orvelle {

class PortalWayList : public OwnedList<PortalWay, PortalWayList> {
public:
    // A way was added or removed.
    Notifier<PortalWayList&> changed;

    PortalWayList() = default;
    ~PortalWayList() { Clear(); }

    using OwnedList::Add;
    using OwnedList::Take;

private:
    friend OwnedList;
    void ListChanged() { changed(*this); }
};

} // namespace orvelle
