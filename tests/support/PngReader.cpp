/*
 * Decodes PNG files written by the program for tests, and accepts only 8-bit RGB or RGBA pictures.
 * It checks the signature, then walks the chunks, checking each one's length and CRC, and throws
 * on any chunk other than IHDR (first), IDAT and IEND. The IDAT data is joined, uncompressed into
 * exactly height rows of one filter byte plus width × channels bytes, and unfiltered row by row in
 * order. Each row needs the row above it already decoded.
 */
#include "support/PngReader.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace orvelle::test {

namespace {

// PNG stores its lengths, sizes and CRCs most significant byte first.
uint32_t BigEndian(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Undoes one of the five row filters in place; prior is the previous decoded row (zeros first).
void Unfilter(int filter, uint8_t* row, const uint8_t* prior, size_t size, int bpp) {
    for (size_t i = 0; i < size; ++i) {
        // a is the same channel one pixel to the left, b the byte above, and c the byte above and
        // to the left. Bytes before the first pixel count as zero.
        const int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
        const int b = prior[i];
        const int c = i >= static_cast<size_t>(bpp) ? prior[i - bpp] : 0;
        int predictor = 0;
        switch (filter) {
        case 0:
            break;
        case 1:
            predictor = a;
            break;
        case 2:
            predictor = b;
            break;
        case 3:
            // Average filter, rounded down: a 7 and b 4 predict 5.
            predictor = (a + b) / 2;
            break;
        case 4: {
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Paeth filter, where ties prefer a, then b. With a 10, b 20 and c 15, p is 15 and the
            // distances are 5, 5 and 0, so c is chosen.
            predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            break;
        }
        default:
            throw std::runtime_error("bad filter " + std::to_string(filter));
        }
        // The sum wraps modulo 256, as the format needs.
        row[i] = static_cast<uint8_t>(row[i] + predictor);
    }
}

} // namespace

DecodedPng DecodePng(std::string_view file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    if (file.size() < 8 || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0) {
        throw std::runtime_error("no PNG signature");
    }
    DecodedPng png;
    std::string compressed;
    size_t pos = 8;
    bool header = false;
    bool ended = false;
    while (!ended) {
        // Every chunk needs 12 bytes beside its data: length, type and CRC. Subtracting from the
        // size first avoids an unsigned overflow.
        if (file.size() - pos < 12) {
            throw std::runtime_error("chunk cut short");
        }
        const uint32_t length = BigEndian(bytes + pos);
        if (file.size() - pos - 12 < length) {
            throw std::runtime_error("chunk data cut short");
        }
        const std::string type(file.substr(pos + 4, 4));
        const unsigned char* data = bytes + pos + 8;
        // The CRC covers the type and the data, not the length.
        const uLong crc = crc32(crc32(0, bytes + pos + 4, 4), data, length);
        if (crc != BigEndian(data + length)) {
            throw std::runtime_error("bad CRC in " + type);
        }
        if (!header && type != "IHDR") {
            throw std::runtime_error("IHDR is not first");
        }
        if (type == "IHDR") {
            // Bit depth 8, colour type 2 (RGB) or 6 (RGBA), with compression, filter and interlace
            // method 0, in a single IHDR of 13 bytes.
            if (header || length != 13 || data[8] != 8 || data[10] != 0 || data[11] != 0 ||
                data[12] != 0 || (data[9] != 2 && data[9] != 6)) {
                throw std::runtime_error("unexpected IHDR");
            }
            header = true;
            png.width = BigEndian(data);
            png.height = BigEndian(data + 4);
            png.channels = data[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            compressed.append(reinterpret_cast<const char*>(data), length);
            ++png.idatChunks;
        } else if (type == "IEND") {
            ended = true;
        } else {
            throw std::runtime_error("unexpected chunk " + type);
        }
        pos += 12 + length;
    }
    // The file must end exactly with IEND's CRC.
    if (pos != file.size()) {
        throw std::runtime_error("bytes after IEND");
    }
    if (png.width == 0 || png.height == 0) {
        throw std::runtime_error("empty picture");
    }

    // Width 361 in RGB gives 1083 bytes per row, and each stored row has 1084 bytes with its
    // filter byte.
    const size_t rowBytes = static_cast<size_t>(png.width) * static_cast<size_t>(png.channels);
    std::string raw((rowBytes + 1) * png.height + 1, '\0'); // one spare byte shows extra data
    uLongf rawSize = static_cast<uLongf>(raw.size());
    const int result = uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                                  reinterpret_cast<const Bytef*>(compressed.data()),
                                  static_cast<uLong>(compressed.size()));
    if (result != Z_OK || rawSize != (rowBytes + 1) * png.height) {
        throw std::runtime_error("image data of the wrong size or damaged");
    }
    png.pixels.assign(rowBytes * png.height, 0);
    const std::vector<uint8_t> zeros(rowBytes, 0);
    for (uint32_t y = 0; y < png.height; ++y) {
        const auto* in = reinterpret_cast<const uint8_t*>(raw.data()) + y * (rowBytes + 1);
        uint8_t* row = png.pixels.data() + y * rowBytes;
        std::memcpy(row, in + 1, rowBytes);
        // The prior row is the output row just above, already unfiltered, and zeros for the first
        // row.
        Unfilter(in[0], row, y == 0 ? zeros.data() : row - rowBytes, rowBytes, png.channels);
    }
    return png;
}

} // namespace orvelle::test
