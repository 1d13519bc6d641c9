// orvelle-picture: draws the picture of a zone, as the map surface shows it, into a PNG file
// without opening a window. orvelle-cli starts it for "picture" without --minimap:
//   orvelle-picture --zone=N [--scale=S] [--settings=FILE] [--] MAP OUT.png
// Exits with 1 and a message on stderr when the picture cannot be made, 2 on wrong arguments.
#include "display/DisplayMessages.h"
#include "display/GLSurface.h"
#include "display/Skin.h"
#include "display/ZonePicture.h"
#include "core/mapfile/MapFile.h"
#include "core/mapfile/ReplacingFile.h"
#include "core/model/Date.h"
#include "core/model/Map.h"
#include "core/settings/IniFile.h"
#include "core/view/ZoneView.h"

#include <QGuiApplication>
#include <QSurfaceFormat>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

struct Request {
    std::string map;
    std::string out;
    int zone = 0;
    std::optional<float> scale;
    std::optional<std::string> settings;
};

template <typename T> std::optional<T> Parse(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Request> ParseArguments(const std::vector<std::string_view>& arguments) {
    Request request;
    std::vector<std::string_view> files;
    bool optionsEnd = false;
    for (const std::string_view argument : arguments) {
        if (optionsEnd || !argument.starts_with("--")) {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument.starts_with("--zone=")) {
            request.zone = Parse<int>(argument.substr(7)).value_or(0);
            if (request.zone < 1) {
                return std::nullopt;
            }
        } else if (argument.starts_with("--scale=")) {
            request.scale = Parse<float>(argument.substr(8));
            if (!request.scale) {
                return std::nullopt;
            }
        } else if (argument.starts_with("--settings=")) {
            request.settings = std::string(argument.substr(11));
        } else {
            return std::nullopt;
        }
    }
    if (files.size() != 2 || request.zone == 0) {
        return std::nullopt;
    }
    request.map = files[0];
    request.out = files[1];
    return request;
}

void SavePicture(const Request& request) {
    using namespace orvelle;
    IniFile settings(request.settings ? std::filesystem::path(*request.settings)
                                      : std::filesystem::path());
    if (request.settings &&
        (!std::filesystem::is_regular_file(*request.settings) || !settings.LoadError().empty())) {
        throw std::runtime_error("cannot read the settings file " + *request.settings);
    }
    Map map;
    LoadMapFile(request.map, map, [](std::string_view message) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    });
    if (request.zone > map.Zones().Count()) {
        throw std::runtime_error("the map has " + std::to_string(map.Zones().Count()) +
                                 " zones, there is no zone " + std::to_string(request.zone));
    }
    const Skin skin(settings);
    // A picture without the skin's images would be plain colours, not the map as it is drawn.
    if (const std::string missing = skin.MissingImagesMessage(); !missing.empty()) {
        throw std::runtime_error(missing + "; no picture is drawn without them");
    }
    const ZoneView view(settings);
    ZonePicture::Options options = ZonePicture::OptionsOf(view, LocalWallClockSeconds());
    if (request.scale) {
        options.scale = *request.scale;
    }
    // A picture too large is refused before any GL is set up.
    ZonePicture::Side(options.scale);
    ZonePicture picture(skin);
    // Started by orvelle-cli, this program dies with it (see there); should it outlive the tool
    // all the same, the picture it was asked for is no longer wanted.
    const pid_t parent = getppid();
    if (!picture.Save(map.Zones()[request.zone - 1], options, request.out,
                      [parent](int, int) { return getppid() == parent; })) {
        throw std::runtime_error("the program that asked for the picture has ended; " +
                                 request.out + " is left as it was");
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Request> request =
        ParseArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!request) {
        std::fputs(
            "usage: orvelle-picture --zone=N [--scale=S] [--settings=FILE] [--] MAP OUT.png\n",
            stderr);
        return 2;
    }
    // Without any display the toolkit's default platform would abort; the off-screen one starts
    // everywhere and says plainly when it has no OpenGL.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QSurfaceFormat::setDefaultFormat(orvelle::MapSurfaceFormat());
    QGuiApplication app(argc, argv);
    // The toolkit adopts the user's locale on start; settings and map files want "." always.
    std::setlocale(LC_NUMERIC, "C");
    // No message boxes here: what the display would show goes to stderr.
    orvelle::SetMessageHandler([](const std::string& message) {
        std::fprintf(stderr, "orvelle-picture: %s\n", message.c_str());
    });
    // Ended by a signal while writing, it leaves no temporary file behind.
    orvelle::ReplacingFile::RemoveTemporaryFilesOnSignals();
    try {
        SavePicture(*request);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvelle-picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
