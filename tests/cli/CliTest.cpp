/*
 * Runs orvelle-cli end to end on small map files in a temporary directory. It checks exit codes,
 * messages on standard error, and the files the tool writes or leaves alone. Two helpers snapshot
 * the directory tree and pick out the last line of standard error, where the tool's final message
 * appears. The cases cover info, convert and export output, unreadable, special or unwritable
 * files, saving through links, a full standard output, a memory limit and the usage text.
 */
#include "CliRunner.h"
#include "core/mapfile/MapFile.h"
#include "core/settings/ProgramBuild.h"
#include "support/MapFileSupport.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>

using namespace orvelle::test;

namespace {

// Every file and folder under the directory, by its path inside it.
std::set<std::string> Entries(const TempDir& dir) {
    // Relative paths let two snapshots of the same directory be compared as sets, so a stray
    // temporary file or folder shows up as an extra entry.
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        entries.insert(entry.path().lexically_relative(dir.Path()).string());
    }
    return entries;
}

// Trailing newlines are dropped first, then everything up to the last remaining newline. For
// example "a\nb\n\n" gives "b", text without a newline comes back whole, and empty text stays
// empty.
std::string LastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

// Two zones, one marked location with a building, a route, a way and one way to nowhere.
const std::string kMap =
    "<?xml version=\"1.0\" ?><MAP version=\"1.0\" creator=\"\xCA\xF2\xEE\" created=\"05.03.2010\">"
    "<ZONE txt=\"\xC0\xEB\xFC\xF4\xE0\" id=\"7\"><L X=\"3\" Y=\"-2\" t=\"A\" x=\"1\" i=\"5\"/>"
    "<B X=\"3\" Y=\"-2\" t=\"51\" n=\"Gate\"/><L X=\"4\" Y=\"-2\" t=\"E\" i=\"-1\"/>"
    "<L X=\"5\" Y=\"-2\" t=\"E\" r=\"1\" i=\"-1\"/>"
    "<PATH txt=\"Route\"><P X=\"3\"Y=\"-2\"/><P X=\"5\"Y=\"-2\"/></PATH></ZONE>"
    "<ZONE txt=\"Beta\" id=\"8\"></ZONE>"
    "<PRT X=\"3\" Y=\"-2\" sz=\"7\" TX=\"0\" TY=\"0\" dz=\"8\" text=\"Hub\" cost=\"2.5\" sf=\"\" "
    "sp=\"0\"/><PRT X=\"3\" Y=\"-2\" sz=\"7\" TX=\"0\" TY=\"0\" dz=\"9\"/></MAP>";

} // namespace

TEST(Cli, ConvertsExportsAndDescribesMaps) {
    TempDir dir;
    WriteMapText(dir / "in.qmap", kMap);

    // info lists each zone by its place in the map, its id and name, followed by its counts; zone
    // 7 counts one portal way, the one to zone 8.
    CliOutcome info = RunCli(dir, "info in.qmap");
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_EQ(info.out, "creator: Кто\ncreated: 05.03.2010\n"
                        "zone\tid\tname\tlocations\tbuildings\tpaths\tportal ways\n"
                        "1\t7\tАльфа\t2\t1\t1\t1\n"
                        "2\t8\tBeta\t0\t0\t0\t0\n");
    // The second portal names zone 9, which the map lacks, so both info and convert warn about it
    // and still exit 0.
    EXPECT_EQ(info.err, orvelle::UnknownZoneWayMessage(7, 9) + "\n");

    CliOutcome convert = RunCli(dir, "convert in.qmap full.qmap");
    EXPECT_EQ(convert.exitCode, 0);
    EXPECT_EQ(convert.err, orvelle::UnknownZoneWayMessage(7, 9) + "\n");
    const std::string full = ReadMapFileText(dir / "full.qmap");
    // The saved file carries its own creator name in place of the one read, while the created date
    // is kept.
    EXPECT_TRUE(full.starts_with("<?xml version=\"1.0\" ?><MAP version=\"1.0\" "
                                 "creator=\"Haldenmoor\" created=\"05.03.2010\">"));
    EXPECT_NE(full.find("<PATH txt=\"Route\"><P X=\"3\"Y=\"-2\"/>"), std::string::npos);

    // Export keeps only the marked location with its building, the zones and the portal to an
    // existing zone; it leaves out the unmarked locations, the path and the way to zone 9.
    CliOutcome exported = RunCli(dir, "export full.qmap marked.xmap");
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.err, "");
    EXPECT_EQ(ReadMapFileText(dir / "marked.xmap"),
              "<?xml version=\"1.0\" ?><MAP version=\"1.0\" creator=\"Haldenmoor\" "
              "created=\"05.03.2010\"><ZONE txt=\"\xC0\xEB\xFC\xF4\xE0\" id=\"7\">"
              "<L X=\"3\" Y=\"-2\" t=\"A\" x=\"1\" i=\"5\"/><B X=\"3\" Y=\"-2\" t=\"51\" "
              "n=\"Gate\"/></ZONE><ZONE txt=\"Beta\" id=\"8\"></ZONE><PRT X=\"3\" Y=\"-2\" "
              "sz=\"7\" TX=\"0\" TY=\"0\" dz=\"8\" text=\"Hub\" cost=\"2.5\" sf=\"\" sp=\"0\"/>"
              "</MAP>");
}

