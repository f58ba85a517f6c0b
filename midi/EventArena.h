// Memory for the events a song's list makes itself: carved from blocks and
// given back all at once when the list is cleared. A song holds up to
// millions of small events that live and die together.
#pragma once

#include <cstddef>
#include <vector>

class TMidiEventArena {
public:
    TMidiEventArena() = default;
    TMidiEventArena(const TMidiEventArena&) = delete;
    TMidiEventArena& operator=(const TMidiEventArena&) = delete;
    ~TMidiEventArena();

    // Size bytes aligned to 8; throws std::bad_alloc like operator new.
    void* Allocate(size_t Size)
    {
        Size = (Size + 7) & ~size_t{7};
        if (Size > FLeft)
            NewBlock(Size);
        void* p = FNext;
        FNext += Size;
        FLeft -= Size;
        return p;
    }
    // Gives back every block; the objects in them must already be destroyed.
    // The first blocks, up to KeptBytes, are kept for the next song: a short
    // song then touches no fresh pages.
    void Release();
    // Bytes taken from the system for blocks.
    size_t Reserved() const { return FReserved; }

private:
    // Blocks grow from the first (a short song takes little) to the largest,
    // which the system gives on huge pages.
    static constexpr size_t FirstBlockSize = 64 * 1024;
    static constexpr size_t LargestBlockSize = size_t{2} << 20;
    static constexpr size_t KeptBytes = size_t{1} << 20;

    struct Block {
        std::byte* Data;
        size_t Size;
    };
    void NewBlock(size_t Size);

    std::vector<Block> FBlocks;
    size_t FCurrent = 0;  // the block being carved; those after it are kept ones
    std::byte* FNext = nullptr;
    size_t FLeft = 0;
    size_t FReserved = 0;
};
