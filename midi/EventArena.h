// Memory for the events a song's list makes itself: carved from large blocks
// and given back all at once when the list is cleared. A song holds up to
// millions of small events that live and die together.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TMidiEventArena {
public:
    // Size bytes aligned to 8; throws std::bad_alloc like operator new.
    void* Allocate(size_t Size);
    // Frees every block; the objects in them must already be destroyed.
    void Release();
    // Bytes taken from the system for blocks.
    size_t Reserved() const { return FReserved; }

private:
    static constexpr size_t BlockSize = 256 * 1024;

    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    std::byte* FNext = nullptr;
    size_t FLeft = 0;
    size_t FReserved = 0;
};
