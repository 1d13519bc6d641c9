#include "core/mapfile/MapFile.h"
#include "core/model/Location.h"
#include "core/model/Map.h"
#include "core/model/Vocabulary.h"
#include "support/PngReader.h"
#include "support/TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orvelle;
using namespace orvelle::test;

namespace {

struct Outcome {
    int exitCode;
    std::string err;
};

// Runs the orvelle-cli program given (the built one unless named) inside the directory, after the
// environment command given, if any.
Outcome RunPicture(const TempDir& dir, const std::string& arguments,
                   const std::string& program = ORVELLE_CLI_PATH,
                   const std::string& environment = "") {
    const std::string command = "cd '" + dir.Path().string() + "' && " + environment + " '" +
                                program + "' picture " + arguments + " >/dev/null 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(dir / "err.txt")};
}

// Two zones; the first has water, a highway, monsters and radiation near its north-west corner.
void WriteMap(const std::filesystem::path& path) {
    Map map;
    for (int id = 1; id <= 2; ++id) {
        auto zone = std::make_unique<Zone>(&map);
        zone->SetId(id);
        map.Zones().Add(std::move(zone));
    }
    Zone& zone = map.Zones()[0];
    zone.LocationAt(-180, -180)->SetGround(GroundCode::kWater);
    zone.LocationAt(-179, -180)->SetGround(GroundCode::kWater);
    zone.LocationAt(-179, -180)->SetRoadType(kRoadTypeHighway);
    zone.LocationAt(-180, -179)->SetGround(GroundCode::kGrass);
    zone.LocationAt(-180, -179)->SetMonsterLevel(9);
    zone.LocationAt(180, 180)->SetGround(GroundCode::kSand);
    zone.LocationAt(180, 180)->SetRadiation(200);
    zone.LocationAt(0, 0)->Set(LocationFlag::Dome, true);
    SaveMapFile(map, path);
}

std::vector<int> Rgb(const DecodedPng& png, int x, int y) {
    const uint8_t* p = png.Pixel(static_cast<uint32_t>(x + 180), static_cast<uint32_t>(y + 180));
    return {p[0], p[1], p[2]};
}

} // namespace

TEST(CliPicture, WritesTheMinimapWithoutADisplayInItsColoursAndSwitches) {
    TempDir dir;
    WriteMap(dir / "map.qmap");
    const Outcome plain = RunPicture(dir, "map.qmap --zone 1 mini.png --minimap");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const DecodedPng png = DecodePng(ReadFileBytes(dir / "mini.png"));
    ASSERT_EQ(png.width, 361u);
    ASSERT_EQ(png.height, 361u);
    EXPECT_EQ(png.channels, 3);
    EXPECT_EQ(Rgb(png, -180, -180), (std::vector<int>{45, 92, 172})); // water
    EXPECT_EQ(Rgb(png, -179, -180), (std::vector<int>{31, 20, 5}));   // highway over water
    // Grass (86, 97, 24) under monsters #80FF0000; sand (212, 164, 86) under full radiation
    // #FFCC00.
    EXPECT_EQ(Rgb(png, -180, -179), (std::vector<int>{171, 48, 12}));
    EXPECT_EQ(Rgb(png, 180, 180), (std::vector<int>{255, 204, 0}));

    // The settings' colours and minimap switches: monsters off, water recoloured.
    WriteFileBytes(dir / "my.ini", "[ground-colors]\nwater=#FF010203\n"
                                   "[map-view]\nminimap-monster=0\n");
    const Outcome set = RunPicture(dir, "map.qmap --zone=1 --settings my.ini --minimap mini.png");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const DecodedPng custom = DecodePng(ReadFileBytes(dir / "mini.png"));
    EXPECT_EQ(Rgb(custom, -180, -180), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Rgb(custom, -180, -179), (std::vector<int>{86, 97, 24}));
    EXPECT_EQ(Rgb(custom, 180, 180), (std::vector<int>{255, 204, 0}));
}

