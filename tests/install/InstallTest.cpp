// The installed programs: `cmake --install` of this build into a temporary prefix, then the
// programs run from there, away from the source and build trees, as a user of the package would.
#include "core/settings/ProgramBuild.h"
#include "support/PngReader.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace orvelle::test;

namespace {

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the shell command inside `dir`, its output in files there.
Outcome RunIn(const std::filesystem::path& dir, const std::string& command) {
    const std::string line =
        "cd '" + dir.string() + "' && " + command + " >run-out.txt 2>run-err.txt";
    const int status = std::system(line.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                    ReadFileBytes(dir / "run-out.txt"), ReadFileBytes(dir / "run-err.txt")};
    std::filesystem::remove(dir / "run-out.txt");
    std::filesystem::remove(dir / "run-err.txt");
    return outcome;
}

std::set<std::string> Tree(const std::filesystem::path& root) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries.insert(entry.path().lexically_relative(root).string());
    }
    return entries;
}

class InstalledProgramsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<TempDir>();
        const Outcome install = RunIn(
            prefix_->Path(), "'" ORVELLE_CMAKE "' --install '" ORVELLE_BUILD_DIR "' --prefix '" +
                                 prefix_->Path().string() + "'");
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }
    static void TearDownTestSuite() { prefix_.reset(); }

    static std::filesystem::path Installed(const std::string& path) {
        return prefix_->Path() / path;
    }
    static std::string Quoted(const std::string& path) {
        return "'" + Installed(path).string() + "'";
    }

    static std::unique_ptr<TempDir> prefix_;
    TempDir elsewhere_; // neither the source nor the build tree, and no skin in it
};

std::unique_ptr<TempDir> InstalledProgramsTest::prefix_;

} // namespace

TEST_F(InstalledProgramsTest, PutsEachFileInItsPlace) {
    for (const char* file :
         {"bin/orvelle", "bin/orvelle-cli", "libexec/orvelle/orvelle-picture",
          "share/orvelle/demo.qmap", "share/orvelle/skin/a.jpg", "share/orvelle/skin/font.png",
          "share/doc/orvelle/readme.txt", "share/doc/orvelle/copyright",
          "share/doc/orvelle/changelog.gz", "share/man/man1/orvelle.1.gz",
          "share/man/man1/orvelle-cli.1.gz", "share/applications/orvelle.desktop",
          "share/icons/hicolor/scalable/apps/orvelle.svg", "share/mime/packages/orvelle.xml",
          "share/metainfo/org.example.orvelle.metainfo.xml"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(Installed(file))) << file;
    }
    // orvelle-picture is a helper of orvelle-cli, not a command of its own.
    EXPECT_FALSE(std::filesystem::exists(Installed("bin/orvelle-picture")));
}

TEST_F(InstalledProgramsTest, TheConsoleToolWorksFromAnyDirectory) {
    const std::string cli = Quoted("bin/orvelle-cli");
    const std::string demo = Quoted("share/orvelle/demo.qmap");

    const Outcome version = RunIn(elsewhere_.Path(), cli + " --version");
    EXPECT_EQ(version.out, std::string("orvelle-cli ") + orvelle::build::kVersion + "\n");

    const Outcome info = RunIn(elsewhere_.Path(), cli + " info " + demo);
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("zone\tid\tname"), std::string::npos) << info.out;

    const Outcome minimap =
        RunIn(elsewhere_.Path(), cli + " picture " + demo + " --zone 1 mini.png --minimap");
    ASSERT_EQ(minimap.exitCode, 0) << minimap.err;
    EXPECT_EQ(DecodePng(ReadFileBytes(elsewhere_ / "mini.png")).width, 361u);

    // Drawn by the installed orvelle-picture with the installed skin: the ground's textures, not
    // the nearly white picture of a skin that was not found.
    const Outcome picture =
        RunIn(elsewhere_.Path(), cli + " picture " + demo + " --zone 1 zone.png --scale 16");
    ASSERT_EQ(picture.exitCode, 0) << picture.err;
    const DecodedPng png = DecodePng(ReadFileBytes(elsewhere_ / "zone.png"));
    ASSERT_EQ(png.width, 361u * 16);
    size_t white = 0;
    size_t sampled = 0;
    for (uint32_t y = 8; y < png.height; y += 16) {
        for (uint32_t x = 8; x < png.width; x += 16, ++sampled) {
            const uint8_t* p = png.Pixel(x, y);
            white += p[0] > 230 && p[1] > 230 && p[2] > 230 ? 1 : 0;
        }
    }
    EXPECT_LT(white, sampled / 10) << white << " of " << sampled << " locations are white";
}

// The first start of the installed program by a user whose home is the current directory: it
// opens the installed demo map and short help, draws with the installed skin and keeps its
// settings in the user's configuration directory, where the next start finds them; nothing is
// written beside the program.
TEST_F(InstalledProgramsTest, TheProgramKeepsItsSettingsInTheUsersHome) {
    const std::filesystem::path home = elsewhere_.Path();
    const std::set<std::string> installed = Tree(prefix_->Path());
    chmod(Installed("bin").c_str(), 0555);
    const std::string start = "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + home.string() +
                              "' ORVELLE_TEST_QUIT_AFTER_START=1 timeout 120 " +
                              Quoted("bin/orvelle");

    const Outcome first = RunIn(home, start);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "open: " + Installed("share/doc/orvelle/readme.txt").string() +
                             "\nmap: " + Installed("share/orvelle/demo.qmap").string() +
                             "\nskin: " + Installed("share/orvelle/skin").string() + "\n")
        << first.err;
    EXPECT_EQ(first.err.find("skin"), std::string::npos) << first.err;
    const std::string settings = ReadFileBytes(home / ".config" / "orvelle" / "orvelle.ini");
    EXPECT_NE(settings.find("lastmap=" + Installed("share/orvelle/demo.qmap").string()),
              std::string::npos)
        << settings;

    // The settings are there now: no help, the last map.
    const Outcome second = RunIn(home, start);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, "map: " + Installed("share/orvelle/demo.qmap").string() +
                              "\nskin: " + Installed("share/orvelle/skin").string() + "\n");

    chmod(Installed("bin").c_str(), 0755);
    EXPECT_EQ(Tree(prefix_->Path()), installed);
}
