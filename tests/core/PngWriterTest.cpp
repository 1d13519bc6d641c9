/*
 * Tests PngWriter by writing rows of repeatable pseudo-random bytes into a StringSink, decoding
 * the result with a test PNG reader, and comparing the size, channel count and pixels. A 300 x 300
 * picture must come out split into more than one image data chunk. Zero or oversized dimensions,
 * too few rows at Finish, and one row too many must each throw PictureError.
 */
#include "core/picture/PngWriter.h"

#include "core/mapfile/ByteSink.h"
#include "core/mapfile/StringSink.h"
#include "core/picture/PictureError.h"
#include "support/PngReader.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace orvelle;
using orvelle::test::DecodedPng;
using orvelle::test::DecodePng;

namespace {

std::vector<uint8_t> Noise(size_t size, unsigned seed) {
    // The seeded generator makes the noise repeatable; each byte keeps the low 8 bits of one draw.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

} // namespace

TEST(PngWriter, WritesPicturesThatDecodeToTheSamePixels) {
    struct Case {
        uint32_t width, height;
        PngWriter::Channels channels;
    };
    // Odd widths leave rows that are no multiple of 4 bytes; 300 x 300 of noise spans several
    // image data chunks.
    const Case cases[] = {{1, 1, PngWriter::Channels::Rgb}, {1, 1, PngWriter::Channels::Rgba},
                          {3, 2, PngWriter::Channels::Rgb}, {7, 5, PngWriter::Channels::Rgba},
                          {1, 9, PngWriter::Channels::Rgb}, {300, 300, PngWriter::Channels::Rgb}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " +
                     std::to_string(static_cast<int>(c.channels)));
        StringSink sink;
        PngWriter png(sink, c.width, c.height, c.channels);
        const std::vector<uint8_t> pixels =
            Noise(png.RowBytes() * c.height, c.width * 31 + c.height);
        for (uint32_t y = 0; y < c.height; ++y) {
            png.WriteRow(pixels.data() + y * png.RowBytes());
        }
        png.Finish();
        const DecodedPng decoded = DecodePng(sink.Text());
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        // The enum's integer value must equal the channel count the decoder reports.
        EXPECT_EQ(decoded.channels, static_cast<int>(c.channels));
        EXPECT_EQ(decoded.pixels, pixels);
        if (c.width == 300) {
            EXPECT_GT(decoded.idatChunks, 1);
        }
    }
}

TEST(PngWriter, RefusesImpossibleSizesAndAWrongNumberOfRows) {
    StringSink sink;
    EXPECT_THROW(PngWriter(sink, 0, 5, PngWriter::Channels::Rgb), PictureError);
    EXPECT_THROW(PngWriter(sink, 5, 0, PngWriter::Channels::Rgb), PictureError);
    // A width of 2^31 is refused, as are a zero width and a zero height.
    EXPECT_THROW(PngWriter(sink, 0x80000000u, 1, PngWriter::Channels::Rgb), PictureError);

    const uint8_t row[6] = {};
    PngWriter shortOne(sink, 2, 2, PngWriter::Channels::Rgb);
    shortOne.WriteRow(row);
    // Only one of two rows was written, so Finish throws.
    EXPECT_THROW(shortOne.Finish(), PictureError);

    StringSink other;
    PngWriter longOne(other, 2, 1, PngWriter::Channels::Rgb);
    longOne.WriteRow(row);
    // A second row for a one-row picture throws, yet the row already written still finishes into a
    // picture that decodes.
    EXPECT_THROW(longOne.WriteRow(row), PictureError);
    longOne.Finish();
    EXPECT_NO_THROW(DecodePng(other.Text()));
}
