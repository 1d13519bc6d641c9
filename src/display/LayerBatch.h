#pragma once

#include "core/model/Color.h"

#include <GL/gl.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// The quads of one location layer for a whole frame, grouped by texture, drawn from client-side
// vertex arrays. Locations do not overlap, so drawing a layer for all locations at once paints
// each pixel in the same layer order as drawing every location's layers in turn, with a few dozen
// draws a frame instead of one per layer and location. Owned by the viewport and reused, so a
// frame allocates nothing once the groups have grown.
namespace orvelle {

class LayerBatch {
public:
    // Texture coordinates, colour bytes and position: GL's T2F_C4UB_V3F interleaved layout.
    struct Vertex {
        float s, t;
        uint8_t r, g, b, a;
        float x, y, z;
    };
    static_assert(sizeof(Vertex) == 24);

    // Forgets the quads of the previous frame, keeping the memory.
    void Clear();

    // Starts a quad drawn with the texture (0: none) and colour; follow with four Corner calls.
    void BeginQuad(GLuint texture, const Color& color);
    void Corner(float s, float t, float x, float y, float z);

    // Upper-left, upper-right, lower-right, lower-left of the unit cell with its lower-left corner
    // at (x, y), texture (0, 0) at the upper left. An untextured cell right below the previous
    // cell quad of its group, in the same colour and plane, stretches that quad down instead:
    // the pixels are the same, and the software renderer pays mostly per triangle.
    void CellQuad(GLuint texture, const Color& color, float x, float y, float z);

    // Draws every group, texture by texture, as filled quads (or outlines with polygon mode lines).
    void Draw() const;

    bool Empty() const;

    // The vertices of the group drawn with the texture; empty if it has none.
    const std::vector<Vertex>& Vertices(GLuint texture) const;

private:
    static constexpr size_t kNoRun = static_cast<size_t>(-1);

    struct Group {
        GLuint texture = 0;
        std::vector<Vertex> vertices;
        // First vertex of the cell quad the next cell below may stretch: always the group's last.
        size_t run = kNoRun;
    };

    void SelectGroup(GLuint texture);
    void SetColor(const Color& color);
    bool ExtendsRun(float x, float y, float z) const;

    std::vector<Group> groups_;
    Group* current_ = nullptr;
    uint8_t color_[4] = {};
};

} // namespace orvelle
