#include "cli/Commands.h"
#include "mapfile/MapFile.h"
#include "model/Map.h"

#include <memory>
#include <ostream>

namespace orvelle::cli {

std::atomic<pid_t> runningChild{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler reads it");

void ExpectArguments(std::string_view command, Arguments arguments, std::size_t count) {
    if (arguments.size() != count) {
        throw UsageError(std::string(command) + " takes " + std::to_string(count) +
                         (count == 1 ? " argument" : " arguments") + ", got " +
                         std::to_string(arguments.size()));
    }
}

namespace {

// The map of the command, left to the end of the process. Held in static storage, so that leak
// checkers still find it.
const Map* commandMap = nullptr;

} // namespace

const Map& LoadMapForCommand(std::string_view fileName, std::ostream& err) {
    auto map = std::make_unique<Map>();
    LoadMapFile(std::filesystem::path(fileName), *map,
                [&err](std::string_view message) { err << message << std::endl; });
    commandMap = map.release();
    return *commandMap;
}

} // namespace orvelle::cli
