/*
 * Collects cell quads into one vertex group per texture, in the order textures first appear, and
 * draws each group with one interleaved-array call. An untextured cell directly below the last
 * one, same colour and column, stretches that quad instead of adding four vertices.
 */
#include "display/LayerBatch.h"

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

// Rounds to nearest: 0.5 gives 128, and 1.2 is clamped to 255.
uint8_t ColorByte(float channel) {
    // GL clamps colours to 0..1 as well.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void LayerBatch::Clear() {
    for (Group& group : groups_) {
        group.vertices.clear();
        group.run = kNoRun;
    }
    current_ = nullptr;
}

void LayerBatch::BeginQuad(GLuint texture, const Color& color) {
    SelectGroup(texture);
    SetColor(color);
    current_->run = kNoRun;
}

// current_ points into groups_, so it is set again right after a push_back that may reallocate.
void LayerBatch::SelectGroup(GLuint texture) {
    if (current_ == nullptr || current_->texture != texture) {
        current_ = nullptr;
        for (Group& group : groups_) {
            if (group.texture == texture) {
                current_ = &group;
                break;
            }
        }
        if (current_ == nullptr) {
            groups_.push_back({texture, {}});
            current_ = &groups_.back();
        }
    }
}

void LayerBatch::SetColor(const Color& color) {
    color_[0] = ColorByte(color.red);
    color_[1] = ColorByte(color.green);
    color_[2] = ColorByte(color.blue);
    color_[3] = ColorByte(color.alpha);
}

void LayerBatch::Corner(float s, float t, float x, float y, float z) {
    current_->vertices.push_back({s, t, color_[0], color_[1], color_[2], color_[3], x, y, z});
}

// For a cell at (5, 10) followed by one at (5, 9): the stored lower-left corner is (5, 10) and the
// new top is 9 + 1, so they match.
bool LayerBatch::ExtendsRun(float x, float y, float z) const {
    if (current_->run == kNoRun) {
        return false;
    }
    const Vertex& lowerLeft = current_->vertices[current_->run + 3];
    return lowerLeft.x == x && lowerLeft.y == y + 1 && lowerLeft.z == z &&
           lowerLeft.r == color_[0] && lowerLeft.g == color_[1] && lowerLeft.b == color_[2] &&
           lowerLeft.a == color_[3];
}

void LayerBatch::CellQuad(GLuint texture, const Color& color, float x, float y, float z) {
    SelectGroup(texture);
    SetColor(color);
    if (texture == 0 && ExtendsRun(x, y, z)) {
        // Both corners at y move down, so one quad now covers y 9 to 11.
        current_->vertices[current_->run + 2].y = y;
        current_->vertices[current_->run + 3].y = y;
        return;
    }
    // Only untextured quads start a run, since stretching a textured one would stretch its image.
    current_->run = texture == 0 ? current_->vertices.size() : kNoRun;
    // Vertices run + 2 and run + 3 are the corners at y, which ExtendsRun reads and the merge
    // moves.
    Corner(0, 0, x, y + 1, z);
    Corner(1, 0, x + 1, y + 1, z);
    Corner(1, 1, x + 1, y, z);
    Corner(0, 1, x, y, z);
}

void LayerBatch::Draw() const {
    for (const Group& group : groups_) {
        if (group.vertices.empty()) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, group.texture);
        glInterleavedArrays(GL_T2F_C4UB_V3F, 0, group.vertices.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(group.vertices.size()));
    }
    // glInterleavedArrays left these arrays enabled; this returns the client state to all arrays
    // off.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

const std::vector<LayerBatch::Vertex>& LayerBatch::Vertices(GLuint texture) const {
    static const std::vector<Vertex> kNone;
    for (const Group& group : groups_) {
        if (group.texture == texture) {
            return group.vertices;
        }
    }
    return kNone;
}

bool LayerBatch::Empty() const {
    return std::all_of(groups_.begin(), groups_.end(),
                       [](const Group& g) { return g.vertices.empty(); });
}

} // namespace orvelle
