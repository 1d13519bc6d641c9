/*
 * Loads a texture for every image slot the skin defines, skipping empty paths, and collects each
 * loader's problem line before building the font. The destructor deletes every non-zero handle.
 * The accessors go through Slot, so a code beyond an array's end yields 0, the same as a slot with
 * no image.
 */
#include "display/SkinTextures.h"

#include "display/GLUtils.h"
#include "display/Skin.h"

namespace orvelle {

namespace {

template <size_t N> GLuint Slot(const std::array<GLuint, N>& textures, size_t index) {
    return index < N ? textures[index] : 0;
}

// Each handle is zeroed after deletion, so running this twice deletes nothing the second time.
template <size_t N> void Delete(std::array<GLuint, N>& textures) {
    for (GLuint& texture : textures) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
            texture = 0;
        }
    }
}

// Joins non-empty lines with newlines; an empty problem adds nothing and leaves no blank line.
void AddLine(std::string& text, const std::string& line) {
    if (!line.empty()) {
        text += (text.empty() ? "" : "\n") + line;
    }
}

} // namespace

SkinTextures::SkinTextures(const Skin& skin) {
    int loaded = 0;
    const auto load = [&](const std::filesystem::path& file) -> GLuint {
        if (file.empty()) {
            return 0;
        }
        std::string problem;
        const GLuint texture = LoadTexture(file, &problem);
        AddLine(problems_, problem);
        // Only successful loads are counted; empty paths and failed loads add 0.
        loaded += texture != 0 ? 1 : 0;
        return texture;
    };
    for (uint8_t ground = 0; ground < ground_.size(); ++ground) {
        const std::filesystem::path file = skin.GroundImage(ground);
        ground_[ground] = load(file);
        // A ground code without an image keeps the flag true, but one image with a pixel that is
        // not opaque makes it false for all ground.
        groundOpaque_ = groundOpaque_ && (file.empty() || ImageIsOpaque(file));
    }
    for (int kind = -2; kind <= 5; ++kind) {
        buildings_[static_cast<size_t>(kind + 2)] = load(skin.BuildingImage(kind));
    }
    for (uint8_t road = 0; road < roads_.size(); ++road) {
        roads_[road] = load(skin.RoadImage(road));
    }
    for (uint8_t sign = 0; sign < signs_.size(); ++sign) {
        signs_[sign] = load(skin.SignImage(sign));
    }
    clanTeleportSign_ = load(skin.ClanTeleportSignImage());
    uniqueSign_ = load(skin.UniqueSignImage());
    std::string fontProblem;
    font_ = BuildFont(skin.FontImage(), 8, 16, &fontProblem);
    AddLine(problems_, fontProblem);
    loaded += font_.texture != 0 ? 1 : 0;
    // Only when nothing loaded and no loader reported a problem, that is, when no image files were
    // found, does the directory message become the problem.
    if (loaded == 0 && problems_.empty()) {
        problems_ = skin.MissingImagesMessage() + "; the map is drawn without textures";
    }
}

SkinTextures::~SkinTextures() {
    Delete(ground_);
    Delete(buildings_);
    Delete(roads_);
    Delete(signs_);
    // The two marker handles are copied into a temporary array so that Delete can be reused; the
    // members themselves keep their values.
    std::array<GLuint, 2> markers = {clanTeleportSign_, uniqueSign_};
    Delete(markers);
    DeleteFont(font_);
}

GLuint SkinTextures::Ground(uint8_t ground) const {
    return Slot(ground_, ground);
}

GLuint SkinTextures::Building(int kind) const {
    // Kinds below -2 return 0 before the cast to size_t. Kinds above 5 fall past the end in Slot
    // and also return 0.
    return kind >= -2 ? Slot(buildings_, static_cast<size_t>(kind + 2)) : 0;
}

GLuint SkinTextures::Road(uint8_t roadType) const {
    return Slot(roads_, roadType);
}

GLuint SkinTextures::Sign(uint8_t sign) const {
    return Slot(signs_, sign);
}

} // namespace orvelle
