/*
 * Finds and prints the cheapest route between two locations of one zone. ParseRouteOptions
 * collects and checks the options, and RouteCommand then reads the optional autopilot weights
 * before the map. The zone's entry costs are reckoned once and searched from the start cell to the
 * target cell, and each route point is mapped back to its location for printing. A missing route,
 * a bad argument or an unreadable file each end with their own exit code or exception.
 */
#include "core/autopilot/AutopilotRoute.h"
#include "core/autopilot/CostGridSearch.h"
#include "core/autopilot/LocationCost.h"
#include "cli/Commands.h"
#include "core/model/MapClasses.h"
#include "core/settings/AutopilotWeightsSettings.h"
#include "core/settings/IniFile.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace orvelle::cli {
namespace {

// The target cannot be reached from the start.
constexpr int kExitUnreachable = 3;

struct RouteOptions {
    std::optional<std::string_view> map;
    std::optional<int> zone;
    std::optional<GridPoint> from; // location coordinates
    std::optional<GridPoint> to;
    std::optional<std::string_view> settings;
    // With this set, only the points from RouteCorners are printed instead of every cell of the
    // route.
    bool corners = false;
};

std::optional<int> ParseInteger(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: empty text, trailing characters and numbers that overflow
    // int give nullopt, and from_chars accepts a leading '-' but not '+'.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

GridPoint ParseLocation(std::string_view option, std::string_view text) {
    // Without a comma the whole text is read as x and y stays empty, so "5" fails. "5,-7" gives x
    // 5 and y -7, while "5,7,9" fails because "7,9" has text after the 7.
    const size_t comma = text.find(',');
    const auto x = ParseInteger(text.substr(0, comma));
    const auto y =
        comma == std::string_view::npos ? std::nullopt : ParseInteger(text.substr(comma + 1));
    if (!x || !y || !Zone::InRange(*x, *y)) {
        throw UsageError(std::string(option) + " takes X,Y with both from -180 to 180, got '" +
                         std::string(text) + "'");
    }
    return {*x, *y};
}

RouteOptions ParseRouteOptions(Arguments arguments) {
    RouteOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == "--corners") {
            options.corners = true;
            continue;
        }
        if (!argument.starts_with("--")) {
            if (options.map) {
                throw UsageError("route takes one map file, got '" + std::string(*options.map) +
                                 "' and '" + std::string(argument) + "'");
            }
            options.map = argument;
            continue;
        }
        // A repeated --zone, --from or --to replaces the earlier value, and each value is checked
        // as it is read, before the check for the required options below.
        const auto [name, value] =
            ReadOption(arguments, i, {"--zone", "--from", "--to", "--settings"});
        if (name == "--zone") {
            options.zone = ParseZonePosition(value);
        } else if (name == "--from") {
            options.from = ParseLocation(name, value);
        } else if (name == "--to") {
            options.to = ParseLocation(name, value);
        } else if (name == "--settings") {
            options.settings = value;
        } else {
            throw UsageError("route has no option '" + std::string(argument) + "'");
        }
    }
    if (!options.map || !options.zone || !options.from || !options.to) {
        throw UsageError("route needs a map file, --zone, --from and --to");
    }
    return options;
}

} // namespace

// route MAP --zone N --from X,Y --to X,Y [--settings INI] [--corners]: the cheapest route between
// two locations of a zone, one "X,Y" line per cell from the start, or with --corners only the
// points the autopilot would append. Exits with ExitUnreachable, printing nothing, when there is
// no route.
int RouteCommand(Arguments arguments, std::ostream& out, std::ostream& err) {
    const RouteOptions options = ParseRouteOptions(arguments);
    AutopilotWeights weights;
    if (options.settings) {
        const std::filesystem::path settings(*options.settings);
        // This is checked before the map is read, so a wrong settings path fails without loading
        // the map.
        if (!std::filesystem::is_regular_file(settings)) {
            throw std::runtime_error("cannot read the settings file " + settings.string());
        }
        weights = ReadAutopilotWeights(IniFile(settings));
    }
    const Map& map = LoadMapForCommand(*options.map, err);
    // ParseZonePosition already makes the position at least 1, so index position-1 is in bounds
    // once it does not exceed the count. With 4 zones, --zone 5 fails here.
    if (*options.zone > map.Zones().Count()) {
        throw UsageError("the map has " + std::to_string(map.Zones().Count()) +
                         " zones, there is no zone " + std::to_string(*options.zone));
    }
    const Zone& zone = map.Zones()[*options.zone - 1];
    // ParseLocation has held both coordinates to -180..180. The lambda turns them into the grid
    // cell of the zone's location there.
    const auto cell = [&zone](GridPoint location) {
        return ZoneCell(*zone.LocationAt(location.x, location.y));
    };
    // The search reads every location's cost several times; reckoning them all once is cheaper.
    const GridRoute route = CostGridSearch().FindPath(ZoneEntryCosts(zone, weights),
                                                      cell(*options.from), cell(*options.to));
    // An empty route means the target cannot be reached, and nothing is written to out.
    if (route.empty()) {
        return kExitUnreachable;
    }
    // One write for the whole route rather than four stream insertions per line.
    std::string text;
    for (const GridPoint point : options.corners ? RouteCorners(route) : route) {
        // Each grid point is mapped back to its location, and the printed coordinates are that
        // location's X and Y.
        const Location& location = *ZoneLocation(zone, point);
        // Twelve characters hold any 32-bit int with its sign: "-2147483648" takes 11.
        char number[12];
        text.append(number, std::to_chars(number, number + sizeof number, location.X()).ptr);
        text += ',';
        text.append(number, std::to_chars(number, number + sizeof number, location.Y()).ptr);
        text += '\n';
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return kExitSuccess;
}

} // namespace orvelle::cli
