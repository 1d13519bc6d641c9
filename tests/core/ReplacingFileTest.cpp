/*
 * Tests ReplacingFile, which writes new content to a temporary and puts it in place of the target
 * only on Commit, run with both unnamed and named temporaries as the test parameter. It also tests
 * InspectSaveTarget, which reports what file a save to a given name would write and whether it
 * can. The cases show symbolic links being followed to the file they name, refusals with a message
 * and no change on disk, a 255-byte name, uncommitted or killed saves leaving the old content and
 * no extra file, and pending named temporaries being removed on request.
 */
#include "core/mapfile/ReplacingFile.h"

#include "core/mapfile/MapFileError.h"
#include "core/mapfile/SaveTarget.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

using namespace orvelle;
using namespace orvelle::test;

namespace {

using Temporary = ReplacingFile::Temporary;

// Sorting makes listings comparable whatever order the directory is read in.
std::vector<std::string> Names(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Only Commit puts the content in place; a ReplacingFile dropped without it leaves the target as
// it was.
void Save(const std::filesystem::path& target, const std::string& content, Temporary temporary) {
    ReplacingFile file(target, temporary);
    file.Append(content);
    file.Commit();
}

// Returns the MapFileError text, or "no error", so that a save that succeeds fails the comparison.
std::string MessageOf(const std::filesystem::path& target, Temporary temporary) {
    try {
        Save(target, "new", temporary);
    } catch (const MapFileError& error) {
        return error.what();
    }
    return "no error";
}

class ReplacingFileTest : public testing::TestWithParam<Temporary> {};

TEST_P(ReplacingFileTest, FollowsLinksAndReplacesTheFileTheyName) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteFileBytes(dir / "real" / "map.qmap", "old");
    std::filesystem::create_symlink("real/map.qmap", dir / "link.qmap");
    // chain.qmap links to link.qmap, which links on to the real file, so the save must follow two
    // links.
    std::filesystem::create_symlink(dir / "link.qmap", dir / "chain.qmap");
    // The file this link names does not exist yet; saving through the link creates it.
    std::filesystem::create_symlink("real/fresh.qmap", dir / "dangling.qmap");

    Save(dir / "chain.qmap", "new", GetParam());
    Save(dir / "dangling.qmap", "fresh", GetParam());

    EXPECT_EQ(ReadFileBytes(dir / "real" / "map.qmap"), "new");
    EXPECT_EQ(ReadFileBytes(dir / "real" / "fresh.qmap"), "fresh");
    // The links stay links after the save rather than being turned into regular files.
    for (const char* link : {"link.qmap", "chain.qmap", "dangling.qmap"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(dir / link)) << link;
    }
    // No temporary is left beside the files that were written.
    EXPECT_EQ(Names(dir / "real"), (std::vector<std::string>{"fresh.qmap", "map.qmap"}));
}

TEST_P(ReplacingFileTest, RefusesTargetsThatAreNotWritableRegularFiles) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink("folder", dir / "to-folder.qmap");
    ASSERT_EQ(mkfifo((dir / "pipe.qmap").c_str(), 0644), 0);
    WriteFileBytes(dir / "locked.qmap", "old");
    chmod((dir / "locked.qmap").c_str(), 0444);
    // Creating a device node with mknod needs root, so the device case runs only as root.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(mknod((dir / "null.qmap").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    // The directory must look the same after the refused saves, with no temporary left behind.
    const std::vector<std::string> before = Names(dir.Path());

    const auto name = [&dir](const char* file) { return "\"" + (dir / file).string() + "\""; };
    const struct {
        const char* target;
        std::string message;
    } cases[] = {
        {"folder", "Cannot write file " + name("folder") + ". Is a directory"},
        {"to-folder.qmap", "Cannot write file " + name("to-folder.qmap") + " (a link to " +
                               name("folder") + "). Is a directory"},
        {"pipe.qmap", "Cannot write file " + name("pipe.qmap") + ". Not a regular file"},
        {"locked.qmap", "Cannot write file " + name("locked.qmap") + ". The file is read-only"},
        {"null.qmap", "Cannot write file " + name("null.qmap") + ". Not a regular file"},
    };
    for (const auto& c : cases) {
        // Skips the device case when not running as root, since that node was never created.
        if (!root && std::string_view(c.target) == "null.qmap") {
            continue;
        }
        EXPECT_EQ(MessageOf(dir / c.target, GetParam()), c.message);
    }
    EXPECT_EQ(Names(dir.Path()), before);
    // The refused saves left both the read-only file and the pipe as they were.
    EXPECT_EQ(ReadFileBytes(dir / "locked.qmap"), "old");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.qmap"));
}

