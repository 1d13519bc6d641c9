/*
 * Checks the compression layer on its own. DeflateSink and ThreadedDeflateSink compress appended
 * text into another sink, and InflateMapText and MapTextStream read it back. zlib is used both to
 * verify what the writer produces and to make streams with other levels and windows for the
 * reader. A large, repetitive text of location elements gives streams that span many buffers, and
 * FailingSink injects a write error to see how each pipe shape passes it on.
 */
#include "core/mapfile/DeflateSink.h"
#include "core/mapfile/MapFileError.h"
#include "core/mapfile/MapTextStream.h"
#include "core/mapfile/StringSink.h"
#include "core/mapfile/ThreadedDeflateSink.h"

#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

using namespace std::string_literals;

using namespace orvelle;

namespace {

// Finish ends the stream; only after it does the StringSink hold a complete stream.
std::string Deflated(std::string_view text) {
    StringSink compressed;
    DeflateSink sink(compressed);
    sink.Append(text);
    sink.Finish();
    return compressed.Text();
}

std::string Inflated(std::string_view compressed) {
    return std::string(InflateMapText(compressed).View());
}

// About one megabyte of location elements: X cycles through -180..180 while Y counts up, so the
// text repeats in form but not exactly. The loop stops at the first size of 1,000,000 or more.
std::string LargeText() {
    std::string text;
    for (int i = 0; text.size() < 1'000'000; ++i) {
        text += "<L X=\"" + std::to_string(i % 361 - 180) + "\" Y=\"" + std::to_string(i) +
                "\" t=\"E\" i=\"-1\"/>";
    }
    return text;
}

} // namespace

TEST(MapFileZlib, WritesLevelOneStreamsThatZlibReads) {
    const std::string text = LargeText();
    const std::string compressed = Deflated(text);
    ASSERT_GE(compressed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(compressed[1]), 0x01);

    // The buffer is sized exactly to the original text, so uncompress returns Z_OK only if the
    // stream inflates to no more than that.
    std::string plain(text.size(), '\0');
    uLongf size = static_cast<uLongf>(plain.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                         reinterpret_cast<const Bytef*>(compressed.data()),
                         static_cast<uLong>(compressed.size())),
              Z_OK);
    EXPECT_EQ(plain, text);
    // The program's own reader must agree with zlib.
    EXPECT_EQ(Inflated(compressed), text);
}

TEST(MapFileZlib, ReadsTextsPieceByPiece) {
    const std::string text = LargeText();
    // Bytes after the end of the stream must be ignored by the piecewise reader.
    const std::string compressed = Deflated(text) + "trailing bytes";
    MapTextStream stream(compressed);
    std::string read;
    char piece[1000];
    // Read returns how many bytes it placed in piece, and 0 once the text is used up.
    for (std::size_t size = stream.Read(piece, sizeof piece); size > 0;
         size = stream.Read(piece, sizeof piece)) {
        read.append(piece, size);
    }
    // Finish comes only after the last Read, and it must not object to the trailing bytes.
    stream.Finish();
    EXPECT_EQ(read, text);
}