TEST(CliPicture, FailsWithAMessageAndLeavesTheTargetAsItWas) {
    TempDir dir;
    WriteMap(dir / "map.qmap");
    WriteFileBytes(dir / "old.png", "old picture");
    std::filesystem::create_directory(dir / "folder.png");
    // A copy of the tool alone in a directory has no picture program beside it.
    std::filesystem::create_directory(dir / "alone");
    std::filesystem::copy_file(ORVELLE_CLI_PATH, dir / "alone" / "orvelle-cli");
    const std::string alone = (dir / "alone" / "orvelle-cli").string();
    const struct {
        const char* arguments;
        const char* message;
        std::string program;
    } cases[] = {
        {"missing.qmap --zone 1 old.png --minimap", "missing.qmap", ORVELLE_CLI_PATH},
        {"map.qmap --zone 3 old.png --minimap", "the map has 2 zones, there is no zone 3",
         ORVELLE_CLI_PATH},
        {"map.qmap --zone 1 folder.png --minimap", "folder.png", ORVELLE_CLI_PATH},
        {"map.qmap --zone 1 old.png --settings nothing.ini --minimap",
         "cannot read the settings file nothing.ini", ORVELLE_CLI_PATH},
        {"map.qmap --zone 1 old.png --scale 16", "orvelle-picture is missing", alone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = RunPicture(dir, c.arguments, c.program);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(ReadFileBytes(dir / "old.png"), "old picture");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.png"));
}

TEST(CliPicture, RefusesToWriteThePictureOverItsOwnMap) {
    TempDir dir;
    WriteMap(dir / "map.qmap");
    const std::string map = ReadFileBytes(dir / "map.qmap");
    std::filesystem::create_symlink("map.qmap", dir / "link.qmap");
    std::filesystem::create_hard_link(dir / "map.qmap", dir / "hard.qmap");
    std::filesystem::create_directory(dir / "sub");
    // Refused before anything is drawn, with or without the picture program.
    for (const char* arguments :
         {"map.qmap --zone 1 map.qmap --minimap", "map.qmap --zone 1 map.qmap --scale 16",
          "map.qmap --zone 1 link.qmap", "link.qmap --zone 1 hard.qmap --minimap",
          "map.qmap --zone 1 ./sub/../map.qmap --minimap"}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = RunPicture(dir, arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find("would replace the map"), std::string::npos) << outcome.err;
        EXPECT_EQ(ReadFileBytes(dir / "map.qmap"), map);
    }
}

#ifdef ORVELLE_PICTURE_PROGRAM
// The picture at a scale is drawn by orvelle-picture, which needs an X server (the whole test run
// has one). It runs in a directory of its own, where there is no skin: the skin beside the
// programs is found.
TEST(CliPicture, DrawsTheZoneAtAScaleThroughThePictureProgram) {
    TempDir dir;
    WriteMap(dir / "map.qmap");
    const Outcome drawn = RunPicture(dir, "map.qmap --zone 1 zone.png --scale 16");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_EQ(drawn.err.find("skin"), std::string::npos) << drawn.err;
    const DecodedPng png = DecodePng(ReadFileBytes(dir / "zone.png"));
    EXPECT_EQ(png.width, 361u * 16);
    EXPECT_EQ(png.height, 361u * 16);
    // Water is drawn with its texture, not in the plain white of a missing one.
    const uint8_t* water = png.Pixel(8, 8);
    EXPECT_LT(water[0], 128);
    EXPECT_GT(water[2], water[0]);
    // The dome's tint shows in the middle of location (0, 0) and nowhere near it.
    const uint8_t* dome = png.Pixel(180 * 16 + 8, 180 * 16 + 8);
    const uint8_t* plain = png.Pixel(182 * 16 + 8, 180 * 16 + 8);
    EXPECT_NE(std::vector<int>(dome, dome + 3), std::vector<int>(plain, plain + 3));

    WriteFileBytes(dir / "zone.png", "old picture");
    const Outcome noZone = RunPicture(dir, "map.qmap --zone 5 zone.png --scale 16");
    EXPECT_EQ(noZone.exitCode, 1);
    EXPECT_NE(noZone.err.find("there is no zone 5"), std::string::npos) << noZone.err;
    // Without any display there is no OpenGL: a message, not a crash.
    const Outcome noDisplay =
        RunPicture(dir, "map.qmap --zone 1 zone.png --scale 16", ORVELLE_CLI_PATH,
                   "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    EXPECT_EQ(noDisplay.exitCode, 1);
    EXPECT_NE(noDisplay.err.find("No OpenGL context can be made"), std::string::npos)
        << noDisplay.err;
    EXPECT_EQ(ReadFileBytes(dir / "zone.png"), "old picture");
}

TEST(CliPicture, FailsWithoutTheSkinImagesInsteadOfDrawingAPlainPicture) {
    TempDir dir;
    WriteMap(dir / "map.qmap");
    WriteFileBytes(dir / "zone.png", "old picture");
    std::filesystem::create_directory(dir / "empty");
    const struct {
        const char* skinDir;
        std::vector<std::string> named;
    } cases[] = {
        {"no-such-skin", {"\"no-such-skin\"", (dir / "no-such-skin").string(), "looked in"}},
        {"empty", {(dir / "empty").string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skinDir);
        WriteFileBytes(dir / "my.ini", std::string("[global]\nskindir=") + c.skinDir + "\n");
        const Outcome outcome = RunPicture(dir, "map.qmap --zone 1 zone.png --settings my.ini");
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find("No skin images found"), std::string::npos) << outcome.err;
        for (const std::string& name : c.named) {
            EXPECT_NE(outcome.err.find(name), std::string::npos) << name << "\n" << outcome.err;
        }
        EXPECT_EQ(ReadFileBytes(dir / "zone.png"), "old picture");
    }
}

namespace {

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: the command may hold blanks and parentheses.
        const size_t end = line.rfind(')');
        if (end == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(end + 1));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) {
            children.push_back(std::stoi(name));
        }
    }
    return children;
}

// Running, not a zombie waiting for its new parent to reap it.
bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return false;
    }
    return line[line.rfind(')') + 2] != 'Z';
}

} // namespace

TEST(CliPicture, APictureProgramDiesWithTheToolThatStartedIt) {
    TempDir dir;
    WriteMap(dir / "map.qmap");
    WriteFileBytes(dir / "zone.png", "old picture");
    const pid_t tool = fork();
    if (tool == 0) {
        // A large picture: the tool is killed long before it could be drawn.
        if (chdir(dir.Path().c_str()) == 0) {
            execl(ORVELLE_CLI_PATH, "orvelle-cli", "picture", "map.qmap", "--zone", "1", "zone.png",
                  "--scale", "64", static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    ASSERT_GT(tool, 0);
    // Wait until the picture program runs, past its exec.
    pid_t picture = 0;
    for (int i = 0; i < 200 && picture == 0; ++i) {
        for (const pid_t child : ChildrenOf(tool)) {
            std::error_code error;
            const auto exe =
                std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
            if (exe.filename() == "orvelle-picture") {
                picture = child;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(tool, SIGKILL);
    waitpid(tool, nullptr, 0);
    ASSERT_NE(picture, 0) << "orvelle-picture never started";
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = !Alive(picture);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!gone) {
        kill(picture, SIGKILL);
    }
    EXPECT_TRUE(gone) << "orvelle-picture outlived the tool";
    EXPECT_EQ(ReadFileBytes(dir / "zone.png"), "old picture");
}
#endif
