#pragma once

#include "core/model/OwnedList.h"
#include "core/model/PortalWay.h"

// The portal ways of a zone; the list owns them.
namespace orvelle {

class PortalWayList : public OwnedList<PortalWay, PortalWayList> {
public:
    PortalWayList() = default;
    ~PortalWayList() { Clear(); }

    using OwnedList::Add;
    using OwnedList::Take;
};

} // namespace orvelle
