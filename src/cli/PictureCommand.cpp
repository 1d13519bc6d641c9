#include "cli/Commands.h"
#include "core/mapfile/ReplacingFile.h"
#include "core/model/Map.h"
#include "core/picture/MiniMapPicture.h"
#include "core/settings/IniFile.h"
#include "core/settings/MiniMapPalette.h"
#include "core/settings/ProgramPlaces.h"
#include "core/view/ZoneView.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// The picture program beside this one's own executable, as in a build tree, or in the helpers'
// directory of the installation this one belongs to; never looked up on the PATH.
std::filesystem::path PictureProgram() {
    const ProgramPlaces places = ProgramPlaces::OfThisProcess();
    if (places.ExeDir().empty()) {
        throw std::runtime_error("cannot find the directory of orvelle-cli");
    }
    std::filesystem::path program = places.ExeDir() / kPictureProgram;
    for (const std::filesystem::path& candidate :
         {program, places.HelpersDir() / kPictureProgram}) {
        if (std::filesystem::is_regular_file(candidate) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    throw std::runtime_error(
        "cannot draw the picture: " + program.string() +
        " is missing (it comes with the desktop program; --minimap needs no display)");
}

// Starts the picture program so that it dies with this one: killed, even by SIGKILL, the tool
// must not leave it writing OUT on its own later. Reports a failed start with its reason.
pid_t StartPictureProgram(const std::filesystem::path& program, std::vector<char*>& argv) {
    // The child reports a failed exec through this pipe; a successful one closes it unread.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("cannot start ") + kPictureProgram + ": " +
                                 std::strerror(errno));
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls until exec. Had the parent died before the death signal was
        // set, the child would now belong to another process and must not go on.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(127);
        }
        execv(program.c_str(), argv.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    const int forkError = errno;
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        throw std::runtime_error("cannot start " + program.string() + ": " +
                                 std::strerror(forkError));
    }
    int execError = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got > 0) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        throw std::runtime_error("cannot start " + program.string() + ": " +
                                 std::strerror(execError));
    }
    return child;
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

    const pid_t child = StartPictureProgram(program, argv);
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

// A picture written over its own map would destroy the map; links lead to the same file too.
void RefuseOutputThatIsTheMap(const PictureOptions& options) {
    std::error_code error;
    if (std::filesystem::equivalent(std::filesystem::path(*options.map),
                                    std::filesystem::path(*options.out), error)) {
        throw std::runtime_error("the picture " + std::string(*options.out) +
                                 " would replace the map " + std::string(*options.map) +
                                 "; choose another file");
    }
}

} // namespace

// picture MAP --zone N OUT.png [--scale S] [--settings INI] [--minimap]: the zone at position N
// as a PNG picture. --minimap writes the minimap, one pixel per location, here and without any
// display; otherwise orvelle-picture, beside this program or among the installed helpers, draws
// the map surface's picture.
int PictureCommand(Arguments arguments, std::ostream&, std::ostream& err) {
    const PictureOptions options = ParsePictureOptions(arguments);
    RefuseOutputThatIsTheMap(options);
    return options.minimap ? WriteMiniMap(options, err) : DrawPicture(options);
}

} // namespace orvelle::cli
