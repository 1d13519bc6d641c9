/*
 * Checks that a Skin reads its colours, sizes and skin directory from an IniFile, falls back to
 * defaults for missing or unparsable values, and writes them back in a fixed section and key order
 * through SaveSettings followed by IniFile::Save. It also checks that SkinTextures, built from a
 * Skin inside a DrawingSurface's Draw callback where a GL context is current, loads each image
 * file of the skin directory into its slot. Slots without a file stay 0. The textures and font
 * display lists are deleted when SkinTextures is destroyed, and Problems() collects one message
 * per left-out image, or a single message when the directory has no images at all.
 */
#include "display/Skin.h"

#include "display/GLTestSupport.h"
#include "display/GLUtils.h"
#include "display/SkinTextures.h"
#include "support/TestSupport.h"

#include <GL/gl.h>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace orvelle;

namespace {

// The "[section]" and "key=value" lines of a settings file in order, blank lines dropped.
std::vector<std::string> SettingLines(const std::filesystem::path& file) {
    // getline splits only on '\n', so a file saved with CRLF endings leaves a '\r' on each line;
    // it is stripped so that both endings compare equal against the expected lines.
    std::istringstream in(test::ReadFileBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A 4 x 4 solid grey image whose format Qt picks from the file extension; a failed save is a fatal
// assertion, which returns only from this helper.
void WriteImage(const std::filesystem::path& file) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

} // namespace

TEST(SkinSettings, DefaultsWithoutAFileAndWritesThemBackInOrder) {
    test::TempDir dir;
    const auto ini = dir / "orvelle.ini";
    // No file exists at this path yet, so every value below is the built-in default.
    Skin skin{IniFile(ini)};
    EXPECT_EQ(skin.groundColors[1], Color::FromBytes(86, 97, 24, 255));
    // Colours are written as #AARRGGBB: "#4F00CCFF" gives alpha 0x4F = 79, red 0, green 0xCC = 204
    // and blue 0xFF = 255.
    EXPECT_EQ(skin.domeColor, Color::FromBytes(0, 204, 255, 79));
    // Road slot 0 has no key in the written file (only highway and path do), so it stays fully
    // transparent.
    EXPECT_EQ(skin.roadColors[0], (Color{0, 0, 0, 0}));
    EXPECT_EQ(skin.clearColor, (Color{0, 0, 0, 0}));
    EXPECT_EQ(skin.skinDir, "skin");
    EXPECT_FLOAT_EQ(skin.locationSize, 32);
    EXPECT_FLOAT_EQ(skin.selectionLineWidth, 2);
    EXPECT_FLOAT_EQ(skin.gridLineWidth, 1);
    EXPECT_FLOAT_EQ(skin.exportLineWidth, 2);
    EXPECT_FALSE(std::filesystem::exists(ini)); // reading creates nothing

    // A fresh IniFile on the same missing path, so the saved file holds exactly what SaveSettings
    // puts in it.
    IniFile settings(ini);
    skin.SaveSettings(settings);
    settings.Save();
    const std::vector<std::string> expected = {
        "[global]",
        "skindir=skin",
        "[ground-colors]",
        "grass=#FF566118",
        "loam=#FFA89780",
        "sand=#FFD4A456",
        "water=#FF2D5CAC",
        "snow=#FFF3F5F6",
        "stone=#FF464150",
        "lava=#FFFF0000",
        "unknown=#FF000000",
        "notexists=#FF000000",
        "[road-colors]",
        "highway=#FF1F1405",
        "path=#FF5D481D",
        "[other-colors]",
        "dome=#4F00CCFF",
        "monster=#80FF0000",
        "radiation=#32FFCC00",
        "locked=#80000000",
        "protected=#3200FF00",
        "selected-path=#FF00FF00",
        "export=#FF0000FF",
        "[interface-colors]",
        "grid=#80C8C8C8",
        "liner=#FFFFFFFF",
        "selection=#FFFF0000",
        "[interface]",
        "selection-line-width=2",
        "grid-line-width=1",
        "export-line-width=2",
        "location-size=32",
    };
    // The whole list is compared, so both the order of sections and the order of keys within them
    // are part of what is checked.
    EXPECT_EQ(SettingLines(ini), expected);
}

TEST(SkinSettings, HonoursHandEditsAndKeepsThePortalColourUnwritten) {
    test::TempDir dir;
    const auto ini = dir / "orvelle.ini";
    // CRLF endings, sections in a different order from the saved one, and a minimap-portal key
    // that is read but not among the keys SaveSettings writes.
    test::WriteFileBytes(ini, "[other-colors]\r\nminimap-portal=#80123456\r\ndome=#123\r\n"
                              "[ground-colors]\r\ngrass=#FFZZ6118\r\n"
                              "[interface]\r\nlocation-size=64\r\ngrid-line-width=1,5\r\n"
                              "[global]\r\nskindir=other skin\r\n");
    Skin skin{IniFile(ini)};
    // "#80123456" gives alpha 0x80 and red, green, blue 0x12, 0x34, 0x56.
    EXPECT_EQ(skin.minimapPortalColor, Color::FromBytes(0x12, 0x34, 0x56, 0x80));
    EXPECT_EQ(skin.domeColor, Color::FromBytes(0, 204, 255, 79)); // wrong length: default
    // Only the "ZZ" pair fails to parse and becomes 0; the other channels of the same value are
    // still read, so the colour is parsed channel by channel.
    EXPECT_EQ(skin.groundColors[1], Color::FromBytes(0, 97, 24, 255));
    EXPECT_FLOAT_EQ(skin.locationSize, 64);
    EXPECT_FLOAT_EQ(skin.gridLineWidth, 1); // a comma does not parse
    EXPECT_EQ(skin.skinDir, "other skin");

    // Changed in memory only: the count below shows that the file's original minimap-portal line
    // survives the save unchanged.
    skin.minimapPortalColor = Color::FromBytes(1, 2, 3);
    IniFile settings(ini);
    skin.SaveSettings(settings);
    settings.Save();
    const std::vector<std::string> lines = SettingLines(ini);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "minimap-portal=#80123456"), 1);
    // The default dome colour is written back in place of the unparsable "#123".
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "dome=#4F00CCFF"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "location-size=64"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "skindir=other skin"), 1);
}

