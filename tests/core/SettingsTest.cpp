/*
 * Tests the value conversions behind the settings, the IniFile reader and writer, and reading and
 * writing the autopilot weights. Each test makes its own files in a TempDir with WriteFileBytes,
 * opens them with IniFile and reads through Read* calls that fall back to a given default. Write*
 * calls change only the IniFile in memory until Save runs, after which the bytes on disk are
 * compared with ReadFileBytes. Tests share no state, so each one's files begin from nothing.
 */
#include "core/settings/AutopilotWeightsSettings.h"
#include "core/settings/IniFile.h"
#include "core/settings/ValueForms.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace orvelle;
using orvelle::test::ReadFileBytes;
using orvelle::test::TempDir;
using orvelle::test::WriteFileBytes;

namespace {

// Replaces every '\n' with lineEnd and copies all other bytes unchanged, so one expected text can
// serve both line ends; "a\nb" with "\r\n" gives "a\r\nb".
std::string WithLineEnd(std::string text, const std::string& lineEnd) {
    std::string result;
    for (char c : text) {
        if (c == '\n') {
            result += lineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

// Text may have a sign and be decimal, or hex after "0x", "0X" or "$". Hex takes any 32-bit
// pattern, so "$FFFFFFFF" is -1, but decimal past the int32 range and hex past 32 bits give def.
// So do empty text, a bare sign or prefix, and any stray character, including a leading space.
TEST(SettingsValueForms, ParsesIntegers) {
    constexpr int32_t def = -99;
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"0x10", 16},
        {"0X1f", 31},
        {"$FF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483647", 2147483647},
        {"2147483648", def},
        {"0x100000000", def},
        {"", def},
        {"-", def},
        {"0x", def},
        {"$", def},
        {"12a", def},
        {"1.5", def},
        {" 5", def},
        {"0x1G", def},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.text, def), c.expected) << c.text;
    }
    EXPECT_EQ(FormatInteger(-1234), "-1234");
}

// Booleans are read as integers: zero is false in any written form such as "$0", any other number
// is true, and text that is not a number, like "yes" or "", keeps the default.
TEST(SettingsValueForms, ParsesBooleansAsIntegers) {
    const struct {
        const char* text;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"yes", true, true}, {"yes", false, false}, {"2", false, true},  {"0", true, false},
        {"1", false, true},  {"", true, true},      {"$0", true, false}, {"-1", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseBool(c.text, c.defaultValue), c.expected) << c.text;
    }
    EXPECT_EQ(FormatBool(true), "1");
    EXPECT_EQ(FormatBool(false), "0");
}

// Numbers get at most fifteen significant digits with trailing zeros dropped and a point as
// separator. A float widened to double shows its float error, as 35.2f does, and negative zero is
// written "0".
TEST(SettingsValueForms, FormatsNumbersWithFifteenDigitsAndAPoint) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {32, "32"},
        {1.5, "1.5"},
        {static_cast<double>(35.2f), "35.2000007629395"},
        {-180, "-180"},
        {0.1, "0.1"},
        {-0.0, "0"},
        {1.0 / 3, "0.333333333333333"},
        {static_cast<double>(-12.75f), "-12.75"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value), c.expected) << c.value;
    }
}

// A point is the only decimal separator, and a sign, an exponent and a leading point are accepted.
// A comma, nan, inf, overflow such as 1e999 and trailing space all give def.
TEST(SettingsValueForms, ParsesNumbersWithAPointOnly) {
    constexpr double def = 7;
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"35.2", 35.2}, {"35.2000007629395", 35.2000007629395},
        {"-180", -180}, {"+2", 2},
        {"1e2", 100},   {".5", 0.5},
        {"1,5", def},   {"", def},
        {"abc", def},   {"nan", def},
        {"inf", def},   {"+-1", def},
        {"1e999", def}, {"12 ", def},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNumber(c.text, def), c.expected) << c.text;
    }
}

// The characters after the first are read in pairs as alpha, red, green and blue. "#4f00ccff"
// gives alpha 0x4f = 79, then 0, 204 and 255. Any length other than nine characters gives def,
// while a pair that is not hex only sets its own channel to 0, as "F " does for alpha.
TEST(SettingsValueForms, ParsesColoursWithTheirFallbacks) {
    const Color def = Color::FromBytes(1, 2, 3, 4);
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"#FF566118", Color::FromBytes(86, 97, 24, 255)},
        {"#4f00ccff", Color::FromBytes(0, 204, 255, 79)},
        {"#FFZZ6118", Color::FromBytes(0, 97, 24, 255)},  // a bad pair is 0
        {"XFF566118", Color::FromBytes(86, 97, 24, 255)}, // the first character is not checked
        {"#F 566118", Color::FromBytes(86, 97, 24, 0)},
        {"#FF5661", def},
        {"#FF5661180", def},
        {"", def},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseColor(c.text, def), c.expected) << c.text;
    }
}

