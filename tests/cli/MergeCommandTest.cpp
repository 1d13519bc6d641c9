// orvelle-cli merge, run as a user would: what it writes, its report and its exit codes.
#include "CliRunner.h"
#include "support/MapFileSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>

using namespace orvelle::test;

namespace {

CliOutcome RunMerge(const TempDir& dir, const std::string& arguments) {
    return RunCli(dir, "merge " + arguments, "/dev/null");
}

std::string Map(const std::string& zone) {
    return "<?xml version=\"1.0\" ?><MAP version=\"1.0\" creator=\"x\" created=\"05.03.2010\">" +
           zone + "</MAP>";
}

// Mine: a dome seen at 100 and a trail seen at 100. Theirs: the trail seen later as a highway, a
// quest where mine has the dome at the same time, and a zone of its own. Later: the trail seen
// again, named, and nothing seen of the dome.
const std::string kMine = Map("<ZONE txt=\"\xC0\xEB\xFC\xF4\xE0\" id=\"7\">"
                              "<L X=\"3\" Y=\"-2\" t=\"A\" b=\"1\" i=\"100\"/>"
                              "<L X=\"4\" Y=\"-2\" t=\"A\" r=\"1\" i=\"100\"/></ZONE>");
const std::string kTheirs = Map("<ZONE txt=\"Alpha\" id=\"7\"><L X=\"3\" Y=\"-2\" t=\"A\" "
                                "q=\"1\" i=\"100\"/><L X=\"4\" Y=\"-2\" t=\"A\" r=\"2\" "
                                "i=\"200\"/></ZONE><ZONE txt=\"Beta\" id=\"8\"></ZONE>");
const std::string kLater = Map("<ZONE txt=\"Alpha\" id=\"7\"><L X=\"4\" Y=\"-2\" t=\"A\" "
                               "r=\"1\" n=\"Camp\" i=\"300\"/></ZONE>");

} // namespace

TEST(MergeCommand, MergesEachMapInOrderAndReportsWhatConflicts) {
    TempDir dir;
    WriteMapText(dir / "mine.qmap", kMine);
    WriteMapText(dir / "theirs.qmap", kTheirs);
    WriteMapText(dir / "later.qmap", kLater);

    const CliOutcome conflicted = RunMerge(dir, "mine.qmap theirs.qmap later.qmap -o out.qmap");
    EXPECT_EQ(conflicted.exitCode, 3);
    EXPECT_EQ(conflicted.err,
              "объединение с theirs.qmap: взято как более новое: 1, оставлено как более новое: 0, "
              "конфликтов: 1, заметки различаются: 0, дополнено пометок: 0, добавлено зон: 1, "
              "маршрутов: 0, порталов: 0, не добавлено маршрутов: 0\n"
              "7\tАльфа [3/-2] — конфликт: купол, квест\n"
              "объединение с later.qmap: взято как более новое: 1, оставлено как более новое: 1, "
              "конфликтов: 0, заметки различаются: 0, дополнено пометок: 0, добавлено зон: 0, "
              "маршрутов: 0, порталов: 0, не добавлено маршрутов: 0\n");
    const std::string merged = ReadMapFileText(dir / "out.qmap");
    EXPECT_NE(merged.find("<L X=\"3\" Y=\"-2\" t=\"A\" b=\"1\" i=\"100\"/>"), std::string::npos);
    EXPECT_NE(merged.find("<L X=\"4\" Y=\"-2\" t=\"A\" n=\"Camp\" r=\"1\" i=\"300\"/>"),
              std::string::npos);
    EXPECT_NE(merged.find("<ZONE txt=\"Beta\" id=\"8\">"), std::string::npos);

    const CliOutcome clean = RunMerge(dir, "mine.qmap later.qmap -o out2.qmap --report report.txt");
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.err, "");
    EXPECT_TRUE(ReadFileBytes(dir / "report.txt").starts_with("объединение с later.qmap: "));
}

// A map that cannot be read or a report that cannot be written leaves OUT as it was; wrong
// arguments print the usage.
TEST(MergeCommand, FailuresLeaveTheOutputAsItWas) {
    TempDir dir;
    WriteMapText(dir / "mine.qmap", kMine);
    WriteMapText(dir / "theirs.qmap", kTheirs);
    WriteFileBytes(dir / "broken.qmap", "not a map");
    std::filesystem::create_directory(dir / "folder");
    for (const char* arguments :
         {"mine.qmap broken.qmap -o out.qmap", "mine.qmap missing.qmap -o out.qmap",
          "missing.qmap theirs.qmap -o out.qmap",
          "mine.qmap theirs.qmap -o out.qmap --report folder"}) {
        WriteFileBytes(dir / "out.qmap", "old");
        const CliOutcome outcome = RunMerge(dir, arguments);
        EXPECT_EQ(outcome.exitCode, 1) << arguments;
        EXPECT_EQ(ReadFileBytes(dir / "out.qmap"), "old") << arguments;
        EXPECT_NE(outcome.err.find("orvelle-cli: "), std::string::npos) << outcome.err;
    }
    for (const char* arguments : {"mine.qmap theirs.qmap", "mine.qmap -o out.qmap",
                                  "mine.qmap theirs.qmap -o out.qmap --frobnicate", "-o"}) {
        const CliOutcome outcome = RunMerge(dir, arguments);
        EXPECT_EQ(outcome.exitCode, 2) << arguments;
        EXPECT_NE(outcome.err.find("usage: orvelle-cli"), std::string::npos) << arguments;
    }
}
