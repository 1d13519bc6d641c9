/*
 * Checks that LayerBatch merges a CellQuad into the quad of the cell just above it in the same
 * column when texture, colour bytes and depth all match, so that a column of equal cells becomes
 * one quad. Anything else starts a new quad. Vertices are read back per texture, four per quad, so
 * quad counts follow from the vector sizes.
 */
#include "display/LayerBatch.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvelle;

namespace {

constexpr Color kRed{1, 0, 0, 0.5f};
constexpr Color kBlue{0, 0, 1, 0.5f};
constexpr GLuint kTexture = 7;

struct Cell {
    GLuint texture;
    Color color;
    float x, y, z;
};

void Fill(LayerBatch& batch, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        batch.CellQuad(c.texture, c.color, c.x, c.y, c.z);
    }
}

} // namespace

TEST(LayerBatch, StretchesACellQuadOverTheEqualCellsBelowIt) {
    LayerBatch batch;
    // The renderer walks a column downwards: map row Y is drawn at y = -Y.
    Fill(batch, {{0, kRed, 2, -1, 0.4f}, {0, kRed, 2, -2, 0.4f}, {0, kRed, 2, -3, 0.4f}});
    // Cells at y -1 to -3 make one quad whose top edge is at 0, one above the first cell, and
    // whose bottom is at -3. The alpha of 0.5 comes out as byte 128.
    const std::vector<LayerBatch::Vertex>& v = batch.Vertices(0);
    ASSERT_EQ(v.size(), 4u);
    const float corners[4][2] = {{2, 0}, {3, 0}, {3, -3}, {2, -3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, corners[i][0]) << "corner " << i;
        EXPECT_EQ(v[i].y, corners[i][1]) << "corner " << i;
        EXPECT_EQ(v[i].z, 0.4f) << "corner " << i;
        EXPECT_EQ(v[i].r, 255);
        EXPECT_EQ(v[i].b, 0);
        EXPECT_EQ(v[i].a, 128);
    }
}

TEST(LayerBatch, StartsANewQuadWhereTheRunBreaks) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        size_t untextured; // quads without a texture
        size_t textured;   // quads with kTexture
    };
    // Alpha 0.5001 gives the same byte as 0.5, so it merges. A textured cell in another column
    // goes to another texture's list and leaves the flat run whole.
    const Case cases[] = {
        {"colour change", {{0, kRed, 0, 0, 0}, {0, kBlue, 0, -1, 0}, {0, kBlue, 0, -2, 0}}, 2, 0},
        {"alpha change", {{0, kRed, 0, 0, 0}, {0, {1, 0, 0, 0.6f}, 0, -1, 0}}, 2, 0},
        {"colour equal in bytes", {{0, kRed, 0, 0, 0}, {0, {1, 0, 0, 0.5001f}, 0, -1, 0}}, 1, 0},
        {"gap", {{0, kRed, 0, 0, 0}, {0, kRed, 0, -2, 0}}, 2, 0},
        {"cell above, not below", {{0, kRed, 0, 0, 0}, {0, kRed, 0, 1, 0}}, 2, 0},
        {"next column", {{0, kRed, 0, 0, 0}, {0, kRed, 1, -1, 0}}, 2, 0},
        {"other depth", {{0, kRed, 0, 0, 0}, {0, kRed, 0, -1, 0.5f}}, 2, 0},
        {"textured cells", {{kTexture, kRed, 0, 0, 0}, {kTexture, kRed, 0, -1, 0}}, 0, 2},
        {"textured cell between",
         {{0, kRed, 0, 0, 0}, {kTexture, kRed, 1, 0, 0}, {0, kRed, 0, -1, 0}},
         1,
         1},
        {"flat after textured", {{kTexture, kRed, 0, 0, 0}, {0, kRed, 0, -1, 0}}, 1, 1},
    };
    for (const Case& c : cases) {
        LayerBatch batch;
        Fill(batch, c.cells);
        EXPECT_EQ(batch.Vertices(0).size(), 4 * c.untextured) << c.name;
        EXPECT_EQ(batch.Vertices(kTexture).size(), 4 * c.textured) << c.name;
    }
}

TEST(LayerBatch, AFreeQuadEndsTheRun) {
    LayerBatch batch;
    batch.CellQuad(0, kRed, 0, 0, 0);
    // An outline corner at the cell's lower left must not be mistaken for the run's.
    batch.BeginQuad(0, kRed);
    for (int i = 0; i < 4; ++i) {
        batch.Corner(0, 1, 0, 0, 0);
    }
    batch.CellQuad(0, kRed, 0, -1, 0);
    // Twelve vertices are three quads, because the free quad in between stops the second cell from
    // extending the first.
    EXPECT_EQ(batch.Vertices(0).size(), 12u);
}

TEST(LayerBatch, ClearForgetsTheRun) {
    LayerBatch batch;
    batch.CellQuad(0, kRed, 0, 0, 0);
    batch.CellQuad(0, kRed, 0, -1, 0);
    batch.Clear();
    EXPECT_TRUE(batch.Empty());
    batch.CellQuad(0, kRed, 0, -2, 0);
    const std::vector<LayerBatch::Vertex>& v = batch.Vertices(0);
    ASSERT_EQ(v.size(), 4u);
    // The new cell at -2 is its own quad from -1 down to -2, not joined to the cleared cell at -1.
    EXPECT_EQ(v[0].y, -1);
    EXPECT_EQ(v[3].y, -2);
}
