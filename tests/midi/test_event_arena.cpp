// SPDX-License-Identifier: MIT
// The arena the song's events live in: walking what was made between two
// marks across chunk and block ends, passing over destroyed objects, and
// finding the owner from an object's address.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "midi/EventArena.h"

namespace {

constexpr size_t Chunk = TMidiEventArena::ChunkSize;
constexpr size_t Usable = Chunk - 8;  // a chunk's header is one word

// A stand-in for an event: a first word that is never null (as a class's
// table is), then its own size and its number.
struct Made {
    std::byte* At;
    size_t Size;
};

class Arena {
public:
    explicit Arena(const void* Tag = nullptr) : FArena(Tag) {}

    Made Make(size_t Size)
    {
        auto* p = static_cast<std::byte*>(FArena.Allocate(Size));
        auto* words = reinterpret_cast<uintptr_t*>(p);
        words[0] = reinterpret_cast<uintptr_t>(&FArena);
        words[1] = Size;
        FMade.push_back({p, Size});
        return FMade.back();
    }
    // The objects between two marks, as walked.
    std::vector<std::byte*> Walk(TMidiEventArena::TMark From, TMidiEventArena::TMark To) const
    {
        std::vector<std::byte*> seen;
        for (TMidiEventArena::TCursor c(FArena, From, To); !c.Empty();) {
            seen.push_back(c.Front());
            c.Pop(reinterpret_cast<const uintptr_t*>(c.Front())[1]);
        }
        return seen;
    }

    TMidiEventArena FArena;
    std::vector<Made> FMade;
};

std::vector<std::byte*> Addresses(const std::vector<Made>& m, size_t From, size_t To)
{
    std::vector<std::byte*> out;
    for (size_t i = From; i < To; ++i)
        out.push_back(m[i].At);
    return out;
}

}  // namespace

TEST(EventArena, WalksEachRunAcrossChunkAndBlockEnds)
{
    // Runs of object sizes; a mark is taken before each run. The first block
    // is one chunk, the next ones grow: the runs end exactly on a chunk end
    // (and so on the first block's end), leave a tail too small for the next
    // object, and fill several chunks and blocks.
    struct Case {
        const char* What;
        std::vector<std::vector<size_t>> Runs;
    };
    // The first two blocks are one chunk each, the third two chunks.
    std::vector<size_t> exactFill(Usable / 16 - 1, 16);  // and 24 bytes left
    const std::vector<size_t> leaves24 = exactFill;
    exactFill.push_back(24);
    std::vector<size_t> tailInside = leaves24;
    tailInside.insert(tailInside.end(), {32, 16});
    const std::vector<Case> cases = {
        {"a run ends exactly at a block's end", {exactFill, {32, 32}}},
        {"a run ends exactly at a chunk's end inside a block", {exactFill, exactFill, exactFill, {32}, {16}}},
        {"the next run's first object does not fit the chunk's tail", {leaves24, {32}, {16, 16}}},
        {"an object does not fit the tail inside one run", {tailInside, {16}}},
        {"runs over many chunks and blocks", {std::vector<size_t>(20000, 40), std::vector<size_t>(30000, 32), {1024}}},
        {"empty runs", {{}, {16}, {}, {}, {16, 16}, {}}},
    };
    for (const Case& c : cases) {
        Arena a;
        std::vector<TMidiEventArena::TMark> marks;
        std::vector<size_t> firsts;
        for (const auto& run : c.Runs) {
            marks.push_back(a.FArena.Mark());
            firsts.push_back(a.FMade.size());
            for (size_t size : run)
                a.Make(size);
        }
        marks.push_back(a.FArena.Mark());
        firsts.push_back(a.FMade.size());
        for (size_t r = 0; r + 1 < marks.size(); ++r)
            EXPECT_EQ(a.Walk(marks[r], marks[r + 1]), Addresses(a.FMade, firsts[r], firsts[r + 1]))
                << c.What << ", run " << r;
        EXPECT_EQ(a.Walk(a.FArena.Start(), a.FArena.Mark()), Addresses(a.FMade, 0, a.FMade.size())) << c.What;
    }
}

TEST(EventArena, DestroyedObjectsArePassedOverAndTheLastOneIsTakenBack)
{
    Arena a;
    const TMidiEventArena::TMark start = a.FArena.Mark();
    const Made first = a.Make(32);
    const Made middle = a.Make(48);
    const Made last = a.Make(32);
    a.FArena.Bury(middle.At, middle.Size);
    EXPECT_EQ(a.Walk(start, a.FArena.Mark()), (std::vector<std::byte*>{first.At, last.At}));

    a.FArena.Bury(last.At, last.Size);
    EXPECT_EQ(a.Walk(start, a.FArena.Mark()), (std::vector<std::byte*>{first.At}));
    EXPECT_EQ(a.Make(32).At, last.At);  // its room is made again
}

TEST(EventArena, AnObjectNamesItsArenaInEveryChunkAndBlock)
{
    int owner = 0;
    Arena a(&owner);
    for (int i = 0; i < 100000; ++i)
        a.Make(i % 2 == 0 ? 32 : 56);
    for (size_t i = 0; i < a.FMade.size(); i += 997)
        ASSERT_EQ(TMidiEventArena::TagOf(a.FMade[i].At), &owner) << i;
    EXPECT_EQ(TMidiEventArena::TagOf(a.FMade.back().At), &owner);

    // After a release the kept blocks name it too.
    a.FArena.Release();
    a.FMade.clear();
    EXPECT_EQ(TMidiEventArena::TagOf(a.Make(32).At), &owner);
    EXPECT_THROW(a.FArena.Allocate(Chunk), std::bad_alloc);  // could never fit a chunk
}