TEST(SkinTextures, LoadsEachFileIntoItsSlotLeavesMissingOnesAtZeroAndDeletesThem) {
    test::TempDir dir;
    const auto skinDir = dir / "skin";
    std::filesystem::create_directory(skinDir);
    for (const char* name :
         {"a.jpg", "b_portal.png", "b_ruins.png", "tropa.jpg", "sign3.png", "unique-sign.png"}) {
        WriteImage(skinDir / name);
    }
    // The skin directory is given as an absolute path, so the loader does not depend on the
    // working directory.
    test::WriteFileBytes(dir / "orvelle.ini", "[global]\nskindir=" + skinDir.string() + "\n");
    Skin skin{IniFile(dir / "orvelle.ini")};
    test::DrawingSurface surface(8, 8);
    // Texture creation and the glIs* checks need a current GL context, which exists only inside
    // Draw.
    surface.Draw([&] {
        GLuint portal = 0;
        GLuint fontLists = 0;
        {
            const SkinTextures textures(skin);
            // Only a.jpg is a ground image here, and it fills ground slot 1.
            for (int ground = 0; ground < 9; ++ground) {
                EXPECT_EQ(textures.Ground(static_cast<uint8_t>(ground)) != 0, ground == 1)
                    << "ground " << ground;
            }
            // An index far past the slots gives 0 rather than a texture.
            EXPECT_EQ(textures.Ground(200), 0u);
            for (int kind = -2; kind <= 5; ++kind) {
                // b_portal.png fills kind 5 and b_ruins.png kind -2; the neighbouring kinds have
                // no file.
                EXPECT_EQ(textures.Building(kind) != 0, kind == 5 || kind == -2) << "kind " << kind;
            }
            EXPECT_EQ(textures.Building(6), 0u);
            EXPECT_EQ(textures.Building(-3), 0u);
            // tropa.jpg fills road slot 1.
            EXPECT_NE(textures.Road(1), 0u);
            EXPECT_EQ(textures.Road(2), 0u);
            // sign3.png fills sign slot 3 only.
            for (int sign = 0; sign < 9; ++sign) {
                EXPECT_EQ(textures.Sign(static_cast<uint8_t>(sign)) != 0, sign == 3)
                    << "sign " << sign;
            }
            // No tpk-sign.png was written, so the clan teleport sign stays 0.
            EXPECT_EQ(textures.ClanTeleportSign(), 0u);
            EXPECT_NE(textures.UniqueSign(), 0u);
            EXPECT_EQ(textures.Font().texture, 0u); // no font.png: still 256 lists
            EXPECT_NE(textures.Font().listBase, 0u);
            EXPECT_FLOAT_EQ(textures.Font().glyphWidth, 8);
            EXPECT_FLOAT_EQ(textures.Font().glyphHeight, 16);
            // Missing files are no problem: a skin may leave images out.
            EXPECT_EQ(textures.Problems(), "");
            // Names are kept so they can be checked after their owner is gone.
            portal = textures.Building(5);
            fontLists = textures.Font().listBase;
            EXPECT_EQ(glIsTexture(portal), GL_TRUE);
        }
        // The textures' one owner deletes them with itself.
        EXPECT_EQ(glIsTexture(portal), GL_FALSE);
        EXPECT_EQ(glIsList(fontLists), GL_FALSE);
    });
}

