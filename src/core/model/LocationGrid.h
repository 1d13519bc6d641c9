#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// The memory of one zone's grid of locations: a block of pages from the system, placed at an
// address that is a multiple of a power of two larger than the block, which starts with a header
// naming the zone and goes on with the locations. A location thus finds its zone and its place in
// the grid from its own address and stores neither. The zone owns the grid.
namespace orvelle {

class Zone;

class LocationGrid {
public:
    static constexpr int kMinCoord = -180;
    static constexpr int kMaxCoord = 180;
    static constexpr int kSide = kMaxCoord - kMinCoord + 1;
    static constexpr int kCount = kSide * kSide;
    // Larger than the header and the locations together.
    static constexpr std::size_t kAlignment = std::size_t{1} << 22;
    // The header rounded up to a cache line, where the first location starts.
    static constexpr std::size_t kHeaderBytes = 64;

    // Maps zeroed pages for kCount locations of locationSize bytes and names the zone in the
    // header; std::bad_alloc when the system has no memory for them.
    LocationGrid(Zone& zone, std::size_t locationSize);
    ~LocationGrid();
    LocationGrid(const LocationGrid&) = delete;
    LocationGrid& operator=(const LocationGrid&) = delete;

    // Where the first location goes; the locations are constructed there by the zone.
    void* Locations() const noexcept { return block_ + kHeaderBytes; }
    // The bytes of memory the grid may take from the system; its address space is Alignment.
    std::size_t Bytes() const noexcept { return bytes_; }

    // The zone whose grid holds the address, which must lie inside one of its locations.
    static Zone& ZoneOf(const void* inside) noexcept {
        const auto block = reinterpret_cast<uintptr_t>(inside) & ~(kAlignment - 1);
        return *std::launder(reinterpret_cast<const Header*>(block))->zone;
    }
    // The offset of the address from the first location of its grid.
    static std::size_t OffsetOf(const void* inside) noexcept {
        return (reinterpret_cast<uintptr_t>(inside) & (kAlignment - 1)) - kHeaderBytes;
    }

private:
    struct Header {
        Zone* zone;
    };
    static_assert(sizeof(Header) <= kHeaderBytes);

    std::byte* block_;
    std::size_t bytes_;
};

} // namespace orvelle
