// SPDX-License-Identifier: MIT
// Memory for a song's large arrays and event blocks, taken from the system in
// blocks aligned to the huge page and marked for huge pages: touching a song
// of a hundred megabytes then costs tens of page faults, not tens of
// thousands. Smaller requests go to the ordinary heap, which keeps them for
// the next song; those of a few pages or more have their pages made present
// in one call, where touching fresh pages one by one would take a page fault
// each (several microseconds apiece in a virtual machine).
#pragma once

#include "MidiExport.h"

#include <cstddef>
#include <new>

namespace MidiBigBlocks {

constexpr size_t HugePage = size_t{2} << 20;
// Requests of at least this many bytes are served by the system directly.
constexpr size_t Threshold = HugePage;
// Heap requests of at least this many bytes (and below Threshold) are populated.
constexpr size_t PopulateThreshold = size_t{16} << 10;

// Size bytes (rounded up to whole huge pages); throws std::bad_alloc.
QM_MIDI_API void* Allocate(size_t Size);
// Gives back a block of Allocate with the size it was asked for.
QM_MIDI_API void Free(void* Block, size_t Size) noexcept;
// Size bytes (a whole number of pages) aligned to Align (a power of two, a
// page or more) from a mapping of their own, their pages present at once;
// throws std::bad_alloc. Nothing else is written into or around them (a heap
// block aligned this way would write its bookkeeping on pages of its own).
QM_MIDI_API void* AllocatePages(size_t Size, size_t Align);
// Gives back a block of AllocatePages with the size it was asked for.
QM_MIDI_API void FreePages(void* Block, size_t Size) noexcept;
// Makes every page that [Start, Start + Size) lies on present and writable in
// one call, where the pages are the process's own memory. A hint: where the
// system cannot, the pages come one fault at a time when touched, as before.
QM_MIDI_API void Populate(void* Start, size_t Size) noexcept;
// Size bytes from the heap (Size below Threshold), populated when they span a
// few pages; throws std::bad_alloc. Freed with ::operator delete.
QM_MIDI_API void* AllocateFromHeap(size_t Size);

}  // namespace MidiBigBlocks

// An allocator for the song's lists: large arrays in big blocks.
template <class T>
class TBigBlockAllocator {
public:
    using value_type = T;

    TBigBlockAllocator() = default;
    template <class U>
    TBigBlockAllocator(const TBigBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= MidiBigBlocks::Threshold)
            return static_cast<T*>(MidiBigBlocks::Allocate(bytes));
        return static_cast<T*>(MidiBigBlocks::AllocateFromHeap(bytes));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= MidiBigBlocks::Threshold)
            MidiBigBlocks::Free(p, bytes);
        else
            ::operator delete(p);
    }

    template <class U>
    bool operator==(const TBigBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

// The same for a buffer that is read into: growing it leaves the new bytes as
// they are instead of zeroing them, so that pages the read fills are not
// touched twice and room that stays unused is not touched at all.
template <class T>
class TBigBlockBufferAllocator : public TBigBlockAllocator<T> {
public:
    TBigBlockBufferAllocator() = default;
    template <class U>
    TBigBlockBufferAllocator(const TBigBlockBufferAllocator<U>&) noexcept
    {
    }

    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }
};
