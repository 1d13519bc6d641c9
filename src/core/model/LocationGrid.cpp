#include "core/model/LocationGrid.h"

#include <sys/mman.h>
#include <unistd.h>

namespace orvelle {

namespace {

std::size_t PageBytes() noexcept {
    static const auto kBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return kBytes;
}

} // namespace

// Anonymous pages arrive zeroed. The grid keeps the whole aligned slot of address space, the part
// past the locations inaccessible, so that a stray index past the grid faults instead of reaching
// another mapping. The zone writes every location at once, so the pages are asked for in one go,
// the first 2 MiB as one huge page where the system has one: a page fault each costs several
// times what the zone's own writes cost.
LocationGrid::LocationGrid(Zone& zone, std::size_t locationSize) {
    const std::size_t page = PageBytes();
    bytes_ = (kHeaderBytes + locationSize * kCount + page - 1) / page * page;
    if (bytes_ > kAlignment || kAlignment % page != 0) {
        throw std::bad_alloc();
    }
    const std::size_t reserved = 2 * kAlignment;
    void* mapped = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kAlignment - 1) & ~(kAlignment - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const uintptr_t end = aligned + kAlignment;
    if (start + reserved > end) {
        munmap(reinterpret_cast<void*>(end), start + reserved - end);
    }
    block_ = reinterpret_cast<std::byte*>(aligned);
    if (mprotect(block_, bytes_, PROT_READ | PROT_WRITE) != 0) {
        munmap(block_, kAlignment);
        throw std::bad_alloc();
    }
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (bytes_ >= kHugePage && kAlignment % kHugePage == 0) {
        madvise(block_, kHugePage, MADV_HUGEPAGE);
    }
#ifdef MADV_POPULATE_WRITE
    madvise(block_, bytes_, MADV_POPULATE_WRITE); // older systems fault the pages in one by one
#endif
    ::new (static_cast<void*>(block_)) Header{&zone};
}

LocationGrid::~LocationGrid() {
    munmap(block_, kAlignment);
}

} // namespace orvelle
