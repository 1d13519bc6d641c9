#include "display/Skin.h"

#include "display/GLTestSupport.h"
#include "support/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace orvelle;

namespace {

// The "[section]" and "key=value" lines of a settings file in order, blank lines dropped.
std::vector<std::string> SettingLines(const std::filesystem::path& file) {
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

void WriteImage(const std::filesystem::path& file) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

} // namespace

TEST(SkinSettings, DefaultsWithoutAFileAndWritesThemBackInOrder) {
    test::TempDir dir;
    const auto ini = dir / "orvelle.ini";
    Skin skin{IniFile(ini)};
    EXPECT_EQ(skin.groundColors[1], Color::FromBytes(86, 97, 24, 255));
    EXPECT_EQ(skin.domeColor, Color::FromBytes(0, 204, 255, 79));
    EXPECT_EQ(skin.roadColors[0], (Color{0, 0, 0, 0}));
    EXPECT_EQ(skin.clearColor, (Color{0, 0, 0, 0}));
    EXPECT_EQ(skin.skinDir, "skin");
    EXPECT_FLOAT_EQ(skin.locationSize, 32);
    EXPECT_FLOAT_EQ(skin.selectionLineWidth, 2);
    EXPECT_FLOAT_EQ(skin.gridLineWidth, 1);
    EXPECT_FLOAT_EQ(skin.exportLineWidth, 2);
    EXPECT_FALSE(std::filesystem::exists(ini)); // reading creates nothing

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
    EXPECT_EQ(SettingLines(ini), expected);
}

TEST(SkinSettings, HonoursHandEditsAndKeepsThePortalColourUnwritten) {
    test::TempDir dir;
    const auto ini = dir / "orvelle.ini";
    test::WriteFileBytes(ini, "[other-colors]\r\nminimap-portal=#80123456\r\ndome=#123\r\n"
                              "[ground-colors]\r\ngrass=#FFZZ6118\r\n"
                              "[interface]\r\nlocation-size=64\r\ngrid-line-width=1,5\r\n"
                              "[global]\r\nskindir=other skin\r\n");
    Skin skin{IniFile(ini)};
    EXPECT_EQ(skin.minimapPortalColor, Color::FromBytes(0x12, 0x34, 0x56, 0x80));
    EXPECT_EQ(skin.domeColor, Color::FromBytes(0, 204, 255, 79)); // wrong length: default
    EXPECT_EQ(skin.groundColors[1], Color::FromBytes(0, 97, 24, 255));
    EXPECT_FLOAT_EQ(skin.locationSize, 64);
    EXPECT_FLOAT_EQ(skin.gridLineWidth, 1); // a comma does not parse
    EXPECT_EQ(skin.skinDir, "other skin");

    skin.minimapPortalColor = MakeColor(1, 2, 3);
    IniFile settings(ini);
    skin.SaveSettings(settings);
    settings.Save();
    const std::vector<std::string> lines = SettingLines(ini);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "minimap-portal=#80123456"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "dome=#4F00CCFF"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "location-size=64"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "skindir=other skin"), 1);
}

TEST(SkinTextures, LoadsEachFileIntoItsSlotAndLeavesMissingOnesAtZero) {
    test::TempDir dir;
    const auto skinDir = dir / "skin";
    std::filesystem::create_directory(skinDir);
    for (const char* name :
         {"a.jpg", "b_portal.png", "b_ruins.png", "tropa.jpg", "sign3.png", "unique-sign.png"}) {
        WriteImage(skinDir / name);
    }
    test::WriteFileBytes(dir / "orvelle.ini", "[global]\nskindir=" + skinDir.string() + "\n");
    Skin skin{IniFile(dir / "orvelle.ini")};
    test::DrawingSurface surface(8, 8);
    surface.Draw([&] {
        skin.LoadTextures();
        skin.LoadFont();
    });
    for (int ground = 0; ground < 9; ++ground) {
        EXPECT_EQ(skin.groundTextures[ground] != 0, ground == 1) << "ground " << ground;
    }
    for (int kind = -2; kind <= 5; ++kind) {
        EXPECT_EQ(skin.BuildingTexture(kind) != 0, kind == 5 || kind == -2) << "kind " << kind;
    }
    EXPECT_EQ(skin.BuildingTexture(6), 0u);
    EXPECT_EQ(skin.roadTextures[1] != 0, true);
    EXPECT_EQ(skin.roadTextures[2], 0u);
    for (int sign = 0; sign < 9; ++sign) {
        EXPECT_EQ(skin.signTextures[sign] != 0, sign == 3) << "sign " << sign;
    }
    EXPECT_EQ(skin.tpkSignTexture, 0u);
    EXPECT_NE(skin.uniqueSignTexture, 0u);
    EXPECT_EQ(skin.font.texture, 0u); // no font.png: still 256 lists
    EXPECT_NE(skin.font.listBase, 0u);
    EXPECT_FLOAT_EQ(skin.font.glyphWidth, 8);
    EXPECT_FLOAT_EQ(skin.font.glyphHeight, 16);
}
