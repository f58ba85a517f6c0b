// SPDX-License-Identifier: MIT
// Memory for the events a song's list makes itself: carved from blocks and
// given back all at once when the list is cleared. A song holds up to
// millions of small events that live and die together.
//
// Blocks are laid out in chunks of ChunkSize bytes, each aligned to its size
// and beginning with the arena's tag (the list that owns it). An event finds
// its list from its own address, so it need not carry a pointer to it.
//
// The objects made between two marks can be walked again in the order they
// were made, given each object's size: a song's events are read track after
// track, and each track's run is walked by the merge without a list of them.
// The rest of a chunk left empty starts with a null word, an object
// destroyed before the others with a mark and its size; a live object begins
// with a pointer that is neither (its class's table).
#pragma once

#include "MidiExport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QM_MIDI_API TMidiEventArena {
public:
    static constexpr size_t ChunkSize = 64 * 1024;
    // The largest object an arena makes (an event is far smaller).
    static constexpr size_t LargestObject = 1024;

    explicit TMidiEventArena(const void* aTag = nullptr) : FTag(aTag) {}
    TMidiEventArena(const TMidiEventArena&) = delete;
    TMidiEventArena& operator=(const TMidiEventArena&) = delete;
    ~TMidiEventArena();

    // Size bytes (at most LargestObject) aligned to 8; throws std::bad_alloc
    // like operator new.
    void* Allocate(size_t Size)
    {
        Size = (Size + 7) & ~size_t{7};
        if (Size > static_cast<size_t>(FChunkEnd - FNext))
            NextChunk(Size);
        void* p = FNext;
        FNext += Size;
        return p;
    }
    // Marks the object at p of Size bytes (at least 16), just destroyed, as
    // one to pass over; takes it back if it is the last one made (an object
    // that failed to be made).
    void Bury(void* p, size_t Size)
    {
        Size = (Size + 7) & ~size_t{7};
        auto* words = static_cast<const void**>(p);
        words[0] = &DeadMark;
        words[1] = reinterpret_cast<const void*>(Size);
        if (static_cast<std::byte*>(p) + Size == FNext)
            FNext = static_cast<std::byte*>(p);
    }

    // Where the next object will be made.
    struct TMark {
        size_t Block = 0;
        std::byte* At = nullptr;
    };
    TMark Mark() const { return {FCurrent, FNext}; }
    // Where the first object was made.
    TMark Start() const { return {0, FBlocks.empty() ? nullptr : FBlocks[0].Data}; }

    // Walks the objects made from one mark to a later one. Pop is given the
    // size of the object at the front.
    class TCursor {
    public:
        TCursor(const TMidiEventArena& Arena, TMark From, TMark To) : FArena(&Arena), FAt(From), FTo(To) { Settle(); }
        bool Empty() const { return FAt.Block == FTo.Block && FAt.At == FTo.At; }
        std::byte* Front() const { return FAt.At; }
        void Pop(size_t Size)
        {
            FAt.At += (Size + 7) & ~size_t{7};
            Settle();
        }

    private:
        // Moves past chunk headers, empty chunk ends and block ends to the
        // next object, or to the end.
        void Settle()
        {
            // Mostly the next object follows at once.
            if ((reinterpret_cast<uintptr_t>(FAt.At) & (ChunkSize - 1)) != 0 && !Empty()) {
                const void* word = *reinterpret_cast<const void* const*>(FAt.At);
                if (word != nullptr && word != &DeadMark)
                    return;
            }
            SettleSlowly();
        }
        void SettleSlowly();

        const TMidiEventArena* FArena;
        TMark FAt;
        TMark FTo;
    };

    // Gives back every block; the objects in them must already be destroyed.
    // The first blocks, up to KeptBytes, are kept for the next song: a short
    // song then touches no fresh pages.
    void Release();
    // Bytes taken from the system for blocks.
    size_t Reserved() const { return FReserved; }

    // The tag of the arena that made the object at p.
    static const void* TagOf(const void* p)
    {
        return *reinterpret_cast<const void* const*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{ChunkSize - 1});
    }

private:
    // Blocks grow from the first (a short song takes little) to the largest,
    // which the system gives on huge pages.
    static constexpr size_t FirstBlockSize = ChunkSize;
    static constexpr size_t LargestBlockSize = size_t{2} << 20;
    static constexpr size_t KeptBytes = size_t{1} << 20;
    static constexpr size_t HeaderSize = 8;

    static const char DeadMark;

    struct Block {
        std::byte* Data;
        size_t Size;
    };
    // Moves to the next chunk of the block, or to the next block; what is
    // left of the chunk is marked empty.
    void NextChunk(size_t Size);
    void NewBlock();
    // Starts carving the chunk at p: its header names the arena.
    void EnterChunk(std::byte* p);

    const void* FTag;
    std::vector<Block> FBlocks;
    size_t FCurrent = 0;  // the block being carved; those after it are kept ones
    std::byte* FNext = nullptr;
    std::byte* FChunkEnd = nullptr;
    std::byte* FBlockEnd = nullptr;
    size_t FReserved = 0;
};