TEST_P(ReplacingFileTest, SavesUnderTheLongestNameAndLeavesNothingBehind) {
    TempDir dir;
    const std::string longest(255, 'n');
    Save(dir / longest, "first", GetParam());
    Save(dir / longest, "second", GetParam());
    EXPECT_EQ(ReadFileBytes(dir / longest), "second");
    {
        // Flushed but never committed: destroying it must discard the content and its temporary.
        ReplacingFile abandoned(dir / longest, GetParam());
        abandoned.Append("never arrives");
        abandoned.Flush();
    }
    EXPECT_EQ(ReadFileBytes(dir / longest), "second");
    // Only the target remains, so the abandoned temporary was removed.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{longest});
}

// Each TEST_P runs once per kind of temporary; the lambda names the instances Named and Unnamed.
INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacingFileTest,
                         testing::Values(Temporary::UnnamedWherePossible, Temporary::Named),
                         [](const auto& param) {
                             return param.param == Temporary::Named ? "Named" : "Unnamed";
                         });

TEST(ReplacingFile, AKilledSaveLeavesNoFile) {
    TempDir dir;
    WriteFileBytes(dir / "map.qmap", "old");
    // EXPECT_EXIT runs the block in a child process that is killed mid-save. SIGKILL cannot be
    // caught, so no cleanup runs there, yet the old file must be all that remains.
    EXPECT_EXIT(
        {
            ReplacingFile file(dir / "map.qmap");
            file.Append("half of the new content");
            file.Flush();
            raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"map.qmap"});
    EXPECT_EQ(ReadFileBytes(dir / "map.qmap"), "old");
}

TEST(ReplacingFile, ASignalHandlerRemovesNamedTemporaries) {
    TempDir dir;
    ReplacingFile file(dir / "map.qmap", Temporary::Named);
    file.Append("half");
    file.Flush();
    // The target does not exist yet, so the single entry is the named temporary.
    ASSERT_EQ(Names(dir.Path()).size(), 1u);
    // Called directly here, it deletes the temporary of the save still in progress.
    ReplacingFile::RemovePendingTemporaryFiles();
    EXPECT_TRUE(Names(dir.Path()).empty());
}

} // namespace

// A name the program did not choose itself is shown with the file a save would write, and
// refused where no map can be saved.
TEST(SaveTarget, TellsWhereASaveWouldWriteAndWhetherItCan) {
    TempDir temp;
    namespace fs = std::filesystem;
    using Kind = SaveTarget::Kind;
    // canonical resolves any links in the temporary directory's own path, so the resolved paths
    // the cases expect compare equal.
    const fs::path dir = fs::canonical(temp.Path());
    WriteFileBytes(dir / "real.qmap", "map");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe.qmap").c_str(), 0644), 0);
    fs::create_symlink("real.qmap", dir / "link.qmap");
    fs::create_symlink("folder/new.qmap", dir / "dangling.qmap");
    fs::create_symlink("pipe.qmap", dir / "to-pipe.qmap");
    fs::create_symlink("folder", dir / "folder-link");
    // A link to itself can never be resolved, so it counts as not regular.
    fs::create_symlink("loop.qmap", dir / "loop.qmap");
    // A file name made of Windows-1251 bytes is still accepted as a new file.
    const std::string cp1251 = "\xCA\xE0\xF0\xF2\xE0.qmap";
    // A regular file used as a folder gives NoFolder, just like a missing folder. A relative name
    // is reported as given, without resolving it.
    const struct {
        fs::path name;
        Kind kind;
        fs::path file;
    } cases[] = {
        {dir / "real.qmap", Kind::ExistingFile, dir / "real.qmap"},
        {dir / "link.qmap", Kind::ExistingFile, dir / "real.qmap"},
        {dir / "folder-link" / "x.qmap", Kind::NewFile, dir / "folder" / "x.qmap"},
        {dir / "dangling.qmap", Kind::NewFile, dir / "folder" / "new.qmap"},
        {dir / "folder" / ".." / "new.qmap", Kind::NewFile, dir / "new.qmap"},
        {dir / cp1251, Kind::NewFile, dir / cp1251},
        {dir / "folder", Kind::NotRegular, dir / "folder"},
        {dir / "pipe.qmap", Kind::NotRegular, dir / "pipe.qmap"},
        {dir / "to-pipe.qmap", Kind::NotRegular, dir / "pipe.qmap"},
        {"/dev/zero", Kind::NotRegular, "/dev/zero"},
        {dir / "loop.qmap", Kind::NotRegular, dir / "loop.qmap"},
        {dir / "gone" / "x.qmap", Kind::NoFolder, dir / "gone" / "x.qmap"},
        {dir / "real.qmap" / "x.qmap", Kind::NoFolder, dir / "real.qmap" / "x.qmap"},
        {"maps/x.qmap", Kind::Relative, "maps/x.qmap"},
    };
    for (const auto& c : cases) {
        const SaveTarget target = InspectSaveTarget(c.name);
        EXPECT_EQ(target.kind, c.kind) << c.name;
        EXPECT_EQ(target.file, c.file) << c.name;
        // Writable holds exactly for ExistingFile and NewFile.
        EXPECT_EQ(target.Writable(), c.kind == Kind::ExistingFile || c.kind == Kind::NewFile);
    }
}
