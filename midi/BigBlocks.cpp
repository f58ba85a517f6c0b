// SPDX-License-Identifier: MIT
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

// Size bytes aligned to Align from a fresh mapping: Align more is mapped, and
// the ends before and after the aligned block are given back at once.
void* MapAligned(size_t Size, size_t Align)
{
    void* raw = mmap(nullptr, Size + Align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (first + Align - 1) & ~uintptr_t{Align - 1};
    if (start > first)
        munmap(raw, start - first);
    const uintptr_t tail = first + Size + Align - (start + Size);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(start + Size), tail);
    return reinterpret_cast<void*>(start);
}

}  // namespace

void* Allocate(size_t Size)
{
    if (Size == 0 || Size > (size_t{1} << 46))
        throw std::bad_alloc();
    const size_t size = WholePages(Size);
    void* block = MapAligned(size, HugePage);
    madvise(block, size, MADV_HUGEPAGE);  // a hint: without huge pages the block works the same
    return block;
}

void* AllocatePages(size_t Size, size_t Align)
{
    if (Size == 0 || Size > (size_t{1} << 46) || Align < Page || (Align & (Align - 1)) != 0)
        throw std::bad_alloc();
    const size_t size = (Size + Page - 1) & ~(Page - 1);
    void* block = MapAligned(size, Align);
    Populate(block, size);
    return block;
}

void FreePages(void* Block, size_t Size) noexcept
{
    if (Block != nullptr)
        munmap(Block, (Size + Page - 1) & ~(Page - 1));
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