TEST(Cli, FailuresExitWithTheirMessageAndWriteNothing) {
    TempDir dir;
    WriteFileBytes(dir / "broken.qmap", "not a map");
    WriteMapText(dir / "bad.qmap", "<MAP><ZONE id=\"1\"><B X=\"a\" Y=\"0\" t=\"1\"/></ZONE></MAP>");
    WriteMapText(dir / "good.qmap", kMap);
    // Reading a FIFO must not wait for a writer, nor a device give bytes for ever.
    ASSERT_EQ(mkfifo((dir / "pipe.qmap").c_str(), 0644), 0);
    const std::string pipe = "Cannot open file \"pipe.qmap\". Not a regular file";
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"convert broken.qmap out.qmap", "Error"},
        {"export bad.qmap out.qmap", "'a' is not a valid integer value"},
        {"info missing.qmap", "Cannot open file \"missing.qmap\". No such file or directory"},
        {"info pipe.qmap", pipe},
        {"convert pipe.qmap out.qmap", pipe},
        {"export pipe.qmap out.xmap", pipe},
        {"route pipe.qmap --zone 1 --from 0,0 --to 1,1", pipe},
        {"picture pipe.qmap --zone 1 out.png --minimap", pipe},
        {"info /dev/zero", "Cannot open file \"/dev/zero\". Not a regular file"},
        {"convert good.qmap nowhere/out.qmap",
         "Cannot create file \"nowhere/out.qmap\". No such file or directory"},
    };
    // The snapshot is taken once, before the loop, because every failing case must leave the
    // directory exactly as it found it.
    const std::set<std::string> before = Entries(dir);
    for (const auto& c : cases) {
        // A read that waits ends with the timeout's own exit code.
        const CliOutcome outcome = RunCli(dir, c.arguments, "out.txt", "timeout 60 ");
        EXPECT_EQ(outcome.exitCode, 1) << c.arguments;
        // Only the last line is searched, since the tool's final error sits there after any
        // earlier warnings.
        EXPECT_NE(LastLine(outcome.err).find(c.message), std::string::npos) << outcome.err;
        // Neither the output named, nor a folder for it, nor a temporary file is left.
        EXPECT_EQ(Entries(dir), before) << c.arguments;
    }
}