TEST(MapFileZlib, ReadsAnyStreamEndingAtTheFirstNul) {
    // Empty input gives empty text rather than an error.
    EXPECT_EQ(Inflated(""), "");
    EXPECT_EQ(Inflated(Deflated("<MAP></MAP>") + "junk"), "<MAP></MAP>");
    // A NUL inside the inflated text ends it: of the 12 bytes, only the 5 before the NUL come
    // back.
    EXPECT_EQ(Inflated(Deflated(std::string("<MAP>\0</MAP>", 12))), "<MAP>");

    std::string best(64, '\0');
    uLongf size = static_cast<uLongf>(best.size());
    // Level 9 writes a different header from the writer's level one, and the reader must accept
    // it.
    compress2(reinterpret_cast<Bytef*>(best.data()), &size,
              reinterpret_cast<const Bytef*>("<MAP/>"), 6, 9);
    best.resize(size);
    EXPECT_EQ(Inflated(best), "<MAP/>");

    // A window of 512 bytes, the smallest a header can name.
    const std::string text = LargeText();
    z_stream stream{};
    ASSERT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 9, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives an output size that one Z_FINISH call is sure to fit, so the single
    // deflate call must end the stream.
    std::string small(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(small.data());
    stream.avail_out = static_cast<uInt>(small.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    small.resize(stream.total_out);
    deflateEnd(&stream);
    EXPECT_EQ(static_cast<unsigned char>(small[0]), 0x18);
    EXPECT_EQ(Inflated(small), text);
}

TEST(MapFileZlib, DamagedOrTruncatedStreamsAreErrors) {
    const std::string good = Deflated(LargeText());
    std::string badCheck = good;
    // Flipping the last byte spoils the stream's trailing checksum while the data still inflates.
    badCheck.back() = static_cast<char>(badCheck.back() ^ 1);
    std::string badData = good;
    // XOR with 0x55 flips four bits of one byte in the middle of the deflate data.
    badData[good.size() / 2] = static_cast<char>(badData[good.size() / 2] ^ 0x55);
    const std::string body = good.substr(2);
    // Header-only, half-length and one-byte-short streams are truncations; every case must throw,
    // and the message is always just "Error".
    const std::string cases[] = {
        "plain text, not a stream",
        good.substr(0, 1),
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1),
        badCheck,
        badData,
        "\x78\xBB\x00\x00\x00\x01", // asks for a preset dictionary
        "\x78\x02" + body,          // the header's check is wrong
        "\x79\x18" + body,          // a method other than deflate
        "\x88\x1C" + body,          // a window larger than 32 KiB
    };
    for (const std::string& compressed : cases) {
        try {
            Inflated(compressed);
            ADD_FAILURE() << "no error for " << compressed.size() << " bytes";
        } catch (const MapFileError& error) {
            EXPECT_STREQ(error.what(), "Error");
        }
    }
}

namespace {

// Takes a few drains, then fails as a full disk would.
class FailingSink final : public ByteSink {
public:
    FailingSink() : ByteSink(1024) {}

protected:
    // The first three drains succeed and the fourth throws, so the failure arrives after some data
    // has already gone out.
    void Drain(std::string_view) override {
        if (++drains_ > 3) {
            throw MapFileError("disk full");
        }
    }

private:
    int drains_ = 0;
};

} // namespace

TEST(MapFileZlib, DeflatesOnItsOwnThreadToTheSameStream) {
    const std::string text = LargeText();
    // The single-thread DeflateSink output is the reference that every threaded shape must match
    // byte for byte.
    const std::string expected = Deflated(text);
    const TextPipeShape shapes[] = {
        {},
        {.ownThread = false},
        {.chunkBytes = 1, .chunks = 2},
        {.chunkBytes = 5000, .chunks = 3},
    };
    for (const TextPipeShape& shape : shapes) {
        StringSink compressed;
        ThreadedDeflateSink sink(compressed, shape);
        // Pieces of every size, so that chunks end anywhere.
        for (std::size_t at = 0, piece = 1; at < text.size();
             at += piece, piece = piece * 7 % 9973) {
            sink.Append(std::string_view(text).substr(at, piece));
        }
        sink.Finish();
        EXPECT_TRUE(compressed.Text() == expected) << shape.chunkBytes << " " << shape.ownThread;

        FailingSink failing;
        // The target sink's MapFileError must reach the caller with its own message, from Append
        // or Finish, whatever the shape.
        try {
            ThreadedDeflateSink failed(failing, shape);
            failed.Append(text);
            failed.Finish();
            ADD_FAILURE() << "no error";
        } catch (const MapFileError& error) {
            EXPECT_STREQ(error.what(), "disk full");
        }

        // Given up half way, the sink stops its thread.
        StringSink abandoned;
        ThreadedDeflateSink halfWay(abandoned, shape);
        // halfWay is destroyed at the end of the loop body without Finish, which must neither hang
        // nor throw.
        halfWay.Append(text.substr(0, 300'000));
    }
}
