#include "cli/Commands.h"
#include "core/mapfile/MapFile.h"
#include "core/model/Map.h"

namespace orvelle::cli {

// convert IN OUT: the whole map read from IN and written to OUT as a full map file.
int ConvertCommand(Arguments arguments, std::ostream&, std::ostream& err) {
    ExpectArguments("convert", arguments, 2);
    const Map& map = LoadMapForCommand(arguments[0], err);
    SaveMapFile(map, std::filesystem::path(arguments[1]), SaveMode::Full);
    return kExitSuccess;
}

} // namespace orvelle::cli
