/*
 * Checks the [links] section. An empty or missing key keeps the LinkSettings default. Written
 * values are saved as photo= and makers= lines that read back equal.
 */
#include "core/settings/LinkSettings.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::test::ReadFileBytes;
using orvelle::test::TempDir;
using orvelle::test::WriteFileBytes;

TEST(LinkSettings, MissingOrEmptyKeysKeepTheDefaults) {
    TempDir dir;
    WriteFileBytes(dir / "o.ini", "[links]\nphoto=\n");
    const LinkSettings links = ReadLinkSettings(IniFile(dir / "o.ini"));
    // The empty photo= value counts as absent, so the whole struct equals the default.
    EXPECT_EQ(links, LinkSettings{});
    EXPECT_EQ(links.photoRoot, "https://photos.example.org/");
}

TEST(LinkSettings, WrittenAddressesReadBack) {
    TempDir dir;
    IniFile file(dir / "o.ini");
    const LinkSettings links{"http://127.0.0.1:8080/", "https://makers.example.net/about"};
    WriteLinkSettings(file, links);
    file.Save();
    EXPECT_EQ(ReadFileBytes(dir / "o.ini"),
              "[links]\nphoto=http://127.0.0.1:8080/\nmakers=https://makers.example.net/about\n");
    EXPECT_EQ(ReadLinkSettings(IniFile(dir / "o.ini")), links);
}
