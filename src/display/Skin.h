#pragma once

#include "display/GLUtils.h"
#include "settings/Color.h"
#include "settings/IniFile.h"

#include <GL/gl.h>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// Everything about the look of the map that is not the map itself: colours, line widths, the
// reference location size, the skin directory, and the textures and font loaded from it. Colours,
// widths and the directory come from the settings file; textures and the font are loaded later
// into the map surface's GL context, to which they belong (the skin never deletes them).
namespace orvelle {

class Skin {
public:
    // Reads the skin's settings; a missing file, key or malformed value gives the defaults.
    explicit Skin(const IniFile& settings);

    // Writes the directory, the colours (all but "minimap-portal") and the four numbers into the
    // settings document; the caller saves it.
    void SaveSettings(IniFile& settings) const;

    // Both need a current GL context; a missing or undecodable file leaves its slot at 0.
    void LoadTextures();
    void LoadFont();

    // The texture of a building kind -2..5; 0 for any other kind.
    GLuint BuildingTexture(int kind) const;

    Color lockedColor;
    Color protectedColor;
    Color selectedPathColor;
    float locationSize = 32;
    GLuint tpkSignTexture = 0;
    GLuint uniqueSignTexture = 0;
    Color exportColor;
    float exportLineWidth = 2;
    Color minimapPortalColor;
    std::array<GLuint, 9> groundTextures{};   // by ground code 0..8
    std::array<Color, 9> groundColors{};      // by ground code 0..8
    std::array<GLuint, 8> buildingTextures{}; // by building kind + 2
    std::array<GLuint, 3> roadTextures{};     // by road type 0..2
    std::array<Color, 3> roadColors{};        // by road type 0..2; none for 0
    std::array<GLuint, 9> signTextures{};     // by sign 0..8; none for 0
    std::string skinDir = "skin";
    GLFont font;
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
    GLuint LoadSkinTexture(std::string_view fileName) const;
};

} // namespace orvelle
