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
    int ground;
    std::string_view key;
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
    settings_ = std::make_unique<IniFile>(settingsFileName);
    skinDir = settings_->ReadString(kGlobal, "skindir", "skin");
    for (const GroundKey& g : kGroundKeys) {
        groundColors[g.ground] = ReadColor(kGroundColors, g.key, g.Default);
    }
    roadColors[0] = Color{0, 0, 0, 0};
    roadColors[2] = ReadColor(kRoadColors, "highway", MakeColor(31, 20, 5));
    roadColors[1] = ReadColor(kRoadColors, "path", MakeColor(93, 72, 29));
    domeColor = ReadColor(kOtherColors, "dome", MakeColorA(79, 0, 204, 255));
    monsterColor = ReadColor(kOtherColors, "monster", MakeColorA(128, 255, 0, 0));
    radiationColor = ReadColor(kOtherColors, "radiation", MakeColorA(50, 255, 204, 0));
    lockedColor = ReadColor(kOtherColors, "locked", MakeColorA(128, 0, 0, 0));
    protectedColor = ReadColor(kOtherColors, "protected", MakeColorA(50, 0, 255, 0));
    selectedPathColor = ReadColor(kOtherColors, "selected-path", MakeColor(0, 255, 0));
    exportColor = ReadColor(kOtherColors, "export", MakeColor(0, 0, 255));
    minimapPortalColor = ReadColor(kOtherColors, "minimap-portal", MakeColor(0, 255, 0));
    gridColor = ReadColor(kInterfaceColors, "grid", MakeColorA(128, 200, 200, 200));
    linerColor = ReadColor(kInterfaceColors, "liner", MakeColor(255, 255, 255));
    selectionColor = ReadColor(kInterfaceColors, "selection", MakeColor(255, 0, 0));
    selectionLineWidth =
        static_cast<float>(settings_->ReadFloat(kInterface, "selection-line-width", 2));
    gridLineWidth = static_cast<float>(settings_->ReadFloat(kInterface, "grid-line-width", 1));
    exportLineWidth = static_cast<float>(settings_->ReadFloat(kInterface, "export-line-width", 2));
    clearColor = Color{0, 0, 0, 0};
    locationSize = static_cast<float>(settings_->ReadFloat(kInterface, "location-size", 32));
    settings_.reset();
}

void Skin::SaveSettings(const std::filesystem::path& settingsFileName) {
    settings_ = std::make_unique<IniFile>(settingsFileName);
    // Closed again whether or not every write succeeded.
    struct Closer {
        std::unique_ptr<IniFile>& file;
        ~Closer() { file.reset(); }
    } closer{settings_};

    settings_->WriteString(kGlobal, "skindir", skinDir);
    for (const GroundKey& g : kGroundKeys) {
        WriteColor(kGroundColors, g.key, groundColors[g.ground]);
    }
    WriteColor(kRoadColors, "highway", roadColors[2]);
    WriteColor(kRoadColors, "path", roadColors[1]);
    WriteColor(kOtherColors, "dome", domeColor);
    WriteColor(kOtherColors, "monster", monsterColor);
    WriteColor(kOtherColors, "radiation", radiationColor);
    WriteColor(kOtherColors, "locked", lockedColor);
    WriteColor(kOtherColors, "protected", protectedColor);
    WriteColor(kOtherColors, "selected-path", selectedPathColor);
    WriteColor(kOtherColors, "export", exportColor);
    WriteColor(kInterfaceColors, "grid", gridColor);
    WriteColor(kInterfaceColors, "liner", linerColor);
    WriteColor(kInterfaceColors, "selection", selectionColor);
    settings_->WriteFloat(kInterface, "selection-line-width", selectionLineWidth);
    settings_->WriteFloat(kInterface, "grid-line-width", gridLineWidth);
    settings_->WriteFloat(kInterface, "export-line-width", exportLineWidth);
    settings_->WriteFloat(kInterface, "location-size", locationSize);
}

Color Skin::ReadColor(std::string_view section, std::string_view key, const Color& defaultColor) {
    return settings_ ? settings_->ReadColor(section, key, defaultColor) : defaultColor;
}

void Skin::WriteColor(std::string_view section, std::string_view key, const Color& color) {
    if (settings_) {
        settings_->WriteColor(section, key, color);
    }
}

GLuint Skin::LoadSkinTexture(std::string_view fileName) const {
    return LoadTexture(std::filesystem::path(skinDir) / fileName);
}

void Skin::LoadTextures() {
    groundTextures[0] = LoadSkinTexture("e.jpg");
    groundTextures[1] = LoadSkinTexture("a.jpg");
    groundTextures[2] = LoadSkinTexture("b.jpg");
    groundTextures[5] = LoadSkinTexture("c.jpg");
    groundTextures[3] = LoadSkinTexture("h.jpg");
    groundTextures[4] = LoadSkinTexture("g.jpg");
    groundTextures[6] = LoadSkinTexture("f.jpg");
    groundTextures[7] = 0;
    groundTextures[8] = 0;

    buildingTextures[5 + 2] = LoadSkinTexture("b_portal.png");
    buildingTextures[4 + 2] = LoadSkinTexture("b_factory.png");
    buildingTextures[3 + 2] = LoadSkinTexture("b_laboratory.png");
    buildingTextures[2 + 2] = LoadSkinTexture("b_mine.png");
    buildingTextures[1 + 2] = LoadSkinTexture("b_tpk.png");
    buildingTextures[-1 + 2] = LoadSkinTexture("b_other.png");
    buildingTextures[0 + 2] = LoadSkinTexture("b_ranger.png");
    buildingTextures[-2 + 2] = LoadSkinTexture("b_ruins.png");

    roadTextures[0] = 0;
    roadTextures[2] = LoadSkinTexture("road.jpg");
    roadTextures[1] = LoadSkinTexture("tropa.jpg");

    signTextures[0] = 0;
    for (int sign = 1; sign <= 8; ++sign) {
        signTextures[sign] = LoadSkinTexture("sign" + std::to_string(sign) + ".png");
    }
    tpkSignTexture = LoadSkinTexture("tpk-sign.png");
    uniqueSignTexture = LoadSkinTexture("unique-sign.png");
}

void Skin::LoadFont() {
    font = BuildFont(std::filesystem::path(skinDir) / "font.png", 8, 16);
}

GLuint Skin::BuildingTexture(int kind) const {
    return kind >= -2 && kind <= 5 ? buildingTextures[static_cast<size_t>(kind + 2)] : 0;
}

} // namespace orvelle
