#pragma once

#include "core/model/Notifier.h"
#include "core/model/OwnedList.h"
#include "core/model/Zone.h"

// The zones of a map in file order; the list owns them.
namespace orvelle {

class ZoneList : public OwnedList<Zone, ZoneList> {
public:
    // A zone was added or removed.
    Notifier<ZoneList&> changed;

    ZoneList() = default;
    ~ZoneList() { Clear(); }

    using OwnedList::Add;
    using OwnedList::Insert;
    using OwnedList::Take;

private:
    friend OwnedList;
    void ListChanged() { changed(*this); }
};

} // namespace orvelle