// Every byte value in every channel, with green running the opposite way, must survive FormatColor
// and then ParseColor unchanged. The written hex is upper case.
TEST(SettingsValueForms, ColourBytesRoundTripExactly) {
    for (int n = 0; n < 256; ++n) {
        const auto b = static_cast<uint8_t>(n);
        const Color color = Color::FromBytes(b, static_cast<uint8_t>(255 - n), b, b);
        const std::string text = FormatColor(color);
        ASSERT_EQ(ParseColor(text, {}), color) << text;
    }
    EXPECT_EQ(FormatColor(Color::FromBytes(0, 204, 255, 79)), "#4F00CCFF");
}

TEST(SettingsValueForms, WritesOutOfRangeChannelsAsTheNearestByte) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(FormatColor({2.0f, -0.5f, nan, 0.999f}), "#FEFF0000");
}

// A missing file reads as empty. A key counts only inside its own section, so "k=outside" above
// the first header is found under no named section.
TEST(SettingsFile, MissingFileSectionOrKeyGivesTheDefault) {
    TempDir dir;
    const IniFile missing(dir / "none.ini");
    EXPECT_EQ(missing.ReadString("global", "skindir", "skin"), "skin");
    EXPECT_EQ(missing.ReadInteger("a", "b", 5), 5);

    WriteFileBytes(dir / "s.ini", "k=outside\n[one]\nk=1\n[two]\nother=2\n");
    const IniFile file(dir / "s.ini");
    EXPECT_EQ(file.ReadInteger("two", "k", 9), 9);   // only in another section
    EXPECT_EQ(file.ReadInteger("three", "k", 9), 9); // no such section
    EXPECT_EQ(file.ReadInteger("one", "k", 9), 1);
}

// A leading UTF-8 byte order mark is skipped and lines starting with ';' are comments. Section and
// key names are trimmed and compared without case, and values lose surrounding spaces, tabs and
// CR. A ';' or '=' inside a value is kept, the first of two equal keys wins, and a repeated
// section is searched as well.
TEST(SettingsFile, ReadsNamesWithoutCaseAndValuesTrimmedAndWhole) {
    TempDir dir;
    const std::string longValue(5000, 'v');
    WriteFileBytes(dir / "s.ini", "\xEF\xBB\xBF[Map-View]\r\n"
                                  "; scale=99\r\n"
                                  "  SCALE =  64.5 \t\r\n"
                                  "scale=1\r\n"
                                  "note = a=b ; kept\r\n"
                                  "long=" +
                                      longValue + "\r\n[map-view]\r\nextra=x");
    const IniFile file(dir / "s.ini");
    EXPECT_EQ(file.ReadFloat("map-view", "Scale", 0), 64.5); // the first of two
    EXPECT_EQ(file.ReadString("MAP-VIEW", "note", ""), "a=b ; kept");
    EXPECT_EQ(file.ReadString("map-view", "long", ""), longValue);
    EXPECT_EQ(file.ReadString("map-view", "extra", ""), "x"); // a repeated section is searched too
}

// Runs the in-place write test once with LF and once with CRLF line ends.
class SettingsFileLineEnds : public testing::TestWithParam<std::string> {};

// A key that already exists is replaced on its own line, keeping that line's spelling and its
// spaces around '='. A new key in an existing section goes after that section's last non-blank
// line, ahead of the blank line and the comment that lead into the next section. A new section is
// appended after a blank line, with its keys in the order written.
TEST_P(SettingsFileLineEnds, WritesInPlaceAndKeepsEveryOtherLine) {
    const std::string& lineEnd = GetParam();
    TempDir dir;
    const auto name = dir / "orvelle.ini";
    const std::string original = WithLineEnd("; written by hand\n"
                                             "[Global]\n"
                                             "SkinDir = myskin\n"
                                             "\n"
                                             "[map-view]\n"
                                             "scale=32\n"
                                             "; the centre follows\n"
                                             "center-x=10\n"
                                             "grid=0\n"
                                             "\n"
                                             "; about the next one\n"
                                             "[unrelated]\n"
                                             "Foo=Bar\n",
                                             lineEnd);
    WriteFileBytes(name, original);
    IniFile file(name);
    file.WriteFloat("map-view", "Scale", 64);
    file.WriteBool("MAP-VIEW", "liner", false);
    file.WriteString("global", "skindir", "skin");
    file.WriteInteger("autopilot-weights", "tpk", 400);
    file.WriteInteger("autopilot-weights", "monster", 60);
    // Nothing reaches the disk before Save; the Write* calls only change memory.
    EXPECT_EQ(ReadFileBytes(name), original) << "written only by Save";
    file.Save();
    EXPECT_EQ(ReadFileBytes(name), WithLineEnd("; written by hand\n"
                                               "[Global]\n"
                                               "SkinDir = skin\n"
                                               "\n"
                                               "[map-view]\n"
                                               "scale=64\n"
                                               "; the centre follows\n"
                                               "center-x=10\n"
                                               "grid=0\n"
                                               "liner=0\n"
                                               "\n"
                                               "; about the next one\n"
                                               "[unrelated]\n"
                                               "Foo=Bar\n"
                                               "\n"
                                               "[autopilot-weights]\n"
                                               "tpk=400\n"
                                               "monster=60\n",
                                               lineEnd));
    EXPECT_EQ(file.ReadFloat("map-view", "scale", 0), 64);
}

