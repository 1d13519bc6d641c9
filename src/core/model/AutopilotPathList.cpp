#include "core/model/AutopilotPathList.h"

#include <utility>

namespace orvelle {

int AutopilotPathList::Add(std::unique_ptr<AutopilotPath> path) {
    if (path) {
        path->onChange = Event<AutopilotPath&>::Bind<&AutopilotPathList::PathChanged>(this);
    }
    return OwnedList::Add(std::move(path));
}

void AutopilotPathList::Insert(int index, std::unique_ptr<AutopilotPath> path) {
    // A path refused for its index must not report to this list while it is freed.
    CheckInsertIndex(index);
    if (path) {
        path->onChange = Event<AutopilotPath&>::Bind<&AutopilotPathList::PathChanged>(this);
    }
    OwnedList::Insert(index, std::move(path));
}

void AutopilotPathList::PathChanged(AutopilotPath&) {
    onChange(*this);
}

} // namespace orvelle
