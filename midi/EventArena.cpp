// SPDX-License-Identifier: MIT
#include "midi/EventArena.h"

#include <algorithm>
#include <new>

#include "midi/BigBlocks.h"

namespace {

// Every block is a whole number of chunks, aligned to a chunk (blocks on huge
// pages are aligned to the huge page, a multiple of it).
std::byte* TakeBlock(size_t Size)
{
    if (Size >= MidiBigBlocks::Threshold)
        return static_cast<std::byte*>(MidiBigBlocks::Allocate(Size));
    return static_cast<std::byte*>(MidiBigBlocks::AllocatePages(Size, TMidiEventArena::ChunkSize));
}

void GiveBlock(std::byte* Data, size_t Size) noexcept
{
    if (Size >= MidiBigBlocks::Threshold)
        MidiBigBlocks::Free(Data, Size);
    else
        MidiBigBlocks::FreePages(Data, Size);
}

}  // namespace

const char TMidiEventArena::DeadMark = 0;

static_assert(MidiBigBlocks::HugePage % TMidiEventArena::ChunkSize == 0);

TMidiEventArena::~TMidiEventArena()
{
    for (const Block& b : FBlocks)
        GiveBlock(b.Data, b.Size);
}

void TMidiEventArena::EnterChunk(std::byte* p)
{
    *reinterpret_cast<const void**>(p) = FTag;
    FNext = p + HeaderSize;
    FChunkEnd = p + ChunkSize;
}

void TMidiEventArena::NextChunk(size_t Size)
{
    if (Size > LargestObject)
        throw std::bad_alloc();
    if (FNext != FChunkEnd)
        *reinterpret_cast<void**>(FNext) = nullptr;
    if (FChunkEnd != nullptr && FChunkEnd < FBlockEnd)
        EnterChunk(FChunkEnd);
    else
        NewBlock();
}

void TMidiEventArena::NewBlock()
{
    // A kept block comes first.
    if (FCurrent + 1 < FBlocks.size()) {
        const Block& kept = FBlocks[++FCurrent];
        FBlockEnd = kept.Data + kept.Size;
        EnterChunk(kept.Data);
        return;
    }
    // The blocks a song keeps double up to KeptBytes; past them every block
    // is the largest, from huge pages (a block in between would come from the
    // heap's own mapping and be faulted in afresh by every song).
    const size_t size =
        FReserved >= KeptBytes ? LargestBlockSize : std::clamp(FReserved, FirstBlockSize, LargestBlockSize);
    FBlocks.reserve(FBlocks.size() + 1);
    std::byte* data = TakeBlock(size);
    FBlocks.push_back({data, size});
    FCurrent = FBlocks.size() - 1;
    FReserved += size;
    FBlockEnd = data + size;
    EnterChunk(data);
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
    FNext = FChunkEnd = FBlockEnd = nullptr;
    if (kept > 0) {
        // Carving starts again at the first kept block.
        FBlockEnd = FBlocks[0].Data + FBlocks[0].Size;
        EnterChunk(FBlocks[0].Data);
    }
}

void TMidiEventArena::TCursor::SettleSlowly()
{
    constexpr uintptr_t inChunk = ChunkSize - 1;
    while (!Empty()) {
        if (FAt.At == nullptr) {
            FAt.At = FArena->FBlocks[FAt.Block].Data;  // the arena had no block when marked
        } else if (const Block& b = FArena->FBlocks[FAt.Block]; FAt.At == b.Data + b.Size) {
            FAt.At = FArena->FBlocks[++FAt.Block].Data;
        } else if ((reinterpret_cast<uintptr_t>(FAt.At) & inChunk) == 0) {
            FAt.At += HeaderSize;
        } else if (const auto* words = reinterpret_cast<const void* const*>(FAt.At); words[0] == &DeadMark) {
            FAt.At += reinterpret_cast<uintptr_t>(words[1]);
        } else if (words[0] == nullptr) {
            FAt.At = reinterpret_cast<std::byte*>((reinterpret_cast<uintptr_t>(FAt.At) | inChunk) + 1);
        } else {
            return;
        }
    }
}
