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

TMidiEventArena::~TMidiEventArena()
{
    for (const Block& b : FBlocks)
        GiveBlock(b.Data, b.Size);
}

void TMidiEventArena::NewBlock(size_t Size)
{
    // A kept block that is large enough comes first.
    while (FCurrent + 1 < FBlocks.size()) {
        const Block& kept = FBlocks[++FCurrent];
        if (kept.Size >= Size) {
            FNext = kept.Data;
            FLeft = kept.Size;
            return;
        }
    }
    const size_t grown = std::clamp(FReserved, FirstBlockSize, LargestBlockSize);
    const size_t size = std::max(Size, grown);
    FBlocks.reserve(FBlocks.size() + 1);
    std::byte* data = TakeBlock(size);
    FBlocks.push_back({data, size});
    FCurrent = FBlocks.size() - 1;
    FNext = data;
    FLeft = size;
    FReserved += size;
}

void TMidiEventArena::Release()
{
    size_t kept = 0;
    size_t keptBytes = 0;
    for (const Block& b : FBlocks) {
        if (keptBytes + b.Size <= KeptBytes && b.Size < MidiBigBlocks::Threshold) {
            FBlocks[kept++] = b;
            keptBytes += b.Size;
        } else {
            GiveBlock(b.Data, b.Size);
        }
    }
    FBlocks.resize(kept);
    FReserved = keptBytes;
    FCurrent = 0;
    FNext = kept > 0 ? FBlocks[0].Data : nullptr;
    FLeft = kept > 0 ? FBlocks[0].Size : 0;
}
