/*
 * Tests RecentMaps, a list of map paths kept newest first with at most eight entries. Paths are
 * made absolute and normalized, names of one file on disk count as one entry, and text the
 * settings file could not give back unchanged is refused. It also checks which entries exist,
 * DropMissing, and the round trip through an IniFile section written by WriteRecentMaps and read
 * by ReadRecentMaps, including hand-edited files with gaps and repeats.
 */
#include "core/settings/RecentMaps.h"

#include "core/settings/IniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvelle;
using orvelle::test::ReadFileBytes;
using orvelle::test::TempDir;
using orvelle::test::WriteFileBytes;

namespace {

using Paths = std::vector<std::filesystem::path>;

} // namespace

TEST(RecentMaps, KeepsTheNewestEightOnceEachNewestFirst) {
    TempDir dir;
    RecentMaps maps;
    for (char name = 'a'; name <= 'j'; ++name) {
        // Each of the ten new paths, a to j, is accepted, so Add returns true.
        EXPECT_TRUE(maps.Add(dir / (std::string(1, name) + ".qmap")));
    }
    // Only the eight newest remain, j first; a and b have dropped off.
    EXPECT_EQ(maps.Paths(),
              (Paths{dir / "j.qmap", dir / "i.qmap", dir / "h.qmap", dir / "g.qmap", dir / "f.qmap",
                     dir / "e.qmap", dir / "d.qmap", dir / "c.qmap"}));
    // The same path in other spellings moves the entry to the front.
    maps.Add(dir.Path() / "x" / ".." / "." / "e.qmap");
    maps.Add(dir / "c.qmap");
    EXPECT_EQ(maps.Paths(),
              (Paths{dir / "c.qmap", dir / "e.qmap", dir / "j.qmap", dir / "i.qmap", dir / "h.qmap",
                     dir / "g.qmap", dir / "f.qmap", dir / "d.qmap"}));
    EXPECT_TRUE(maps.Remove(dir / "j.qmap"));
    // Removing a path that is no longer listed returns false.
    EXPECT_FALSE(maps.Remove(dir / "j.qmap"));
    EXPECT_EQ(maps.Paths().size(), 7u);

    RecentMaps relative;
    relative.Add("maps/../near.qmap");
    // A relative path is anchored at the current directory, and its ".." is removed.
    EXPECT_EQ(relative.Paths(), Paths{std::filesystem::current_path() / "near.qmap"});

    // What the settings file would not give back as it is stays out.
    for (const char* refused : {"", "two\nlines.qmap", "/maps/blank.qmap ", "/maps/tab.qmap\t"}) {
        EXPECT_FALSE(relative.Add(refused)) << refused;
    }
    EXPECT_EQ(relative.Paths().size(), 1u);
    EXPECT_TRUE(relative.Add("/" + std::string(3000, 'm'))) << "any length is kept";
}

TEST(RecentMaps, NamesOfOneFileOnDiskAreOneEntry) {
    TempDir dir;
    WriteFileBytes(dir / "real.qmap", "map");
    std::filesystem::create_symlink("real.qmap", dir / "link.qmap");
    std::filesystem::create_hard_link(dir / "real.qmap", dir / "hard.qmap");
    std::filesystem::create_symlink("gone.qmap", dir / "dangling.qmap");
    RecentMaps maps;
    maps.Add(dir / "real.qmap");
    // link.qmap resolves to the same file as real.qmap, so it replaces that entry and keeps the
    // newer spelling.
    maps.Add(dir / "link.qmap");
    EXPECT_EQ(maps.Paths(), Paths{dir / "link.qmap"}) << "the name last chosen is kept";
    // A hard link is the same file too, so it also replaces the entry.
    maps.Add(dir / "hard.qmap");
    EXPECT_EQ(maps.Paths(), Paths{dir / "hard.qmap"});
    // Names of no file are told apart by their text alone.
    maps.Add(dir / "dangling.qmap");
    maps.Add(dir / "gone.qmap");
    EXPECT_EQ(maps.Paths(), (Paths{dir / "gone.qmap", dir / "dangling.qmap", dir / "hard.qmap"}));
    // Removing by real.qmap removes hard.qmap, which names the same file; the two names of no file
    // stay.
    EXPECT_TRUE(maps.Remove(dir / "real.qmap"));
    EXPECT_EQ(maps.Paths(), (Paths{dir / "gone.qmap", dir / "dangling.qmap"}));
}

