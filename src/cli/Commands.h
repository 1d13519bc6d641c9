#pragma once

#include "cli/UsageError.h"

#include <atomic>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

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

// The program a command has started and waits for (0: none); a signal that ends the tool is passed
// on to it, so that it does not go on writing alone.
extern std::atomic<pid_t> runningChild;

// Reads a map file; the reader's messages go to err, one line each, and reading goes on. The map
// is never freed: the process ends right after its command, and the system takes its memory back
// at once, where freeing the map would first visit each of its texts and buildings. Only this
// program, which runs one command and exits, may keep maps that way.
const Map& LoadMapForCommand(std::string_view fileName, std::ostream& err);

int ConvertCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int ExportCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int InfoCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int PictureCommand(Arguments arguments, std::ostream& out, std::ostream& err);
int RouteCommand(Arguments arguments, std::ostream& out, std::ostream& err);

} // namespace orvelle::cli
