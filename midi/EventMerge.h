// SPDX-License-Identifier: MIT
// Merging runs of events, each already in tick order (the events of one
// track as read, the beat grid), into one sequence in tick order: of events
// at the same tick, those of an earlier run come first, and each run keeps
// its own order. A stable sort of the runs laid end to end gives the same
// order; merging needs no scratch memory and looks at each event once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "midi/EventArena.h"
#include "midi/EventItem.h"

// A run of a list: the references from First up to Last.
struct TMidiEventRun {
    TMidiEventItemStanderd* const* First;
    TMidiEventItemStanderd* const* Last;

    bool Empty() const { return First == Last; }
    TMidiEventItemStanderd* Front() const { return *First; }
    void Pop() { ++First; }
};

// A run of the events an arena made, walked where they lie.
struct TMidiEventMadeRun {
    TMidiEventArena::TCursor Made;

    bool Empty() const { return Made.Empty(); }
    TMidiEventItemStanderd* Front() const { return reinterpret_cast<TMidiEventItemStanderd*>(Made.Front()); }
    void Pop()
    {
        Made.Pop(size_t{Front()->FPoolUnits} * 8);
        // The runs are walked side by side: the memory of each is asked for
        // ahead of its use.
        __builtin_prefetch(Made.Front() + 512, 1);
    }
};

namespace MidiEventMerge {

// A run's place in the merge: the tick of its next event in the high half
// (offset so that it orders as an unsigned number), the run's number in the
// low half; the smallest key goes next.
template <class Run>
uint64_t Key(const Run& aRun, size_t Index)
{
    const auto tick = static_cast<uint32_t>(static_cast<int64_t>(aRun.Front()->FDelta) + (int64_t{1} << 31));
    return uint64_t{tick} << 32 | Index;
}

// Restores the heap order below position i.
inline void SiftDown(std::vector<uint64_t>& Heap, size_t i)
{
    const size_t n = Heap.size();
    const uint64_t key = Heap[i];
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= n)
            break;
        if (child + 1 < n && Heap[child + 1] < Heap[child])
            ++child;
        if (key <= Heap[child])
            break;
        Heap[i] = Heap[child];
        i = child;
    }
    Heap[i] = key;
}

}  // namespace MidiEventMerge

// Calls Emit(event) for every event of Runs, in merged order. Runs are
// consumed.
template <class Run, class Emit>
void MergeEventRuns(std::vector<Run>& Runs, Emit&& emit)
{
    using namespace MidiEventMerge;
    std::vector<uint64_t> heap;
    heap.reserve(Runs.size());
    for (size_t r = 0; r < Runs.size(); ++r)
        if (!Runs[r].Empty())
            heap.push_back(Key(Runs[r], r));
    for (size_t i = heap.size() / 2; i-- > 0;)
        SiftDown(heap, i);

    while (!heap.empty()) {
        const size_t r = static_cast<size_t>(heap[0] & 0xFFFFFFFFu);
        Run& run = Runs[r];
        // The run at the top gives events until the next best run comes first.
        uint64_t next = UINT64_MAX;
        if (heap.size() > 1)
            next = heap.size() > 2 && heap[2] < heap[1] ? heap[2] : heap[1];
        uint64_t key = 0;
        do {
            emit(run.Front());
            run.Pop();
        } while (!run.Empty() && (key = Key(run, r)) < next);
        if (run.Empty()) {
            heap[0] = heap.back();
            heap.pop_back();
        } else {
            heap[0] = key;
        }
        if (!heap.empty())
            SiftDown(heap, 0);
    }
}
