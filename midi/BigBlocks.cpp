#include "midi/BigBlocks.h"

#include <sys/mman.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older headers lack the name
#endif

namespace MidiBigBlocks {

namespace {

size_t WholePages(size_t Size)
{
    return (Size + HugePage - 1) & ~(HugePage - 1);
}

constexpr uintptr_t Page = 4096;

}  // namespace

void* Allocate(size_t Size)
{
    if (Size == 0 || Size > (size_t{1} << 46))
        throw std::bad_alloc();
    const size_t size = WholePages(Size);
    // One huge page more than asked, so that an aligned start lies inside;
    // the ends before and after it are given back at once.
    void* raw = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (first + HugePage - 1) & ~uintptr_t{HugePage - 1};
    if (start > first)
        munmap(raw, start - first);
    const uintptr_t tail = first + size + HugePage - (start + size);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(start + size), tail);
    void* block = reinterpret_cast<void*>(start);
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without huge pages the block works the same
    return block;
}

void Free(void* Block, size_t Size) noexcept
{
    if (Block != nullptr)
        munmap(Block, WholePages(Size));
}

void Populate(void* Start, size_t Size) noexcept
{
    if (Size == 0)
        return;
    const auto first = reinterpret_cast<uintptr_t>(Start) & ~(Page - 1);
    const auto last = (reinterpret_cast<uintptr_t>(Start) + Size + Page - 1) & ~(Page - 1);
    // Pages already present are passed over; a system without the request
    // (before Linux 5.14) refuses it, and the pages come as they are touched.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

void* AllocateFromHeap(size_t Size)
{
    void* p = ::operator new(Size);
    if (Size >= PopulateThreshold)
        Populate(p, Size);
    return p;
}

}  // namespace MidiBigBlocks