// Gives the two cases the readable names LF and CRLF instead of index numbers.
INSTANTIATE_TEST_SUITE_P(LineEnds, SettingsFileLineEnds, testing::Values("\n", "\r\n"),
                         [](const auto& lineEnd) { return lineEnd.param == "\n" ? "LF" : "CRLF"; });

// Without a file, Save creates one that uses '\n'. An unterminated last line is ended before
// anything is appended, the first line end in the file decides the end used for new lines, and an
// old value is replaced whole, including a "; note" after it or an empty value.
TEST(SettingsFile, WritesOnUnterminatedAndMixedFiles) {
    TempDir dir;
    const struct {
        const char* before;
        const char* section;
        const char* after;
    } cases[] = {
        {"", "s", "[s]\nk=v\n"},
        {"[s]\r\nx=1", "s", "[s]\r\nx=1\r\nk=v\r\n"},
        {"[s]\nx=1\r\n[t]\r\n", "s", "[s]\nx=1\r\nk=v\n[t]\r\n"}, // the first line end wins
        {"[t]\r\nx=1", "s", "[t]\r\nx=1\r\n\r\n[s]\r\nk=v\r\n"},
        {"[t]\n\n", "s", "[t]\n\n[s]\nk=v\n"},
        {"[s]\nk=old ; note\n", "s", "[s]\nk=v\n"},
        {"[s]\nk=\n", "s", "[s]\nk=v\n"},
    };
    for (const auto& c : cases) {
        const auto name = dir / "s.ini";
        if (*c.before != '\0') {
            WriteFileBytes(name, c.before);
        } else {
            std::filesystem::remove(name);
        }
        IniFile file(name);
        file.WriteString(c.section, "k", "v");
        file.Save();
        EXPECT_EQ(ReadFileBytes(name), c.after) << c.before;
    }
}

// A value holding a line break keeps only the text before the break, so "[injected]" never turns
// into a section. Sections created in one file are separated by a blank line.
TEST(SettingsFile, CutsValuesAtALineBreak) {
    TempDir dir;
    const auto name = dir / "s.ini";
    IniFile file(name);
    file.WriteString("interface", "lastmap", "/maps/a.qmap");
    file.WriteString("map-view", "grid", "1\n[injected]\nx=1");
    file.Save();
    EXPECT_EQ(ReadFileBytes(name), "[interface]\nlastmap=/maps/a.qmap\n\n[map-view]\ngrid=1\n");
}

// A file name written into the settings must open the same file when read back: any length and
// any bytes are kept, and what a line cannot hold is known before it is written.
TEST(SettingsFile, GivesBackEveryValueItKeeps) {
    TempDir dir;
    // These values cover a long path, non-ASCII bytes, the characters the file syntax uses, and
    // the empty string. Each must pass KeepsValue and read back byte for byte.
    const std::vector<std::string> kept = {
        "/" + std::string(3000, 'd') + "/map.qmap",
        "/maps/\xCA\xE0\xF0\xF2\xE0 \xEA\xE0\xF0\xF2\xFB.qmap", // Windows-1251 bytes
        "a=b ; [c] #\"'",
        "",
    };
    {
        IniFile file(dir / "s.ini");
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_TRUE(IniFile::KeepsValue(kept[i])) << kept[i];
            file.WriteString("recent-maps", "map" + std::to_string(i), kept[i]);
        }
        file.Save();
    }
    // A fresh IniFile reads back what the first one saved, so the values travel through the file
    // and not through memory.
    const IniFile back(dir / "s.ini");
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(back.ReadString("recent-maps", "map" + std::to_string(i), "none"), kept[i]);
    }
    // Leading or trailing whitespace would be trimmed on reading and a line break cut on writing,
    // so KeepsValue turns these down before anything is written.
    for (const char* lost :
         {" /lead.qmap", "/trail.qmap ", "/tab.qmap\t", "/two\nlines", "/cr\r"}) {
        EXPECT_FALSE(IniFile::KeepsValue(lost)) << lost;
    }
}

