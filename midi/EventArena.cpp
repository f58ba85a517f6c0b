#include "midi/EventArena.h"

void* TMidiEventArena::Allocate(size_t Size)
{
    Size = (Size + 7) & ~size_t{7};
    if (Size > FLeft) {
        const size_t block = Size > BlockSize ? Size : BlockSize;
        FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(block));
        FNext = FBlocks.back().get();
        FLeft = block;
        FReserved += block;
    }
    void* p = FNext;
    FNext += Size;
    FLeft -= Size;
    return p;
}

void TMidiEventArena::Release()
{
    FBlocks.clear();
    FNext = nullptr;
    FLeft = 0;
    FReserved = 0;
}
