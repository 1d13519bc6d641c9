// orvelle-cli: reads, writes and inspects map files from the console.
#include "Commands.h"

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
    {"route", "MAP --zone N --from X,Y --to X,Y [--settings INI] [--corners]",
     "\n                    print the cheapest route in the zone at position N, one X,Y line per "
     "location\n                    (--corners: only the points the autopilot appends)",
     RouteCommand},
};

void PrintUsage(std::ostream& out) {
    out << "usage: orvelle-cli COMMAND ARGUMENTS...\n\ncommands:\n";
    for (const Command& command : kCommands) {
        std::string head = "  " + std::string(command.name) + " " + std::string(command.synopsis);
        head.resize(std::max<std::size_t>(head.size() + 2, 20), ' ');
        out << head << command.summary << '\n';
    }
    out << "  -h, --help        show this text\n";
}

int Run(const std::vector<std::string_view>& arguments) {
    if (!arguments.empty() && (arguments[0] == "-h" || arguments[0] == "--help")) {
        PrintUsage(std::cout);
        return kExitSuccess;
    }
    const Command* chosen = nullptr;
    for (const Command& command : kCommands) {
        if (!arguments.empty() && arguments[0] == command.name) {
            chosen = &command;
        }
    }
    try {
        if (chosen == nullptr) {
            throw UsageError(arguments.empty()
                                 ? "no command given"
                                 : "unknown command '" + std::string(arguments[0]) + "'");
        }
        return chosen->run(Arguments(arguments).subspan(1), std::cout, std::cerr);
    } catch (const UsageError& error) {
        std::cerr << "orvelle-cli: " << error.what() << "\n\n";
        PrintUsage(std::cerr);
        return kExitUsage;
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "orvelle-cli: " << error.what() << '\n';
        return kExitFailure;
    }
}

} // namespace
} // namespace orvelle::cli

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return orvelle::cli::Run(arguments);
}
