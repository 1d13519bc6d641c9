#pragma once

#include "core/settings/IniFile.h"

#include <cstddef>
#include <filesystem>
#include <vector>

// The maps last opened or saved, newest first, for the recent maps menu; owned by the main window
// and kept in the settings file's "recent-maps" section as keys "map1" (the newest) to "map8",
// each the path's bytes as the system names the file (UTF-8 here), like "lastmap".
namespace orvelle {

class RecentMaps {
public:
    static constexpr std::size_t kMaxCount = 8;

    // Absolute and lexically normal, newest first, no two naming the same file.
    const std::vector<std::filesystem::path>& Paths() const noexcept { return paths_; }

    // Puts the path first, made absolute and lexically normal ("a/./b/../c" is "a/c"); an entry
    // naming the same file goes, be it the same path or another name of the same file on disk
    // (a link to it, or a link it is). The path kept is the one given, not the link's target, so
    // the menu shows the name the user chose. The oldest entry past kMaxCount goes. A path the
    // settings file could not give back as it is (empty, holding a line break, beginning or ending
    // in a blank) is not added: false then.
    bool Add(const std::filesystem::path& path);
    // Removes the entry naming the same file as the path, if any; true when there was one.
    bool Remove(const std::filesystem::path& path);

    // Whether the entry's file exists as a regular file (through links), so that the menu can
    // offer it; asks the file system each time.
    bool Exists(std::size_t index) const;
    // Removes the entries whose files do not exist; gives how many went.
    std::size_t DropMissing();

    bool operator==(const RecentMaps&) const = default;

private:
    std::vector<std::filesystem::path> paths_;
};

// Keys "map1".."map8" in that order; empty and missing keys are skipped, and a later key naming
// the same file as an earlier one is dropped.
RecentMaps ReadRecentMaps(const IniFile& file);
// Writes every key "map1".."map8", the ones past the list empty.
void WriteRecentMaps(IniFile& file, const RecentMaps& maps);

} // namespace orvelle
