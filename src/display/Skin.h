#pragma once

#include "core/model/Color.h"
#include "core/settings/IniFile.h"
#include "core/settings/MiniMapPalette.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Everything about the look of the map that is not the map itself: colours, line widths, the
// reference location size and the skin directory, from the settings file, and which image of that
// directory serves each terrain, road, building and sign. The images become textures in
// SkinTextures, one set per GL context that draws with them.
namespace orvelle {

class Skin {
public:
    // Reads the skin's settings; a missing file, key or malformed value gives the defaults.
    explicit Skin(const IniFile& settings);

    // Writes the directory, the colours (all but "minimap-portal") and the four numbers into the
    // settings document; the caller saves it.
    void SaveSettings(IniFile& settings) const;

    // The directory the images are read from: `skinDir` when absolute; a relative one is looked
    // for in the current directory, beside the programs and in the installation's data directory,
    // in that order (ProgramPlaces), and taken from the current directory when found nowhere.
    std::filesystem::path ImageDir() const;
    // Empty when ImageDir() holds any of the skin's images; otherwise the message for the user,
    // naming the directories looked in.
    std::string MissingImagesMessage() const;

    // The image files in ImageDir(); an empty path for a kind that has none.
    std::filesystem::path GroundImage(uint8_t ground) const;
    // Building kinds -2..5.
    std::filesystem::path BuildingImage(int kind) const;
    std::filesystem::path RoadImage(uint8_t roadType) const;
    std::filesystem::path SignImage(uint8_t sign) const;
    std::filesystem::path ClanTeleportSignImage() const;
    std::filesystem::path UniqueSignImage() const;
    std::filesystem::path FontImage() const;

    // The colours of the minimap as they stand now.
    MiniMapPalette MiniMapColors() const {
        return {groundColors, roadColors, monsterColor, radiationColor};
    }

    Color lockedColor;
    Color protectedColor;
    Color selectedPathColor;
    float locationSize = 32;
    Color exportColor;
    float exportLineWidth = 2;
    Color minimapPortalColor;
    std::array<Color, 9> groundColors{}; // by ground code 0..8
    std::array<Color, 3> roadColors{};   // by road type 0..2; none for 0
    std::string skinDir = "skin";
    Color gridColor;
    Color linerColor;
    Color selectionColor;
    Color domeColor;
    Color monsterColor;
    Color radiationColor;
    Color clearColor;
    float selectionLineWidth = 2;
    float gridLineWidth = 1;

private:
    std::filesystem::path Image(const char* fileName) const;
    // Every image file name the skin reads, for kinds that have one.
    std::vector<std::filesystem::path> AllImages() const;
};

} // namespace orvelle
