#pragma once

#include "core/model/AutopilotPath.h"
#include "core/model/OwnedList.h"

#include <memory>

// The autopilot paths of a zone; the list owns them and reports each path's change to the zone.
namespace orvelle {

class AutopilotPathList : public OwnedList<AutopilotPath, AutopilotPathList> {
public:
    AutopilotPathList() = default;
    ~AutopilotPathList() { Clear(); }

    // Both bind the path's onChange to PathChanged first.
    int Add(std::unique_ptr<AutopilotPath> path);
    void Insert(int index, std::unique_ptr<AutopilotPath> path);

    // A held path's change handler.
    void PathChanged(AutopilotPath& sender);
};

} // namespace orvelle
