// SPDX-License-Identifier: MIT
// The memory a load may take: 64 bytes for each byte of the file and 16 MB
// besides. A file's numbers can ask for far more than its bytes carry (one
// delta of millions of quarter notes makes a beat grid of gigabytes, a
// display-dots message of ten bytes a kilobyte of dots); past the budget the
// load is refused with an error instead of taking the machine's memory.
#pragma once

#include "MidiExport.h"

#include <cstddef>

#include "FileStream.h"

// The load would take more memory than its file's size allows.
class QM_MIDI_API EMidiLoadBudget : public EMidiFileError {
public:
    using EMidiFileError::EMidiFileError;
};

class QM_MIDI_API TMidiLoadBudget {
public:
    static constexpr size_t BytesPerFileByte = 64;
    static constexpr size_t BaseBytes = size_t{16} << 20;

    // A new load of a file of FileBytes bytes (which the load holds itself).
    void Start(size_t FileBytes)
    {
        FLimit = BaseBytes + BytesPerFileByte * FileBytes;
        FHeld = FileBytes;
    }
    // Counts bytes the song holds outside the lists the loader measures
    // itself (byte lists, texts, dots of the long events).
    void Take(size_t Bytes) { FHeld += Bytes; }
    // Whether the load may go on to hold Listed bytes in its lists and
    // More bytes besides what it holds now.
    bool Allows(size_t Listed, size_t More) const { return FHeld + Listed <= FLimit && More <= FLimit - FHeld - Listed; }
    size_t Limit() const { return FLimit; }

private:
    size_t FLimit = BaseBytes;
    size_t FHeld = 0;
};
