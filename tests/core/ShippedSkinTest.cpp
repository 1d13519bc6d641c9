// The default skin ships with the program: every image the skin loads must be present, complete
// and of the size the drawing expects (the font in particular maps 16 x 16 pixel cells).
#include "support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// ok becomes true only once the reader has walked the file to its end marker, and error explains
// why it is false. alpha is set only by the PNG reader.
struct ImageHeader {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    bool alpha = false;
};

// Reads four bytes at 'at' as a big-endian unsigned value. The caller must make sure at + 3 lies
// inside b.
std::uint32_t BigEndian32(const std::string& b, size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// Reads two bytes at 'at' as a big-endian value in the range 0..65535.
int BigEndian16(const std::string& b, size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

ImageHeader ReadPng(const std::string& b) {
    ImageHeader h;
    // 45 bytes is the smallest file with the 8-byte signature, a 25-byte IHDR chunk (length, type,
    // 13 data bytes, CRC) and a 12-byte IEND chunk.
    if (b.size() < 45 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        b.compare(12, 4, "IHDR") != 0) {
        h.error = "not a PNG";
        return h;
    }
    // The IHDR data starts at 16, after the signature and the chunk's length and type fields.
    // Width and height come first, and the colour type follows at 25, after the bit depth.
    h.width = static_cast<int>(BigEndian32(b, 16));
    h.height = static_cast<int>(BigEndian32(b, 20));
    const int colourType = static_cast<unsigned char>(b[25]);
    // In PNG, colour types 4 and 6 carry an alpha channel. A tRNS chunk anywhere in the bytes also
    // counts as transparency.
    h.alpha = colourType == 4 || colourType == 6 || b.find("tRNS") != std::string::npos;
    // Walk the chunks: a cut-off file never reaches IEND.
    size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = BigEndian32(b, at);
        if (b.compare(at + 4, 4, "IEND") == 0) {
            h.ok = true;
            return h;
        }
        // Each chunk is its data length plus 12 bytes for length, type and CRC, so an IHDR at 8
        // with length 13 puts the next chunk at 33.
        at += 12 + static_cast<size_t>(length);
    }
    h.error = "PNG ends before IEND";
    return h;
}

ImageHeader ReadJpeg(const std::string& b) {
    ImageHeader h;
    if (b.size() < 4 || b.compare(0, 2, "\xFF\xD8") != 0) {
        h.error = "not a JPEG";
        return h;
    }
    // A JPEG must begin with the start-of-image marker and end with the end-of-image marker, so a
    // truncated file fails here.
    if (b.compare(b.size() - 2, 2, "\xFF\xD9") != 0) {
        h.error = "JPEG does not end with EOI";
        return h;
    }
    size_t at = 2;
    // Walks marker segments while the byte at 'at' starts a marker. at + 9 < size keeps the frame
    // fields up to at + 8 readable.
    while (at + 9 < b.size() && static_cast<unsigned char>(b[at]) == 0xFF) {
        const int marker = static_cast<unsigned char>(b[at + 1]);
        // C0 to CF are the start-of-frame markers apart from C4, C8 and CC, which the JPEG
        // standard uses for other purposes.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the marker, the frame header holds the length (2 bytes), the precision (1
            // byte), then the height at at + 5 and the width at at + 7.
            h.height = BigEndian16(b, at + 5);
            h.width = BigEndian16(b, at + 7);
            h.ok = true;
            return h;
        }
        // A segment's length counts itself but not the two marker bytes, hence the added 2.
        at += 2 + static_cast<size_t>(BigEndian16(b, at + 2));
    }
    h.error = "JPEG has no frame header";
    return h;
}

struct SkinFile {
    const char* name;
    int width;
    int height;
};

// Terrain tiles are drawn once per location; roads as strips 0.5 x 0.125 locations; building
// sprites over a whole location; signs and markers over a quarter or less.
constexpr SkinFile kTerrains[] = {
    {"e.jpg", 256, 256}, {"a.jpg", 256, 256},   {"b.jpg", 256, 256},
    {"h.jpg", 256, 256}, {"g.jpg", 256, 256},   {"c.jpg", 256, 256},
    {"f.jpg", 256, 256}, {"road.jpg", 256, 64}, {"tropa.jpg", 256, 64}};
constexpr SkinFile kSprites[] = {
    {"b_ruins.png", 256, 256},   {"b_other.png", 256, 256},  {"b_ranger.png", 256, 256},
    {"b_tpk.png", 256, 256},     {"b_mine.png", 256, 256},   {"b_laboratory.png", 256, 256},
    {"b_factory.png", 256, 256}, {"b_portal.png", 256, 256}, {"sign1.png", 128, 128},
    {"sign2.png", 128, 128},     {"sign3.png", 128, 128},    {"sign4.png", 128, 128},
    {"sign5.png", 128, 128},     {"sign6.png", 128, 128},    {"sign7.png", 128, 128},
    {"sign8.png", 128, 128},     {"tpk-sign.png", 128, 128}, {"unique-sign.png", 128, 128},
    {"font.png", 256, 256}};

// The skin directory named by the ORVELLE_SKIN_DIR macro, where every listed file is looked up.
const std::filesystem::path kSkinDir{ORVELLE_SKIN_DIR};

} // namespace

TEST(ShippedSkin, TexturesAreCompleteJpegsOfTheirSize) {
    for (const auto& f : kTerrains) {
        SCOPED_TRACE(f.name);
        const ImageHeader h = ReadJpeg(orvelle::test::ReadFileBytes(kSkinDir / f.name));
        ASSERT_TRUE(h.ok) << h.error;
        EXPECT_EQ(h.width, f.width);
        EXPECT_EQ(h.height, f.height);
    }
}

TEST(ShippedSkin, SpritesAreCompletePngsWithAlphaOfTheirSize) {
    for (const auto& f : kSprites) {
        SCOPED_TRACE(f.name);
        const ImageHeader h = ReadPng(orvelle::test::ReadFileBytes(kSkinDir / f.name));
        ASSERT_TRUE(h.ok) << h.error;
        EXPECT_EQ(h.width, f.width);
        EXPECT_EQ(h.height, f.height);
        EXPECT_TRUE(h.alpha) << "sprites need transparency";
    }
}

// Half a PNG has no IEND, and a JPEG one byte short loses its final marker. Each reader also
// rejects the other format's signature.
TEST(ShippedSkin, HeaderChecksRejectBrokenFiles) {
    const std::string png = orvelle::test::ReadFileBytes(kSkinDir / "sign1.png");
    const std::string jpeg = orvelle::test::ReadFileBytes(kSkinDir / "e.jpg");
    EXPECT_FALSE(ReadPng(png.substr(0, png.size() / 2)).ok);
    EXPECT_FALSE(ReadPng(jpeg).ok);
    EXPECT_FALSE(ReadJpeg(jpeg.substr(0, jpeg.size() - 1)).ok);
    EXPECT_FALSE(ReadJpeg(png).ok);
}
