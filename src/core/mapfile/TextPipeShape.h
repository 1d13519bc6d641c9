#pragma once

#include <cstddef>

// How a map file's text passes between zlib on a thread of its own and the scanner or formatter
// on the caller's thread: chunks of this size in a ring of this many. The defaults are what
// loading and saving use; tests ask for tiny chunks or for the caller's thread alone to see that
// every shape reads and writes the same. The ring is much larger than a core's cache: zlib
// inflates far slower into memory that the reading core still holds in its cache (on two cores
// a ring of 512 KiB took it 1.7 times as long as inflating alone, one of 4 MiB 1.1 times;
// saving does not mind either way).
namespace orvelle {

struct TextPipeShape {
    std::size_t chunkBytes = 256 << 10;
    int chunks = 16;
    // Unread text of one chunk up to this size is put in front of the next one; longer text goes
    // into a buffer of its own with the next chunk.
    std::size_t carryBytes = 16 << 10;
    // False: zlib runs on the caller's thread too, as it also does when no thread can be had.
    bool ownThread = true;
};

} // namespace orvelle