// Save writes through the link into its target, which stays a link, and leaves exactly one file in
// the target's folder. The target's CRLF ends and its unterminated last line are carried on.
TEST(SettingsFile, SavesThroughALinkAndLeavesNoOtherFile) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteFileBytes(dir / "real" / "orvelle.ini", "; mine\r\n[mine]\r\nmine=keep-me");
    std::filesystem::create_symlink("real/orvelle.ini", dir / "orvelle.ini");
    IniFile file(dir / "orvelle.ini");
    file.WriteInteger("autopilot-weights", "tpk", 1);
    file.Save();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "orvelle.ini"));
    EXPECT_EQ(ReadFileBytes(dir / "real" / "orvelle.ini"),
              "; mine\r\n[mine]\r\nmine=keep-me\r\n\r\n[autopilot-weights]\r\ntpk=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"),
                            std::filesystem::directory_iterator()),
              1);
}

// Each path exists but is not a readable regular file. Opening it sets LoadError to a message
// naming the path and the reason, reads give the defaults, and Save throws instead of replacing
// it.
TEST(SettingsFile, WhatCannotBeReadGivesTheDefaultsAMessageAndIsNotReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.ini");
    std::filesystem::create_symlink("folder.ini", dir / "to-folder.ini");
    ASSERT_EQ(mkfifo((dir / "pipe.ini").c_str(), 0644), 0);
    WriteFileBytes(dir / "huge.ini", "");
    // 1 << 40 bytes is one tebibyte, far past the size limit the loader checks.
    std::filesystem::resize_file(dir / "huge.ini", std::uintmax_t{1} << 40); // sparse: no disk
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"folder.ini", "Is a directory"},
        {"to-folder.ini", "Is a directory"},
        {"pipe.ini", "Not a regular file"}, // opening it must not wait for a writer
        {"huge.ini", "Larger than any settings file needs to be"},
    };
    for (const auto& c : cases) {
        const auto name = dir / c.name;
        IniFile file(name);
        EXPECT_EQ(file.LoadError(), "Cannot read the settings file \"" + name.string() + "\". " +
                                        c.reason + ". The default settings are used.");
        EXPECT_EQ(file.ReadInteger("autopilot-weights", "tpk", 400), 400);
        file.WriteInteger("autopilot-weights", "tpk", 1);
        try {
            file.Save();
            ADD_FAILURE() << c.name << " was replaced";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + name.string());
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "to-folder.ini"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.ini"));
    // A file that does not exist is not an error, so LoadError stays empty.
    EXPECT_EQ(IniFile(dir / "none.ini").LoadError(), "");
}

// The save cannot succeed when a parent in the path is a plain file or when the file is read-only
// (mode 0444). In both cases it throws a message that names the path, and the read-only file keeps
// its old bytes.
TEST(SettingsFile, AFailedSaveNamesTheFileAndLeavesItAsItWas) {
    TempDir dir;
    WriteFileBytes(dir / "plain", "not a directory");
    WriteFileBytes(dir / "locked.ini", "[mine]\nmine=keep-me\n");
    chmod((dir / "locked.ini").c_str(), 0444);
    for (const auto& name : {dir / "plain" / "orvelle.ini", dir / "locked.ini"}) {
        IniFile file(name);
        file.WriteInteger("autopilot-weights", "tpk", 1);
        try {
            file.Save();
            ADD_FAILURE() << "the save did not fail";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + name.string());
        }
    }
    EXPECT_EQ(ReadFileBytes(dir / "locked.ini"), "[mine]\nmine=keep-me\n");
}

// Section and key names are read without case, so "TPK=0x10" sets clanTeleport to 16 and "kupol"
// sets dome. "sixty" fails to parse and keeps its default, and a missing file gives
// AutopilotWeights{} as a whole. Writing the defaults produces a lower-case section with ten keys
// in a fixed order.
TEST(AutopilotWeightsSettings, ReadsWithFallbacksAndWritesInOrder) {
    TempDir dir;
    const auto name = dir / "orvelle.ini";
    WriteFileBytes(name, "[Autopilot-Weights]\nTPK=0x10\nsand=sixty\nkupol=-3\n");
    AutopilotWeights expected;
    expected.clanTeleport = 16;
    expected.dome = -3;
    EXPECT_EQ(ReadAutopilotWeights(IniFile(name)), expected);
    EXPECT_EQ(ReadAutopilotWeights(IniFile(dir / "none.ini")), AutopilotWeights{});

    const auto fresh = dir / "fresh.ini";
    IniFile out(fresh);
    WriteAutopilotWeights(out, AutopilotWeights{});
    out.Save();
    EXPECT_EQ(ReadFileBytes(fresh), "[autopilot-weights]\nradiation=4\nkupol=20\nhighway=50\n"
                                    "path=120\nnoroad=180\nground=20\ngrass=40\nsand=60\n"
                                    "tpk=400\nmonster=60\n");
}
