/*
 * Keeps the list subscribed to each path it holds, so that a path's own change is raised again as
 * the list's change. Add and Insert subscribe before the base list takes the path. They drop that
 * subscription when the insertion throws before the path has joined. pathConnections_ pairs each
 * held path with its connection, and Leaving hands that connection back when a path goes.
 */
#include "core/model/AutopilotPathList.h"

#include <algorithm>
#include <utility>

namespace orvelle {

template <typename Put> auto AutopilotPathList::ListeningWhile(AutopilotPath* path, Put put) {
    if (path == nullptr) {
        return put(); // refuses it
    }
    Listen(*path);
    try {
        return put();
    } catch (...) {
        // A listener of the insertion may have thrown after the path joined.
        if (IndexOf(path) < 0) {
            Forget(path);
        }
        throw;
    }
}

int AutopilotPathList::Add(std::unique_ptr<AutopilotPath> path) {
    AutopilotPath* joining = path.get();
    return ListeningWhile(joining, [&] { return OwnedList::Add(std::move(path)); });
}

void AutopilotPathList::Insert(int index, std::unique_ptr<AutopilotPath> path) {
    // A path refused for its index must not report to this list while it is freed.
    CheckInsertIndex(index);
    AutopilotPath* joining = path.get();
    ListeningWhile(joining, [&] { OwnedList::Insert(index, std::move(path)); });
}

void AutopilotPathList::Listen(AutopilotPath& path) {
    pathConnections_.emplace_back(&path,
                                  path.changed.Connect([this](AutopilotPath&) { changed(*this); }));
}

void AutopilotPathList::Forget(const AutopilotPath* path) noexcept {
    // Destroying the erased connections ends their subscriptions.
    std::erase_if(pathConnections_, [&path](const auto& entry) { return entry.first == path; });
}

Connection AutopilotPathList::Leaving(AutopilotPath& path) noexcept {
    const auto entry =
        std::find_if(pathConnections_.begin(), pathConnections_.end(),
                     [&path](const auto& candidate) { return candidate.first == &path; });
    if (entry == pathConnections_.end()) {
        return {};
    }
    Connection connection = std::move(entry->second);
    pathConnections_.erase(entry);
    return connection;
}

} // namespace orvelle
