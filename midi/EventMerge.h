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

#include "midi/EventItem.h"

struct TMidiEventRun {
    TMidiEventItemStanderd* const* First;
    TMidiEventItemStanderd* const* Last;
};

namespace MidiEventMerge {

// A run's place in the merge: the tick of its next event in the high half
// (offset so that it orders as an unsigned number), the run's number in the
// low half; the smallest key goes next.
inline uint64_t Key(const TMidiEventRun& Run, size_t Index)
{
    const auto tick = static_cast<uint32_t>(static_cast<int64_t>((*Run.First)->FDelta) + (int64_t{1} << 31));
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
// consumed (their First moves on).
template <class Emit>
void MergeEventRuns(std::vector<TMidiEventRun>& Runs, Emit&& emit)
{
    using namespace MidiEventMerge;
    std::vector<uint64_t> heap;
    heap.reserve(Runs.size());
    for (size_t r = 0; r < Runs.size(); ++r)
        if (Runs[r].First != Runs[r].Last)
            heap.push_back(Key(Runs[r], r));
    for (size_t i = heap.size() / 2; i-- > 0;)
        SiftDown(heap, i);

    while (!heap.empty()) {
        const size_t r = static_cast<size_t>(heap[0] & 0xFFFFFFFFu);
        TMidiEventRun& run = Runs[r];
        // The run at the top gives events until the next best run comes first.
        uint64_t next = UINT64_MAX;
        if (heap.size() > 1)
            next = heap.size() > 2 && heap[2] < heap[1] ? heap[2] : heap[1];
        uint64_t key = 0;
        do {
            emit(*run.First);
            ++run.First;
        } while (run.First != run.Last && (key = Key(run, r)) < next);
        if (run.First == run.Last) {
            heap[0] = heap.back();
            heap.pop_back();
        } else {
            heap[0] = key;
        }
        if (!heap.empty())
            SiftDown(heap, 0);
    }
}
