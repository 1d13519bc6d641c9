/*
 * Runs the route subcommand of orvelle-cli against a small two-zone map and checks what it prints:
 * every square of the route, or only its corners. The tool exits 0 with the route on standard
 * output, 3 when no route exists, 2 for bad arguments and 1 for files that cannot be read.
 */
#include "support/MapFileSupport.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

using namespace orvelle::test;

namespace {

// Holds what one run leaves behind: the exit status and the bytes the tool wrote to each stream.
struct RouteOutcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Unlike RunCli, this leaves out.txt and err.txt in place; each run overwrites them through the
// shell redirection.
RouteOutcome RunRoute(const TempDir& dir, const std::string& arguments) {
    const std::string command = "cd '" + dir.Path().string() +
                                "' && '" ORVELLE_CLI_PATH "' route " + arguments +
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // A run ended by a signal gives -1, which no case expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(dir / "out.txt"),
            ReadFileBytes(dir / "err.txt")};
}

// Zone 1: grass along Y 0 from X 0 to 4, a highway over water along Y 1 beside it, more grass
// at (0..3, 2). Zone 2: two grass locations.
const std::string kMap =
    "<?xml version=\"1.0\" ?><MAP version=\"1.0\" creator=\"x\" created=\"01.01.2020\">"
    "<ZONE txt=\"One\" id=\"1\">"
    "<L X=\"0\" Y=\"0\" t=\"A\"/><L X=\"1\" Y=\"0\" t=\"A\"/><L X=\"2\" Y=\"0\" t=\"A\"/>"
    "<L X=\"3\" Y=\"0\" t=\"A\"/><L X=\"4\" Y=\"0\" t=\"A\"/>"
    "<L X=\"1\" Y=\"1\" t=\"E\" r=\"2\"/><L X=\"2\" Y=\"1\" t=\"E\" r=\"2\"/>"
    "<L X=\"3\" Y=\"1\" t=\"E\" r=\"2\"/>"
    "<L X=\"0\" Y=\"2\" t=\"A\"/><L X=\"1\" Y=\"2\" t=\"A\"/><L X=\"2\" Y=\"2\" t=\"A\"/>"
    "<L X=\"3\" Y=\"2\" t=\"A\"/></ZONE>"
    "<ZONE txt=\"Two\" id=\"2\"><L X=\"-180\" Y=\"180\" t=\"A\"/><L X=\"-179\" Y=\"179\" "
    "t=\"A\"/></ZONE></MAP>";

} // namespace

TEST(CliRoute, PrintsTheRouteOrItsCorners) {
    TempDir dir;
    WriteMapText(dir / "map.qmap", kMap);
    // A highway weight of 1000 makes the highway dearer than grass at 220, so the straight row
    // along Y 0 wins and has no corner before its end.
    WriteFileBytes(dir / "dear-highway.ini", "[autopilot-weights]\nhighway=1000\n");
    // --corners prints each square where the route turns, plus its end but never its start. For
    // example, the route 0,0 1,1 2,1 3,1 4,0 turns at 1,1 and 3,1. Options may come before the
    // file and take their value after either = or a blank.
    const struct {
        const char* arguments;
        const char* out;
    } cases[] = {
        // The highway (70 a location) beats the grass (220) with the default weights.
        {"map.qmap --zone 1 --from 0,0 --to 4,0", "0,0\n1,1\n2,1\n3,1\n4,0\n"},
        {"map.qmap --zone=1 --from=0,0 --to=4,0 --corners", "1,1\n3,1\n4,0\n"},
        {"--corners --settings dear-highway.ini map.qmap --zone 1 --from 0,0 --to 4,0", "4,0\n"},
        {"map.qmap --zone 1 --from 0,0 --to 3,2", "0,0\n1,1\n2,1\n3,2\n"},
        {"map.qmap --zone 1 --from 2,2 --to 2,2", "2,2\n"},
        // No border refusal here.
        {"map.qmap --zone 2 --from -180,180 --to -179,179 --corners", "-179,179\n"},
    };
    for (const auto& c : cases) {
        const RouteOutcome outcome = RunRoute(dir, c.arguments);
        EXPECT_EQ(outcome.exitCode, 0) << c.arguments << "\n" << outcome.err;
        EXPECT_EQ(outcome.out, c.out) << c.arguments;
        EXPECT_EQ(outcome.err, "") << c.arguments;
    }
}

// 9,9 has no location in zone 1, and 0,0 has none in zone 2, so both runs end in 3 with nothing
// printed. --zone 0 and coordinates beyond 180 are refused as bad arguments.
TEST(CliRoute, ExitCodesForNoRouteBadArgumentsAndUnreadableFiles) {
    TempDir dir;
    WriteMapText(dir / "map.qmap", kMap);
    WriteFileBytes(dir / "broken.qmap", "not a zlib stream");
    const struct {
        const char* arguments;
        int exitCode;
        const char* err; // a part of stderr; none for exit code 3, which prints nothing
    } cases[] = {
        {"map.qmap --zone 1 --from 0,0 --to 9,9", 3, nullptr},
        {"map.qmap --zone 2 --from 0,0 --to -179,179", 3, nullptr},
        {"map.qmap --zone 1 --from 0,0", 2, "usage: orvelle-cli"},
        {"map.qmap --zone 0 --from 0,0 --to 1,0", 2, "--zone"},
        {"map.qmap --zone 3 --from 0,0 --to 1,0", 2, "no zone 3"},
        {"map.qmap --zone 1 --from 181,0 --to 1,0", 2, "--from takes X,Y"},
        {"map.qmap --zone 1 --from 0,0 --to '1;0'", 2, "--to takes X,Y"},
        {"map.qmap --zone 1 --from 0,0 --to", 2, "--to needs a value"},
        {"map.qmap other.qmap --zone 1 --from 0,0 --to 1,0", 2, "one map file"},
        {"map.qmap --zone 1 --from 0,0 --to 1,0 --fast", 2, "no option '--fast'"},
        {"missing.qmap --zone 1 --from 0,0 --to 1,0", 1, "missing.qmap"},
        {"broken.qmap --zone 1 --from 0,0 --to 1,0", 1, "orvelle-cli: "},
        {"map.qmap --zone 1 --from 0,0 --to 1,0 --settings none.ini", 1, "none.ini"},
    };
    for (const auto& c : cases) {
        const RouteOutcome outcome = RunRoute(dir, c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments << "\n" << outcome.err;
        // No failure writes anything to standard output, whatever its exit code.
        EXPECT_EQ(outcome.out, "") << c.arguments;
        if (c.err == nullptr) {
            EXPECT_EQ(outcome.err, "") << c.arguments;
        } else {
            EXPECT_NE(outcome.err.find(c.err), std::string::npos) << c.arguments << "\n"
                                                                  << outcome.err;
        }
    }
}