TEST(Cli, SavesThroughLinksAndRefusesWhatItMayNotReplace) {
    TempDir dir;
    WriteMapText(dir / "in.qmap", kMap);
    WriteFileBytes(dir / "real.qmap", "old");
    std::filesystem::create_symlink("real.qmap", dir / "link.qmap");
    // 255 characters is the usual file name limit on Linux file systems, and converting to a name
    // of that length must still succeed.
    const std::string longest(255, 'm');
    EXPECT_EQ(RunCli(dir, "convert in.qmap link.qmap").exitCode, 0);
    EXPECT_EQ(RunCli(dir, "convert in.qmap " + longest).exitCode, 0);
    // Saving through link.qmap writes the file it points at and leaves the link itself in place,
    // so both outputs must hold the same text.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.qmap"));
    EXPECT_EQ(ReadMapFileText(dir / "real.qmap"), ReadMapFileText(dir / longest));

    WriteFileBytes(dir / "locked.qmap", "old");
    chmod((dir / "locked.qmap").c_str(), 0444);
    ASSERT_EQ(mkfifo((dir / "pipe.qmap").c_str(), 0644), 0);
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"convert in.qmap locked.qmap", "Cannot write file \"locked.qmap\". The file is read-only"},
        {"export in.qmap pipe.qmap", "Cannot write file \"pipe.qmap\". Not a regular file"},
    };
    for (const auto& c : cases) {
        const CliOutcome outcome = RunCli(dir, c.arguments);
        EXPECT_EQ(outcome.exitCode, 1) << c.arguments;
        EXPECT_EQ(LastLine(outcome.err), std::string("orvelle-cli: ") + c.message);
    }
    // Neither refusal changes the read-only file's content or the pipe.
    EXPECT_EQ(ReadFileBytes(dir / "locked.qmap"), "old");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.qmap"));
}

TEST(Cli, AnOutputThatCannotBeWrittenFails) {
    TempDir dir;
    WriteMapText(dir / "in.qmap", kMap);
    for (const char* arguments :
         {"info in.qmap", "route in.qmap --zone 1 --from 3,-2 --to 3,-2", "--help"}) {
        // /dev/full fails every write with ENOSPC, so each command, the help text included, must
        // notice that its standard output failed and exit 1.
        const CliOutcome outcome = RunCli(dir, arguments, "/dev/full");
        EXPECT_EQ(outcome.exitCode, 1) << arguments;
        EXPECT_EQ(LastLine(outcome.err),
                  "orvelle-cli: cannot write to standard output: No space left on device")
            << arguments;
    }
}

TEST(Cli, SaysWhenAMapNeedsMoreMemoryThanThereIs) {
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer, the address-space limit below would stop the sanitizer itself rather
    // than the map reading.
    GTEST_SKIP() << "the sanitizer needs more address space than the test leaves";
#endif
    TempDir dir;
    std::string text = "<MAP>";
    for (int id = 1; id <= 200; ++id) {
        text += "<ZONE id=\"" + std::to_string(id) + "\"></ZONE>";
    }
    WriteMapText(dir / "many.qmap", text + "</MAP>");
    // Two hundred zones take about 520 MB, and their grids 800 MiB of address space; the command
    // gets 300 MB of address space.
    const CliOutcome outcome = RunCli(dir, "info many.qmap", "out.txt", "ulimit -v 300000 && ");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(LastLine(outcome.err), "orvelle-cli: Not enough memory to read file \"many.qmap\"");
}

TEST(Cli, ExplainsItsUsage) {
    TempDir dir;
    // No command, an unknown command, too few files and too many files each exit with code 2 and
    // print the usage text.
    for (const char* arguments : {"", "frobnicate x", "convert only-one", "info a b"}) {
        const CliOutcome outcome = RunCli(dir, arguments);
        EXPECT_EQ(outcome.exitCode, 2) << arguments;
        EXPECT_NE(outcome.err.find("usage: orvelle-cli"), std::string::npos) << arguments;
    }
    for (const char* arguments : {"--help", "-h"}) {
        const CliOutcome outcome = RunCli(dir, arguments);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_NE(outcome.out.find("convert IN OUT"), std::string::npos);
        EXPECT_NE(outcome.out.find("info IN"), std::string::npos);
    }
    const CliOutcome version = RunCli(dir, "--version");
    EXPECT_EQ(version.exitCode, 0);
    // The expected line is built from the build's own version constant, so it needs no change when
    // the version does.
    EXPECT_EQ(version.out, std::string("orvelle-cli ") + orvelle::build::kVersion + "\n");
}
