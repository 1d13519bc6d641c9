#include "display/Skin.h"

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

Skin::Skin(const IniFile& settings) {
    skinDir = settings.ReadString(kGlobal, "skindir", "skin");
    for (const GroundKey& g : kGroundKeys) {
        groundColors[g.ground] = settings.ReadColor(kGroundColors, g.key, g.Default);
    }
    roadColors[0] = Color{0, 0, 0, 0};
    roadColors[2] = settings.ReadColor(kRoadColors, "highway", MakeColor(31, 20, 5));
    roadColors[1] = settings.ReadColor(kRoadColors, "path", MakeColor(93, 72, 29));
    domeColor = settings.ReadColor(kOtherColors, "dome", MakeColorA(79, 0, 204, 255));
    monsterColor = settings.ReadColor(kOtherColors, "monster", MakeColorA(128, 255, 0, 0));
    radiationColor = settings.ReadColor(kOtherColors, "radiation", MakeColorA(50, 255, 204, 0));
    lockedColor = settings.ReadColor(kOtherColors, "locked", MakeColorA(128, 0, 0, 0));
    protectedColor = settings.ReadColor(kOtherColors, "protected", MakeColorA(50, 0, 255, 0));
    selectedPathColor = settings.ReadColor(kOtherColors, "selected-path", MakeColor(0, 255, 0));
    exportColor = settings.ReadColor(kOtherColors, "export", MakeColor(0, 0, 255));
    minimapPortalColor = settings.ReadColor(kOtherColors, "minimap-portal", MakeColor(0, 255, 0));
    gridColor = settings.ReadColor(kInterfaceColors, "grid", MakeColorA(128, 200, 200, 200));
    linerColor = settings.ReadColor(kInterfaceColors, "liner", MakeColor(255, 255, 255));
    selectionColor = settings.ReadColor(kInterfaceColors, "selection", MakeColor(255, 0, 0));
    selectionLineWidth =
        static_cast<float>(settings.ReadFloat(kInterface, "selection-line-width", 2));
    gridLineWidth = static_cast<float>(settings.ReadFloat(kInterface, "grid-line-width", 1));
    exportLineWidth = static_cast<float>(settings.ReadFloat(kInterface, "export-line-width", 2));
    clearColor = Color{0, 0, 0, 0};
    locationSize = static_cast<float>(settings.ReadFloat(kInterface, "location-size", 32));
}

void Skin::SaveSettings(IniFile& settings) const {
    settings.WriteString(kGlobal, "skindir", skinDir);
    for (const GroundKey& g : kGroundKeys) {
        settings.WriteColor(kGroundColors, g.key, groundColors[g.ground]);
    }
    settings.WriteColor(kRoadColors, "highway", roadColors[2]);
    settings.WriteColor(kRoadColors, "path", roadColors[1]);
    settings.WriteColor(kOtherColors, "dome", domeColor);
    settings.WriteColor(kOtherColors, "monster", monsterColor);
    settings.WriteColor(kOtherColors, "radiation", radiationColor);
    settings.WriteColor(kOtherColors, "locked", lockedColor);
    settings.WriteColor(kOtherColors, "protected", protectedColor);
    settings.WriteColor(kOtherColors, "selected-path", selectedPathColor);
    settings.WriteColor(kOtherColors, "export", exportColor);
    settings.WriteColor(kInterfaceColors, "grid", gridColor);
    settings.WriteColor(kInterfaceColors, "liner", linerColor);
    settings.WriteColor(kInterfaceColors, "selection", selectionColor);
    settings.WriteFloat(kInterface, "selection-line-width", selectionLineWidth);
    settings.WriteFloat(kInterface, "grid-line-width", gridLineWidth);
    settings.WriteFloat(kInterface, "export-line-width", exportLineWidth);
    settings.WriteFloat(kInterface, "location-size", locationSize);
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
