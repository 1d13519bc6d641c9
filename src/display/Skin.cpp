/*
 * Loads the skin's settings into public fields at construction, each with a built-in default, and
 * writes them back through SaveSettings. The minimap colours are read together as one
 * MiniMapPalette. Every image path joins a fixed file name for its kind to ImageDir(), which is
 * resolved from skinDir on each call, so a change to skinDir moves every path. AllImages gathers
 * those paths so that MissingImagesMessage can tell whether the directory holds any image at all.
 */
#include "display/Skin.h"

#include "display/GLUtils.h"
#include "core/settings/MiniMapPalette.h"
#include "core/settings/ProgramPlaces.h"

#include <iterator>
#include <system_error>

namespace orvelle {

namespace {

// Section names of the settings file; reading and saving use the same constants, so a saved value
// is found again under the same section.
constexpr std::string_view kGlobal = "global";
constexpr std::string_view kGroundColors = "ground-colors";
constexpr std::string_view kRoadColors = "road-colors";
constexpr std::string_view kOtherColors = "other-colors";
constexpr std::string_view kInterfaceColors = "interface-colors";
constexpr std::string_view kInterface = "interface";

} // namespace

Skin::Skin(const IniFile& settings) {
    // The default "skin" is a relative name, which ImageDir resolves through ProgramPlaces.
    skinDir = settings.ReadString(kGlobal, "skindir", "skin");
    // Ground, road, monster and radiation colours come from the palette reader. The remaining
    // colours are read one key each with their own defaults.
    const MiniMapPalette palette = ReadMiniMapPalette(settings);
    groundColors = palette.ground;
    roadColors = palette.road;
    monsterColor = palette.monster;
    radiationColor = palette.radiation;
    domeColor = settings.ReadColor(kOtherColors, "dome", Color::FromArgb(79, 0, 204, 255));
    lockedColor = settings.ReadColor(kOtherColors, "locked", Color::FromArgb(128, 0, 0, 0));
    protectedColor = settings.ReadColor(kOtherColors, "protected", Color::FromArgb(50, 0, 255, 0));
    selectedPathColor =
        settings.ReadColor(kOtherColors, "selected-path", Color::FromBytes(0, 255, 0));
    exportColor = settings.ReadColor(kOtherColors, "export", Color::FromBytes(0, 0, 255));
    minimapPortalColor =
        settings.ReadColor(kOtherColors, "minimap-portal", Color::FromBytes(0, 255, 0));
    gridColor = settings.ReadColor(kInterfaceColors, "grid", Color::FromArgb(128, 200, 200, 200));
    linerColor = settings.ReadColor(kInterfaceColors, "liner", Color::FromBytes(255, 255, 255));
    selectionColor = settings.ReadColor(kInterfaceColors, "selection", Color::FromBytes(255, 0, 0));
    selectionLineWidth =
        static_cast<float>(settings.ReadFloat(kInterface, "selection-line-width", 2));
    gridLineWidth = static_cast<float>(settings.ReadFloat(kInterface, "grid-line-width", 1));
    exportLineWidth = static_cast<float>(settings.ReadFloat(kInterface, "export-line-width", 2));
    // Not taken from the settings and not saved, so it is always zero in every channel.
    clearColor = Color{0, 0, 0, 0};
    locationSize = static_cast<float>(settings.ReadFloat(kInterface, "location-size", 32));
}

void Skin::SaveSettings(IniFile& settings) const {
    settings.WriteString(kGlobal, "skindir", skinDir);
    // Only the ground codes that GroundColorKeys lists are written, each under its own key.
    for (const GroundColorKey& g : GroundColorKeys()) {
        settings.WriteColor(kGroundColors, g.key, groundColors[g.ground]);
    }
    // Road type 0 has no colour entry. Type 2 is saved as "highway" and type 1 as "path".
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

std::filesystem::path Skin::ImageDir() const {
    // Resolved again on every call rather than cached, so an edit to skinDir takes effect on the
    // next image path.
    return ProgramPlaces::OfThisProcess().FindSkinDir(skinDir);
}

std::string Skin::MissingImagesMessage() const {
    // Returns an empty message as soon as any one image exists. The error_code overload makes a
    // path that cannot be examined count as absent instead of throwing.
    for (const std::filesystem::path& image : AllImages()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(image, error)) {
            return {};
        }
    }
    const std::vector<std::filesystem::path> places =
        ProgramPlaces::OfThisProcess().SkinDirCandidates(skinDir);
    // With a single candidate, the message names only that place. With candidates a and b, it
    // reads: No skin images found in the skin directory "skin" (looked in a, b).
    std::string message = "No skin images found in " + places.front().string();
    if (places.size() > 1) {
        message = "No skin images found in the skin directory \"" + skinDir + "\" (looked in ";
        for (size_t i = 0; i < places.size(); ++i) {
            message += (i == 0 ? "" : ", ") + places[i].string();
        }
        message += ")";
    }
    return message;
}

std::filesystem::path Skin::Image(const char* fileName) const {
    // A null name gives an empty path, which AllImages drops and which SkinTextures treats as a
    // kind without an image.
    return fileName == nullptr ? std::filesystem::path() : ImageDir() / fileName;
}

std::vector<std::filesystem::path> Skin::AllImages() const {
    std::vector<std::filesystem::path> images;
    const auto add = [&images](std::filesystem::path image) {
        if (!image.empty()) {
            images.push_back(std::move(image));
        }
    };
    // Codes 0..8 cover the nine ground and sign slots, kinds -2..5 the eight building files, and
    // types 0..2 the roads.
    for (uint8_t code = 0; code < 9; ++code) {
        add(GroundImage(code));
        add(SignImage(code));
    }
    for (int kind = -2; kind <= 5; ++kind) {
        add(BuildingImage(kind));
    }
    for (uint8_t road = 0; road < 3; ++road) {
        add(RoadImage(road));
    }
    add(ClanTeleportSignImage());
    add(UniqueSignImage());
    add(FontImage());
    return images;
}

std::filesystem::path Skin::GroundImage(uint8_t ground) const {
    // By ground code: the terrain letters of the map file in lower case; unknown and notexists
    // have none.
    static constexpr const char* kFiles[] = {"e.jpg", "a.jpg", "b.jpg", "h.jpg", "g.jpg",
                                             "c.jpg", "f.jpg", nullptr, nullptr};
    // Ground 3 gives "h.jpg". Codes 7 and 8, and any code from 9 up, give an empty path.
    return Image(ground < std::size(kFiles) ? kFiles[ground] : nullptr);
}

std::filesystem::path Skin::BuildingImage(int kind) const {
    static constexpr const char* kFiles[] = {"b_ruins.png",   "b_other.png", "b_ranger.png",
                                             "b_tpk.png",     "b_mine.png",  "b_laboratory.png",
                                             "b_factory.png", "b_portal.png"};
    // Shifting the kind by 2 maps -2 to index 0, "b_ruins.png", and 5 to index 7, "b_portal.png".
    // Other kinds give an empty path.
    return Image(kind >= -2 && kind <= 5 ? kFiles[kind + 2] : nullptr);
}

std::filesystem::path Skin::RoadImage(uint8_t roadType) const {
    static constexpr const char* kFiles[] = {nullptr, "tropa.jpg", "road.jpg"};
    return Image(roadType < std::size(kFiles) ? kFiles[roadType] : nullptr);
}

std::filesystem::path Skin::SignImage(uint8_t sign) const {
    // Sign 0 has no image; sign n from 1 to 8 is "signN.png".
    static constexpr const char* kFiles[] = {nullptr,     "sign1.png", "sign2.png",
                                             "sign3.png", "sign4.png", "sign5.png",
                                             "sign6.png", "sign7.png", "sign8.png"};
    return Image(sign < std::size(kFiles) ? kFiles[sign] : nullptr);
}

std::filesystem::path Skin::ClanTeleportSignImage() const {
    return Image("tpk-sign.png");
}

std::filesystem::path Skin::UniqueSignImage() const {
    return Image("unique-sign.png");
}

std::filesystem::path Skin::FontImage() const {
    return Image("font.png");
}

} // namespace orvelle
