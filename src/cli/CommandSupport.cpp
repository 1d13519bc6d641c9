#include "cli/Commands.h"
#include "mapfile/MapFile.h"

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

void LoadMapForCommand(std::string_view fileName, Map& map, std::ostream& err) {
    LoadMapFile(std::filesystem::path(fileName), map,
                [&err](std::string_view message) { err << message << std::endl; });
}

} // namespace orvelle::cli
