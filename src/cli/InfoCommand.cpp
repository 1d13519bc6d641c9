#include "cli/Commands.h"
#include "core/model/Cp1251.h"
#include "core/model/MapClasses.h"

#include <ostream>

namespace orvelle::cli {
namespace {

// The plain fields at once, then the texts and buildings of the few locations that have any:
// this runs over every location of the map.
bool HoldsDefaults(const Location& l) {
    return l.Fields() == Location::DefaultFields() &&
           (!l.HasExtras() ||
            (l.Buildings().Empty() && l.Notes().empty() && l.Name().empty() && l.Clan().empty()));
}

} // namespace

// info IN: creator, date and one tab-separated line per zone.
int InfoCommand(Arguments arguments, std::ostream& out, std::ostream& err) {
    ExpectArguments("info", arguments, 1);
    const Map& map = LoadMapForCommand(arguments[0], err);
    out << "creator: " << Cp1251ToUtf8(map.Creator()) << '\n';
    out << "created: " << map.Created().Text() << '\n';
    out << "zone\tid\tname\tlocations\tbuildings\tpaths\tportal ways\n";
    int position = 0;
    for (const Zone& zone : map.Zones()) {
        int locations = 0;
        int buildings = 0;
        for (const Location& location : zone.Locations()) {
            locations += HoldsDefaults(location) ? 0 : 1;
            buildings += location.Buildings().Count();
        }
        out << ++position << '\t' << zone.Id() << '\t' << Cp1251ToUtf8(zone.Name()) << '\t'
            << locations << '\t' << buildings << '\t' << zone.Paths().Count() << '\t'
            << zone.PortalWays().Count() << '\n';
    }
    return kExitSuccess;
}

} // namespace orvelle::cli
