#include "LayerBatch.h"

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

uint8_t ColorByte(float channel) {
    // GL clamps colours to 0..1 as well.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void LayerBatch::Clear() {
    for (Group& group : groups_) {
        group.Vertices.clear();
        group.Run = kNoRun;
    }
    current_ = nullptr;
}

void LayerBatch::BeginQuad(GLuint texture, const Color& color) {
    SelectGroup(texture);
    SetColor(color);
    current_->Run = kNoRun;
}

void LayerBatch::SelectGroup(GLuint texture) {
    if (current_ == nullptr || current_->Texture != texture) {
        current_ = nullptr;
        for (Group& group : groups_) {
            if (group.Texture == texture) {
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
    color_[0] = ColorByte(color.Red);
    color_[1] = ColorByte(color.Green);
    color_[2] = ColorByte(color.Blue);
    color_[3] = ColorByte(color.Alpha);
}

void LayerBatch::Corner(float s, float t, float x, float y, float z) {
    current_->Vertices.push_back({s, t, color_[0], color_[1], color_[2], color_[3], x, y, z});
}

bool LayerBatch::ExtendsRun(float x, float y, float z) const {
    if (current_->Run == kNoRun) {
        return false;
    }
    const Vertex& lowerLeft = current_->Vertices[current_->Run + 3];
    return lowerLeft.X == x && lowerLeft.Y == y + 1 && lowerLeft.Z == z &&
           lowerLeft.R == color_[0] && lowerLeft.G == color_[1] && lowerLeft.B == color_[2] &&
           lowerLeft.A == color_[3];
}

void LayerBatch::CellQuad(GLuint texture, const Color& color, float x, float y, float z) {
    SelectGroup(texture);
    SetColor(color);
    if (texture == 0 && ExtendsRun(x, y, z)) {
        current_->Vertices[current_->Run + 2].Y = y;
        current_->Vertices[current_->Run + 3].Y = y;
        return;
    }
    current_->Run = texture == 0 ? current_->Vertices.size() : kNoRun;
    Corner(0, 0, x, y + 1, z);
    Corner(1, 0, x + 1, y + 1, z);
    Corner(1, 1, x + 1, y, z);
    Corner(0, 1, x, y, z);
}

void LayerBatch::Draw() const {
    for (const Group& group : groups_) {
        if (group.Vertices.empty()) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, group.Texture);
        glInterleavedArrays(GL_T2F_C4UB_V3F, 0, group.Vertices.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(group.Vertices.size()));
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

const std::vector<LayerBatch::Vertex>& LayerBatch::Vertices(GLuint texture) const {
    static const std::vector<Vertex> kNone;
    for (const Group& group : groups_) {
        if (group.Texture == texture) {
            return group.Vertices;
        }
    }
    return kNone;
}

bool LayerBatch::Empty() const {
    return std::all_of(groups_.begin(), groups_.end(),
                       [](const Group& g) { return g.Vertices.empty(); });
}

} // namespace orvelle
