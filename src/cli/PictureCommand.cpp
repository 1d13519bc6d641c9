#include "cli/Commands.h"
#include "mapfile/ReplacingFile.h"
#include "model/Map.h"
#include "picture/MiniMapPicture.h"
#include "settings/IniFile.h"
#include "settings/MiniMapPalette.h"
#include "view/ZoneView.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orvelle::cli {
namespace {

// Draws the picture at a scale; it needs Qt and OpenGL, which this tool does not link.
constexpr const char* kPictureProgram = "orvelle-picture";

struct PictureOptions {
    std::optional<std::string_view> map;
    std::optional<std::string_view> out;
    std::optional<int> zone;
    std::optional<std::string_view> scale;
    std::optional<std::string_view> settings;
    bool minimap = false;
};

PictureOptions ParsePictureOptions(Arguments arguments) {
    PictureOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--minimap") {
            options.minimap = true;
            continue;
        }
        if (!argument.starts_with("--")) {
            if (options.out) {
                throw UsageError("picture takes one map file and one picture file, got '" +
                                 std::string(argument) + "' as well");
            }
            (options.map ? options.out : options.map) = argument;
            continue;
        }
        const auto [name, value] = ReadOption(arguments, i, {"--zone", "--scale", "--settings"});
        if (name == "--zone") {
            options.zone = ParseZonePosition(value);
        } else if (name == "--scale") {
            float scale = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), scale);
            if (error != std::errc() || end != value.data() + value.size() ||
                !(scale >= ZoneView::kMinScale && scale <= ZoneView::kMaxScale)) {
                throw UsageError("--scale takes pixels per location from 16 to 256, got '" +
                                 std::string(value) + "'");
            }
            options.scale = value;
        } else if (name == "--settings") {
            options.settings = value;
        } else {
            throw UsageError("picture has no option '" + std::string(argument) + "'");
        }
    }
    if (!options.map || !options.out || !options.zone) {
        throw UsageError("picture needs a map file, --zone and a picture file");
    }
    if (options.minimap && options.scale) {
        throw UsageError("--minimap draws one pixel per location and takes no --scale");
    }
    return options;
}

IniFile ReadSettings(const std::optional<std::string_view>& fileName) {
    if (!fileName) {
        return IniFile(std::filesystem::path()); // no file: the defaults
    }
    const std::filesystem::path path(*fileName);
    IniFile settings(path);
    if (!std::filesystem::is_regular_file(path) || !settings.LoadError().empty()) {
        throw std::runtime_error("cannot read the settings file " + path.string());
    }
    return settings;
}

int WriteMiniMap(const PictureOptions& options, std::ostream& err) {
    const IniFile settings = ReadSettings(options.settings);
    const Map& map = LoadMapForCommand(*options.map, err);
    if (*options.zone > map.Zones().Count()) {
        throw std::runtime_error("the map has " + std::to_string(map.Zones().Count()) +
                                 " zones, there is no zone " + std::to_string(*options.zone));
    }
    const ZoneView view(settings);
    ReplacingFile file{std::filesystem::path(*options.out)};
    WriteMiniMapPicture(map.Zones()[*options.zone - 1], ReadMiniMapPalette(settings),
                        {view.MinimapMonsters(), view.MinimapRadiation()}, file);
    file.Commit();
    return kExitSuccess;
}

// The picture program beside this one's own executable; never looked up on the PATH.
std::filesystem::path PictureProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error(std::string("cannot find the directory of orvelle-cli: ") +
                                 error.message());
    }
    const std::filesystem::path program = self.parent_path() / kPictureProgram;
    if (!std::filesystem::is_regular_file(program) || access(program.c_str(), X_OK) != 0) {
        throw std::runtime_error(
            "cannot draw the picture: " + program.string() +
            " is missing (it comes with the desktop program; --minimap needs no display)");
    }
    return program;
}

int DrawPicture(const PictureOptions& options) {
    const std::filesystem::path program = PictureProgram();
    std::vector<std::string> words = {kPictureProgram, "--zone=" + std::to_string(*options.zone)};
    if (options.scale) {
        words.push_back("--scale=" + std::string(*options.scale));
    }
    if (options.settings) {
        words.push_back("--settings=" + std::string(*options.settings));
    }
    words.insert(words.end(), {"--", std::string(*options.map), std::string(*options.out)});
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawnError =
        posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawnError != 0) {
        throw std::runtime_error("cannot start " + program.string() + ": " +
                                 std::strerror(spawnError));
    }
    runningChild = child;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            runningChild = 0;
            throw std::runtime_error(std::string("lost ") + kPictureProgram + ": " +
                                     std::strerror(errno));
        }
    }
    runningChild = 0;
    if (WIFEXITED(status)) {
        // The picture program has said why on stderr.
        return WEXITSTATUS(status) == 0 ? kExitSuccess : kExitFailure;
    }
    throw std::runtime_error(std::string(kPictureProgram) + " ended by signal " +
                             std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
                             ")");
}

} // namespace

// picture MAP --zone N OUT.png [--scale S] [--settings INI] [--minimap]: the zone at position N
// as a PNG picture. --minimap writes the minimap, one pixel per location, here and without any
// display; otherwise orvelle-picture, beside this program, draws the map surface's picture.
int PictureCommand(Arguments arguments, std::ostream&, std::ostream& err) {
    const PictureOptions options = ParsePictureOptions(arguments);
    return options.minimap ? WriteMiniMap(options, err) : DrawPicture(options);
}

} // namespace orvelle::cli