TEST(SkinTextures, LeavesOutOversizedAndBrokenImagesNamingEachFile) {
    test::TempDir dir;
    const auto skinDir = dir / "skin";
    std::filesystem::create_directory(skinDir);
    WriteImage(skinDir / "a.jpg");
    // 5600 x 5600 one-bit pixels: a few kilobytes of file, gigabytes decoded and mipmapped.
    QImage huge(5600, 5600, QImage::Format_Mono);
    huge.fill(0);
    ASSERT_TRUE(huge.save(QString::fromStdString((skinDir / "b_portal.png").string())));
    ASSERT_LT(std::filesystem::file_size(skinDir / "b_portal.png"), 100'000u);
    // Text bytes under a .png name, so decoding fails.
    test::WriteFileBytes(skinDir / "font.png", "not an image");
    test::WriteFileBytes(dir / "orvelle.ini", "[global]\nskindir=" + skinDir.string() + "\n");
    const Skin skin{IniFile(dir / "orvelle.ini")};
    test::DrawingSurface surface(8, 8);
    std::string problems;
    surface.Draw([&] {
        const SkinTextures textures(skin);
        EXPECT_NE(textures.Ground(1), 0u);
        EXPECT_EQ(textures.Building(5), 0u);
        EXPECT_EQ(textures.Font().texture, 0u);
        EXPECT_NE(textures.Font().listBase, 0u);
        // Copied out so the messages can be checked after the surface is done.
        problems = textures.Problems();
    });
    // One line per file; the reason an image cannot be read is the toolkit's.
    const std::string oversized = "The skin image " + (skinDir / "b_portal.png").string() +
                                  " is 5600 x 5600 pixels, more than the 2048 x 2048 a skin "
                                  "image may have; it is left out\n";
    const std::string unreadable =
        "The skin image " + (skinDir / "font.png").string() + " cannot be read (";
    // The reason between the parentheses comes from Qt, so only the text around it is fixed; the
    // oversized portal's line comes before the font's.
    EXPECT_TRUE(problems.starts_with(oversized + unreadable)) << problems;
    EXPECT_TRUE(problems.ends_with("); it is left out")) << problems;
    // Two messages joined by one newline, with none after the last.
    EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;
}

TEST(SkinTextures, ASkinWithoutAnyImageIsToldInOneMessageNamingItsDirectory) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "empty");
    // A directory that does not exist and one that is empty give the same message.
    for (const auto& skinDir : {dir / "missing", dir / "empty"}) {
        test::WriteFileBytes(dir / "orvelle.ini", "[global]\nskindir=" + skinDir.string() + "\n");
        const Skin skin{IniFile(dir / "orvelle.ini")};
        EXPECT_EQ(skin.MissingImagesMessage(), "No skin images found in " + skinDir.string());
        test::DrawingSurface surface(8, 8);
        std::string problems;
        surface.Draw([&] { problems = SkinTextures(skin).Problems(); });
        // With no images at all, Problems() holds this one sentence instead of a line per file.
        EXPECT_EQ(problems, skin.MissingImagesMessage() + "; the map is drawn without textures");
    }
}
