#include "midi/EventArena.h"

#include <algorithm>
#include <new>

#include "midi/BigBlocks.h"

namespace {

std::byte* TakeBlock(size_t Size)
{
    if (Size >= MidiBigBlocks::Threshold)
        return static_cast<std::byte*>(MidiBigBlocks::Allocate(Size));
    return static_cast<std::byte*>(::operator new(Size));
}

void GiveBlock(std::byte* Data, size_t Size) noexcept
{
    if (Size >= MidiBigBlocks::Threshold)
        MidiBigBlocks::Free(Data, Size);
    else
        ::operator delete(Data);
}

}  // namespace

void TMidiEventArena::NewBlock(size_t Size)
{
    const size_t grown = std::clamp(FReserved, FirstBlockSize, LargestBlockSize);
    const size_t size = std::max(Size, grown);
    FBlocks.reserve(FBlocks.size() + 1);
    std::byte* data = TakeBlock(size);
    FBlocks.push_back({data, size});
    FNext = data;
    FLeft = size;
    FReserved += size;
}

void TMidiEventArena::Release()
{
    for (const Block& b : FBlocks)
        GiveBlock(b.Data, b.Size);
    FBlocks.clear();
    FBlocks.shrink_to_fit();
    FNext = nullptr;
    FLeft = 0;
    FReserved = 0;
}
