/*
 * Keeps up to kMaxCount map paths, newest first. Add normalises a path, drops any entry naming the
 * same file, puts the path in front and trims the tail. Reading loads the keys oldest first
 * through Add. Writing stores every key and blanks the ones past the list.
 */
#include "core/settings/RecentMaps.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace orvelle {

namespace {

constexpr const char* kSection = "recent-maps";

std::string Key(std::size_t index) {
    // Keys count from 1: index 0 is "map1", index 7 is "map8".
    return "map" + std::to_string(index + 1);
}

std::filesystem::path Normal(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the current directory is unknown, the path is only normalised and may stay relative.
    return (error ? path : absolute).lexically_normal();
}

// The same path, or two names of one existing file (links followed, hard links included).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // equivalent reports false when either file is missing, so two names of a missing file match
    // only when the paths are equal.
    return a == b || std::filesystem::equivalent(a, b, error);
}

} // namespace

bool RecentMaps::Add(const std::filesystem::path& path) {
    if (path.empty()) {
        return false;
    }
    std::filesystem::path normal = Normal(path);
    if (!IniFile::KeepsValue(normal.native())) {
        return false;
    }
    // Removing first keeps one entry per file, even when the new path is another name of an
    // existing entry.
    Remove(normal);
    paths_.insert(paths_.begin(), std::move(normal));
    // Only one entry was inserted, so at most the single oldest entry is cut.
    if (paths_.size() > kMaxCount) {
        paths_.resize(kMaxCount);
    }
    return true;
}

bool RecentMaps::Remove(const std::filesystem::path& path) {
    const std::filesystem::path normal = Normal(path);
    const auto same = std::find_if(paths_.begin(), paths_.end(), [&normal](const auto& entry) {
        return SameFile(entry, normal);
    });
    if (same == paths_.end()) {
        return false;
    }
    paths_.erase(same);
    return true;
}

bool RecentMaps::Exists(std::size_t index) const {
    std::error_code error;
    return index < paths_.size() && std::filesystem::is_regular_file(paths_[index], error);
}

std::size_t RecentMaps::DropMissing() {
    std::size_t dropped = 0;
    // Walking from the end keeps the indices still to be visited valid across each erase.
    for (std::size_t i = paths_.size(); i-- > 0;) {
        if (!Exists(i)) {
            paths_.erase(paths_.begin() + static_cast<std::ptrdiff_t>(i));
            ++dropped;
        }
    }
    return dropped;
}

RecentMaps ReadRecentMaps(const IniFile& file) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < RecentMaps::kMaxCount; ++i) {
        // Missing keys read as empty, which Add rejects, so gaps are skipped.
        values.push_back(file.ReadString(kSection, Key(i), ""));
    }
    // Added oldest first, so that the newest ends in front and wins over a later duplicate.
    RecentMaps maps;
    for (auto value = values.rbegin(); value != values.rend(); ++value) {
        maps.Add(*value);
    }
    return maps;
}

void WriteRecentMaps(IniFile& file, const RecentMaps& maps) {
    for (std::size_t i = 0; i < RecentMaps::kMaxCount; ++i) {
        // Empty values overwrite keys left over from a longer list.
        file.WriteString(kSection, Key(i), i < maps.Paths().size() ? maps.Paths()[i].native() : "");
    }
}

} // namespace orvelle
