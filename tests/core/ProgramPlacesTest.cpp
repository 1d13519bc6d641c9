#include "core/settings/ProgramPlaces.h"

#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace orvelle;

TEST(ProgramPlaces, AHelperFindsTheSameInstallationAsThePrograms) {
    const ProgramPlaces programs("/opt/orvelle/bin/");
    EXPECT_EQ(programs.ExeDir(), "/opt/orvelle/bin");
    EXPECT_EQ(programs.ProgramsDir(), "/opt/orvelle/bin");
    // The default layout of an installation.
    EXPECT_EQ(programs.DataDir(), "/opt/orvelle/share/orvelle");
    EXPECT_EQ(programs.DocDir(), "/opt/orvelle/share/doc/orvelle");
    EXPECT_EQ(programs.HelpersDir(), "/opt/orvelle/libexec/orvelle");

    const ProgramPlaces helper(programs.HelpersDir());
    EXPECT_EQ(helper.ProgramsDir(), programs.ProgramsDir());
    EXPECT_EQ(helper.DataDir(), programs.DataDir());
    EXPECT_EQ(helper.DocDir(), programs.DocDir());

    // A helper copied beside the programs, as in a build tree, is one of them.
    const ProgramPlaces buildTree("/home/me/orvelle/build/bin");
    EXPECT_EQ(buildTree.ProgramsDir(), "/home/me/orvelle/build/bin");
    EXPECT_EQ(buildTree.DataDir(), "/home/me/orvelle/build/share/orvelle");
}

TEST(ProgramPlaces, LooksForARelativeSkinInTheCurrentDirectoryBesideTheProgramsThenInTheData) {
    test::TempDir dir;
    const ProgramPlaces places(dir / "bin");
    std::filesystem::create_directory(dir / "bin");
    EXPECT_FALSE(places.Installed());
    // A name no current directory of a test run holds.
    const std::string name = dir.Path().filename().string() + "-skin";
    const std::filesystem::path here = std::filesystem::current_path() / name;
    const std::filesystem::path beside = dir / "bin" / name;
    const std::filesystem::path data = places.DataDir() / name;
    EXPECT_EQ(places.SkinDirCandidates(name), (std::vector{here, beside, data}));

    // Found nowhere: the current directory's, which the message names first.
    EXPECT_EQ(places.FindSkinDir(name), here);
    std::filesystem::create_directories(data);
    EXPECT_TRUE(places.Installed());
    EXPECT_EQ(places.FindSkinDir(name), data);
    std::filesystem::create_directory(beside);
    EXPECT_EQ(places.FindSkinDir(name), beside);
    // A file of that name is no skin directory.
    std::filesystem::remove(beside);
    test::WriteFileBytes(beside, "");
    EXPECT_EQ(places.FindSkinDir(name), data);

    // An absolute directory is taken as it is, found or not.
    EXPECT_EQ(places.SkinDirCandidates(dir / "elsewhere"), (std::vector{dir / "elsewhere"}));
    EXPECT_EQ(places.FindSkinDir(dir / "elsewhere"), dir / "elsewhere");
    // Without its executable's directory a program knows the current directory only.
    EXPECT_EQ(ProgramPlaces({}).SkinDirCandidates(name), (std::vector{here}));
}