TEST(RecentMaps, TellsWhichFilesExistAndDropsTheMissing) {
    TempDir dir;
    WriteFileBytes(dir / "here.qmap", "map");
    std::filesystem::create_directory(dir / "folder.qmap");
    std::filesystem::create_symlink("here.qmap", dir / "link.qmap");
    std::filesystem::create_symlink("gone.qmap", dir / "dangling.qmap");
    RecentMaps maps;
    for (const char* name :
         {"gone.qmap", "here.qmap", "folder.qmap", "dangling.qmap", "never.qmap"}) {
        maps.Add(dir / name);
    }
    maps.Add(dir / "link.qmap"); // replaces here.qmap
    // After the link replaced here.qmap, the order is link, never, dangling, folder, gone. Only
    // the link reaches an existing file: a directory, a dangling link and missing names all count
    // as missing.
    const std::vector<bool> expected = {true, false, false, false, false};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(maps.Exists(i), expected[i]) << maps.Paths()[i];
    }
    // An index past the end gives false.
    EXPECT_FALSE(maps.Exists(expected.size()));
    // The four entries reported missing are removed and counted.
    EXPECT_EQ(maps.DropMissing(), 4u);
    EXPECT_EQ(maps.Paths(), Paths{dir / "link.qmap"});
}

TEST(RecentMaps, RoundTripsThroughTheSettingsFile) {
    TempDir dir;
    RecentMaps maps;
    maps.Add(dir / "\xF1\xF2\xE0\xF0\xE0\xFF.qmap"); // a name in Windows-1251 bytes
    maps.Add(dir / "старая карта.qmap");
    maps.Add(dir / "new; =map.qmap");
    {
        IniFile file(dir / "orvelle.ini");
        file.WriteString("interface", "lastmap", (dir / "new; =map.qmap").string());
        WriteRecentMaps(file, maps);
        file.Save();
    }
    const std::string text = ReadFileBytes(dir / "orvelle.ini");
    // Entries are written as map1, map2 and so on, newest first. Values keep ';', '=' and
    // non-ASCII bytes as they are, and the slot after the last entry is written empty.
    EXPECT_NE(text.find("\n[recent-maps]\nmap1=" + (dir / "new; =map.qmap").string() +
                        "\nmap2=" + (dir / "старая карта.qmap").string() +
                        "\nmap3=" + (dir / "\xF1\xF2\xE0\xF0\xE0\xFF.qmap").string() + "\nmap4=\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(ReadRecentMaps(IniFile(dir / "orvelle.ini")), maps);

    // A shorter list leaves no older entry behind.
    maps.Remove(dir / "старая карта.qmap");
    {
        IniFile file(dir / "orvelle.ini");
        WriteRecentMaps(file, maps);
        file.Save();
    }
    EXPECT_EQ(ReadRecentMaps(IniFile(dir / "orvelle.ini")), maps);
}

TEST(RecentMaps, ReadsGapsAndRepeatsOfAHandEditedFile) {
    TempDir dir;
    const std::string a = (dir / "a.qmap").string();
    const std::string b = (dir / "b.qmap").string();
    // The section name differs in case, map1 is absent, map3 has spaces around '=', map4 repeats
    // a, and map5 is empty. Only a and b come back, once each in key order, and map9 adds no
    // entry.
    WriteFileBytes(dir / "orvelle.ini", "[Recent-Maps]\nmap2=" + a + "\nmap3 = " + b +
                                            "\nmap4=" + a + "\nmap5=\nmap9=" + b + "/../c.qmap\n");
    EXPECT_EQ(ReadRecentMaps(IniFile(dir / "orvelle.ini")).Paths(),
              (Paths{dir / "a.qmap", dir / "b.qmap"}));
    // A settings file that does not exist gives an empty list.
    EXPECT_TRUE(ReadRecentMaps(IniFile(dir / "none.ini")).Paths().empty());
}
