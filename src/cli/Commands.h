#pragma once

#include "cli/UsageError.h"

#include <atomic>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

// The commands of orvelle-cli. Each command is one function in a file of its own, listed in the
// command table of main.cpp; it gets the arguments after its name and the two output streams and
// returns the exit code. Failures are raised as exceptions: UsageError for wrong arguments, any
// other error for a failed read or write (main prints its message).
namespace orvelle {
class Map;
}

namespace orvelle::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

using Arguments = std::span<const std::string_view>;
using CommandFunction = int (*)(Arguments arguments, std::ostream& out, std::ostream& err);

struct Command {
    std::string_view name;
    std::string_view synopsis; // the arguments, as shown in the usage text
    std::string_view summary;
    CommandFunction run;
};

// Raises UsageError unless there are exactly `count` arguments.
void ExpectArguments(std::string_view command, Arguments arguments, std::size_t count);

// The name and value of the option at arguments[i], written "--name=value" or "--name value"; a
// name in `withValue` takes the next argument as its value (i moves past it), another name has an
// empty value unless written with "=". Raises UsageError when a value is missing.
std::pair<std::string_view, std::string_view>
ReadOption(Arguments arguments, std::size_t& i, std::initializer_list<std::string_view> withValue);

// The value of --zone: the zone's position in the map, from 1; UsageError otherwise.
int ParseZonePosition(std::string_view value);

// The program a command has started and waits for (0: none); a signal that ends the tool is passed
// on to it, so that it does not go on writing alone.
extern std::atomic<pid_t> runningChild;

// Keeps the object to the end of the process, reachable for leak checkers but never freed: the
// process ends right after its command, and the system takes its memory back at once, where
// freeing a map would first visit each of its texts and buildings. Only this program, which runs
// one command and exits, may keep objects that way.
void KeepPointerToExit(const void* object);
template <typename T> T& KeepToExit(std::unique_ptr<T> object) {
    T* kept = object.release();
    KeepPointerToExit(kept);
    return *kept;
}

// Reads a map file into a map kept to the end of the process (see KeepToExit); the reader's
// messages go to err, one line each, and reading goes on.
const Map& LoadMapForCommand(std::string_view fileName, std::ostream& err);
// The same into the given map, replacing what it held.
void LoadMapForCommand(std::string_view fileName, Map& map, std::ostream& err);

int ConvertCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int ExportCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int InfoCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int MergeCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int PictureCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int RouteCommand(Arguments arguments, std::ostream& out, std::ostream& err);

} // namespace orvelle::cli
