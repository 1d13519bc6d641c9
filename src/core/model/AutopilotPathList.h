#pragma once

#include "core/model/AutopilotPath.h"
#include "core/model/Connection.h"
#include "core/model/Notifier.h"
#include "core/model/OwnedList.h"

#include <memory>
#include <utility>
#include <vector>

// The autopilot paths of a zone; the list owns them and reports each path's change as its own.
namespace orvelle {

class AutopilotPathList : public OwnedList<AutopilotPath, AutopilotPathList> {
public:
    // A path was added or removed, or a held path changed.
    Notifier<AutopilotPathList&> changed;

    AutopilotPathList() = default;
    ~AutopilotPathList() { Clear(); }

    // Both listen to the path before it joins the list.
    int Add(std::unique_ptr<AutopilotPath> path);
    void Insert(int index, std::unique_ptr<AutopilotPath> path);

private:
    friend OwnedList;
    void ListChanged() { changed(*this); }
    Connection Leaving(AutopilotPath& path) noexcept;

    // Listens to the path (none: a refused one) while put() adds it, and forgets it again when it
    // cannot join after all.
    template <typename Put> auto ListeningWhile(AutopilotPath* path, Put put);
    void Listen(AutopilotPath& path);
    void Forget(const AutopilotPath* path) noexcept;

    // The list's subscription to each path it holds, in no particular order.
    std::vector<std::pair<const AutopilotPath*, Connection>> pathConnections_;
};

} // namespace orvelle
