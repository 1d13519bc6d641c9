#include "Skin.h"

namespace orvelle {

namespace {

constexpr std::string_view kGlobal = "global";
constexpr std::string_view kGroundColors = "ground-colors";
constexpr std::string_view kRoadColors = "road-colors";
constexpr std::string_view kOtherColors = "other-colors";
constexpr std::string_view kInterfaceColors = "interface-colors";
constexpr std::string_view kInterface = "interface";

struct GroundKey {
    int Ground;
    std::string_view Key;
    Color Default;
};

// In the order the file is read and written.
const GroundKey kGroundKeys[] = {
    {1, "grass", MakeColor(86, 97, 24)},   {2, "loam", MakeColor(168, 151, 128)},
    {5, "sand", MakeColor(212, 164, 86)},  {0, "water", MakeColor(45, 92, 172)},
    {3, "snow", MakeColor(243, 245, 246)}, {4, "stone", MakeColor(70, 65, 80)},
    {6, "lava", MakeColor(255, 0, 0)},     {7, "unknown", MakeColor(0, 0, 0)},
    {8, "notexists", MakeColor(0, 0, 0)},
};

} // namespace

Skin::Skin(const std::filesystem::path& settingsFileName) {
    Settings = std::make_unique<IniFile>(settingsFileName);
    SkinDir = Settings->ReadString(kGlobal, "skindir", "skin");
    for (const GroundKey& g : kGroundKeys) {
        GroundColors[g.Ground] = ReadColor(kGroundColors, g.Key, g.Default);
    }
    RoadColors[0] = Color{0, 0, 0, 0};
    RoadColors[2] = ReadColor(kRoadColors, "highway", MakeColor(31, 20, 5));
    RoadColors[1] = ReadColor(kRoadColors, "path", MakeColor(93, 72, 29));
    DomeColor = ReadColor(kOtherColors, "dome", MakeColorA(79, 0, 204, 255));
    MonsterColor = ReadColor(kOtherColors, "monster", MakeColorA(128, 255, 0, 0));
    RadiationColor = ReadColor(kOtherColors, "radiation", MakeColorA(50, 255, 204, 0));
    LockedColor = ReadColor(kOtherColors, "locked", MakeColorA(128, 0, 0, 0));
    ProtectedColor = ReadColor(kOtherColors, "protected", MakeColorA(50, 0, 255, 0));
    SelectedPathColor = ReadColor(kOtherColors, "selected-path", MakeColor(0, 255, 0));
    ExportColor = ReadColor(kOtherColors, "export", MakeColor(0, 0, 255));
    MinimapPortalColor = ReadColor(kOtherColors, "minimap-portal", MakeColor(0, 255, 0));
    GridColor = ReadColor(kInterfaceColors, "grid", MakeColorA(128, 200, 200, 200));
    LinerColor = ReadColor(kInterfaceColors, "liner", MakeColor(255, 255, 255));
    SelectionColor = ReadColor(kInterfaceColors, "selection", MakeColor(255, 0, 0));
    SelectionLineWidth =
        static_cast<float>(Settings->ReadFloat(kInterface, "selection-line-width", 2));
    GridLineWidth = static_cast<float>(Settings->ReadFloat(kInterface, "grid-line-width", 1));
    ExportLineWidth = static_cast<float>(Settings->ReadFloat(kInterface, "export-line-width", 2));
    ClearColor = Color{0, 0, 0, 0};
    LocationSize = static_cast<float>(Settings->ReadFloat(kInterface, "location-size", 32));
    Settings.reset();
}

void Skin::SaveSettings(const std::filesystem::path& settingsFileName) {
    Settings = std::make_unique<IniFile>(settingsFileName);
    // Closed again whether or not every write succeeded.
    struct Closer {
        std::unique_ptr<IniFile>& File;
        ~Closer() { File.reset(); }
    } closer{Settings};

    Settings->WriteString(kGlobal, "skindir", SkinDir);
    for (const GroundKey& g : kGroundKeys) {
        WriteColor(kGroundColors, g.Key, GroundColors[g.Ground]);
    }
    WriteColor(kRoadColors, "highway", RoadColors[2]);
    WriteColor(kRoadColors, "path", RoadColors[1]);
    WriteColor(kOtherColors, "dome", DomeColor);
    WriteColor(kOtherColors, "monster", MonsterColor);
    WriteColor(kOtherColors, "radiation", RadiationColor);
    WriteColor(kOtherColors, "locked", LockedColor);
    WriteColor(kOtherColors, "protected", ProtectedColor);
    WriteColor(kOtherColors, "selected-path", SelectedPathColor);
    WriteColor(kOtherColors, "export", ExportColor);
    WriteColor(kInterfaceColors, "grid", GridColor);
    WriteColor(kInterfaceColors, "liner", LinerColor);
    WriteColor(kInterfaceColors, "selection", SelectionColor);
    Settings->WriteFloat(kInterface, "selection-line-width", SelectionLineWidth);
    Settings->WriteFloat(kInterface, "grid-line-width", GridLineWidth);
    Settings->WriteFloat(kInterface, "export-line-width", ExportLineWidth);
    Settings->WriteFloat(kInterface, "location-size", LocationSize);
}

Color Skin::ReadColor(std::string_view section, std::string_view key, const Color& defaultColor) {
    return Settings ? Settings->ReadColor(section, key, defaultColor) : defaultColor;
}

void Skin::WriteColor(std::string_view section, std::string_view key, const Color& color) {
    if (Settings) {
        Settings->WriteColor(section, key, color);
    }
}

GLuint Skin::LoadSkinTexture(std::string_view fileName) const {
    return LoadTexture(std::filesystem::path(SkinDir) / fileName);
}

void Skin::LoadTextures() {
    GroundTextures[0] = LoadSkinTexture("e.jpg");
    GroundTextures[1] = LoadSkinTexture("a.jpg");
    GroundTextures[2] = LoadSkinTexture("b.jpg");
    GroundTextures[5] = LoadSkinTexture("c.jpg");
    GroundTextures[3] = LoadSkinTexture("h.jpg");
    GroundTextures[4] = LoadSkinTexture("g.jpg");
    GroundTextures[6] = LoadSkinTexture("f.jpg");
    GroundTextures[7] = 0;
    GroundTextures[8] = 0;

    BuildingTextures[5 + 2] = LoadSkinTexture("b_portal.png");
    BuildingTextures[4 + 2] = LoadSkinTexture("b_factory.png");
    BuildingTextures[3 + 2] = LoadSkinTexture("b_laboratory.png");
    BuildingTextures[2 + 2] = LoadSkinTexture("b_mine.png");
    BuildingTextures[1 + 2] = LoadSkinTexture("b_tpk.png");
    BuildingTextures[-1 + 2] = LoadSkinTexture("b_other.png");
    BuildingTextures[0 + 2] = LoadSkinTexture("b_ranger.png");
    BuildingTextures[-2 + 2] = LoadSkinTexture("b_ruins.png");

    RoadTextures[0] = 0;
    RoadTextures[2] = LoadSkinTexture("road.jpg");
    RoadTextures[1] = LoadSkinTexture("tropa.jpg");

    SignTextures[0] = 0;
    for (int sign = 1; sign <= 8; ++sign) {
        SignTextures[sign] = LoadSkinTexture("sign" + std::to_string(sign) + ".png");
    }
    TpkSignTexture = LoadSkinTexture("tpk-sign.png");
    UniqueSignTexture = LoadSkinTexture("unique-sign.png");
}

void Skin::LoadFont() {
    Font = BuildFont(std::filesystem::path(SkinDir) / "font.png", 8, 16);
}

GLuint Skin::BuildingTexture(int kind) const {
    return kind >= -2 && kind <= 5 ? BuildingTextures[static_cast<size_t>(kind + 2)] : 0;
}

} // namespace orvelle
