// orvelle-cli: reads, writes and inspects map files from the console.
#include "cli/Commands.h"
#include "core/mapfile/ReplacingFile.h"
#include "core/settings/ProgramBuild.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

namespace orvelle::cli {
namespace {

// One entry per command; a new command adds its line here and its function in a file of its own.
const Command kCommands[] = {
    {"convert", "IN OUT", "read a map file and write it again as a full map file", ConvertCommand},
    {"export", "IN OUT", "write the locations marked for export into an export file",
     ExportCommand},
    {"info", "IN", "print the creator, the date and one line per zone", InfoCommand},
    {"merge", "MINE THEIRS... -o OUT [--report FILE]",
     "\n                    merge each of their maps into mine by update time and write OUT; the "
     "report\n                    goes to FILE or stderr (exit 3: conflicts kept as mine)",
     MergeCommand},
    {"picture", "MAP --zone N OUT.png [--scale S] [--settings INI] [--minimap]",
     "\n                    write a PNG picture of the zone at position N as the map shows it at "
     "scale S\n                    (--minimap: one pixel per location in the minimap's colours, "
     "no display needed)",
     PictureCommand},
    {"route", "MAP --zone N --from X,Y --to X,Y [--settings INI] [--corners]",
     "\n                    print the cheapest route in the zone at position N, one X,Y line per "
     "location\n                    (--corners: only the points the autopilot appends)",
     RouteCommand},
};

// A program the tool waits for gets the signal that ends the tool too, so that it does not go on
// writing alone.
void PassSignalToChild(int signal) {
    // Only a positive id is signalled, as kill with 0 or a negative id would signal a whole
    // process group, the tool's own included.
    if (const pid_t child = runningChild.load(); child > 0) {
        kill(child, signal);
    }
}

// Whether everything written to standard output reached it; a full disk or a closed pipe must not
// pass for success.
bool OutputWritten() {
    // Cleared so that the message below reports only an error from these flushes.
    errno = 0;
    std::cout.flush();
    // Both the C++ stream and the C stdio buffer are flushed and checked; a failure in either
    // counts.
    const bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) {
        std::cerr << "orvelle-cli: cannot write to standard output"
                  << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string())
                  << '\n';
    }
    return written;
}

void PrintUsage(std::ostream& out) {
    out << "usage: orvelle-cli COMMAND ARGUMENTS...\n\ncommands:\n";
    for (const Command& command : kCommands) {
        std::string head = "  " + std::string(command.name) + " " + std::string(command.synopsis);
        // Pads the head to at least 20 columns and always leaves two spaces: "  info IN" (9
        // characters) grows to 20, a 30-character head to 32. Summaries that start with a newline
        // begin on their own line.
        head.resize(std::max<std::size_t>(head.size() + 2, 20), ' ');
        out << head << command.summary << '\n';
    }
    out << "  -h, --help        show this text\n"
        << "  --version         print the version\n";
}

int Run(const std::vector<std::string_view>& arguments) {
    // Only the first argument is checked, so "-h" after a command name goes to that command.
    if (!arguments.empty() && (arguments[0] == "-h" || arguments[0] == "--help")) {
        PrintUsage(std::cout);
        return OutputWritten() ? kExitSuccess : kExitFailure;
    }
    if (!arguments.empty() && arguments[0] == "--version") {
        std::cout << "orvelle-cli " << build::kVersion << '\n';
        return OutputWritten() ? kExitSuccess : kExitFailure;
    }
    // The scan keeps the last matching name; an argument matching none leaves chosen null.
    const Command* chosen = nullptr;
    for (const Command& command : kCommands) {
        if (!arguments.empty() && arguments[0] == command.name) {
            chosen = &command;
        }
    }
    try {
        if (chosen == nullptr) {
            // A missing or unknown command is thrown as a UsageError so it gets the same message,
            // usage text and kExitUsage as bad arguments from a command.
            throw UsageError(arguments.empty()
                                 ? "no command given"
                                 : "unknown command '" + std::string(arguments[0]) + "'");
        }
        // The command sees only the arguments after its name: "info a.map" hands it just "a.map".
        const int exitCode = chosen->run(Arguments(arguments).subspan(1), std::cout, std::cerr);
        // A command's own exit code is kept only when its output reached standard output in full.
        return OutputWritten() ? exitCode : kExitFailure;
    } catch (const UsageError& error) {
        std::cerr << "orvelle-cli: " << error.what() << "\n\n";
        PrintUsage(std::cerr);
        return kExitUsage;
    } catch (const std::exception& error) {
        // Flushed first so that output the command already produced comes before the error line.
        std::cout.flush();
        std::cerr << "orvelle-cli: " << error.what() << '\n';
        return kExitFailure;
    }
}

} // namespace
} // namespace orvelle::cli

int main(int argc, char** argv) {
    orvelle::ReplacingFile::RemoveTemporaryFilesOnSignals(orvelle::cli::PassSignalToChild);
    // The program name is dropped; the views point into argv, which lasts as long as the program.
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return orvelle::cli::Run(arguments);
}
