#pragma once

#include "display/GLFont.h"

#include <GL/gl.h>
#include <array>
#include <cstdint>
#include <string>

// The skin's images as textures and its bitmap font, made in the GL context current when this
// object is created. It is their one owner: it deletes them when destroyed, which must happen
// while that context is current. A missing, undecodable or oversized image leaves its texture at
// 0, which draws untextured; Problems() tells the user about the last two and about a skin of
// which no image could be loaded at all.
namespace orvelle {

class Skin;

class SkinTextures {
public:
    explicit SkinTextures(const Skin& skin);
    ~SkinTextures();
    SkinTextures(const SkinTextures&) = delete;
    SkinTextures& operator=(const SkinTextures&) = delete;

    // 0 for a code, kind or type without an image.
    GLuint Ground(uint8_t ground) const;
    // Building kinds -2..5.
    GLuint Building(int kind) const;
    GLuint Road(uint8_t roadType) const;
    GLuint Sign(uint8_t sign) const;
    GLuint ClanTeleportSign() const { return clanTeleportSign_; }
    GLuint UniqueSign() const { return uniqueSign_; }
    const GLFont& Font() const { return font_; }
    // Whether the ground covers what lies below it wherever it is drawn: no ground image has a
    // pixel that is not opaque.
    bool GroundOpaque() const { return groundOpaque_; }
    // The message for the user, one line per problem; empty when there is nothing to say.
    const std::string& Problems() const { return problems_; }

private:
    std::array<GLuint, 9> ground_{};    // by ground code 0..8
    std::array<GLuint, 8> buildings_{}; // by building kind + 2
    std::array<GLuint, 3> roads_{};     // by road type 0..2
    std::array<GLuint, 9> signs_{};     // by sign 0..8
    GLuint clanTeleportSign_ = 0;
    GLuint uniqueSign_ = 0;
    GLFont font_;
    bool groundOpaque_ = true;
    std::string problems_;
};

} // namespace orvelle
