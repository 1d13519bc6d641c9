/*
 * Helpers that every command shares: the argument count check, option reading and the --zone
 * parser, all raising UsageError, plus the keep-to-exit store that LoadMapForCommand puts each
 * loaded map into. The signal handler forwards signals to the pid kept in runningChild.
 */
#include "cli/Commands.h"
#include "core/mapfile/MapFile.h"
#include "core/model/Map.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>
#include <vector>

namespace orvelle::cli {

std::atomic<pid_t> runningChild{0};
// Only lock-free atomics may be read from a signal handler, so the build stops on a platform where
// this one would need a lock.
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler reads it");

void ExpectArguments(std::string_view command, Arguments arguments, std::size_t count) {
    if (arguments.size() != count) {
        throw UsageError(std::string(command) + " takes " + std::to_string(count) +
                         (count == 1 ? " argument" : " arguments") + ", got " +
                         std::to_string(arguments.size()));
    }
}

std::pair<std::string_view, std::string_view>
ReadOption(Arguments arguments, std::size_t& i, std::initializer_list<std::string_view> withValue) {
    const std::string_view argument = arguments[i];
    // Any "=" splits the argument, even for a name outside withValue: "--zone=3" gives ("--zone",
    // "3"), and "--corners=x" gives ("--corners", "x").
    if (const size_t equals = argument.find('='); equals != std::string_view::npos) {
        return {argument.substr(0, equals), argument.substr(equals + 1)};
    }
    if (std::find(withValue.begin(), withValue.end(), argument) == withValue.end()) {
        return {argument, {}};
    }
    if (i + 1 == arguments.size()) {
        throw UsageError(std::string(argument) + " needs a value");
    }
    return {argument, arguments[++i]};
}

int ParseZonePosition(std::string_view value) {
    int zone = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), zone);
    // "12" gives 12, while "", "3x", "0" and "-2" are refused, and so is a number too big for int.
    if (error != std::errc() || end != value.data() + value.size() || zone < 1) {
        throw UsageError("--zone takes the zone's position in the map, from 1, got '" +
                         std::string(value) + "'");
    }
    return zone;
}

namespace {

// What the command leaves to the end of the process on purpose. Leak checkers find it through
// this pointer in static storage; the pointer is volatile so that no optimisation may drop the
// stores that keep the last reference to it.
std::vector<const void*>* volatile keptObjects = nullptr;

} // namespace

void KeepPointerToExit(const void* object) {
    if (keptObjects == nullptr) {
        keptObjects = new std::vector<const void*>();
    }
    keptObjects->push_back(object);
}

const Map& LoadMapForCommand(std::string_view fileName, std::ostream& err) {
    // The map goes into the store before it is loaded, so it stays reachable even when loading
    // throws.
    Map& map = KeepToExit(std::make_unique<Map>());
    LoadMapForCommand(fileName, map, err);
    return map;
}

void LoadMapForCommand(std::string_view fileName, Map& map, std::ostream& err) {
    LoadMapFile(std::filesystem::path(fileName), map,
                [&err](std::string_view message) { err << message << std::endl; });
}

} // namespace orvelle::cli
