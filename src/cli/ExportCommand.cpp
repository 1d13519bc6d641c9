#include "cli/Commands.h"
#include "core/mapfile/MapFile.h"
#include "core/model/Map.h"

namespace orvelle::cli {

// export IN OUT: the locations of IN marked for export written to OUT as an export file.
int ExportCommand(Arguments arguments, std::ostream&, std::ostream& err) {
    ExpectArguments("export", arguments, 2);
    const Map& map = LoadMapForCommand(arguments[0], err);
    SaveMapFile(map, std::filesystem::path(arguments[1]), SaveMode::ExportOnly);
    return kExitSuccess;
}

} // namespace orvelle::cli
