// SPDX-License-Identifier: MIT
// The in-memory byte stream a Standard MIDI File is read from (and written
// to by tools and tests). Reads past the end of the data deliver 0 and set
// PastEnd(); they never touch memory outside the data.
#pragma once

#include "MidiExport.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "BigBlocks.h"

// A file that cannot be read as a song. The message is one line.
class QM_MIDI_API EMidiFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file itself could not be read (missing, not a regular file, over the size limit,
// unreadable): nothing of its contents was looked at. The message names the file and the
// cause.
class QM_MIDI_API EMidiFileAccessError : public EMidiFileError {
public:
    using EMidiFileError::EMidiFileError;
};

class QM_MIDI_API TMidiFileStream {
public:
    // Files larger than this are refused by default; a song is a few megabytes at most.
    static constexpr int64_t MaxFileSize = 256 * 1024 * 1024;

    TMidiFileStream() = default;
    explicit TMidiFileStream(const std::vector<uint8_t>& aData) : FData(aData.begin(), aData.end()), FEnd(FData.size()) {}

    // Replaces the contents with the whole file, which must be a regular file of at
    // most MaxSize bytes (a FIFO or a device is refused without waiting on it); throws
    // EMidiFileAccessError naming the file and the cause.
    void LoadFromFile(const std::string& FileName, int64_t MaxSize = MaxFileSize);
    // Writes the contents to a new file renamed over FileName; throws EMidiFileError.
    void SaveToFile(const std::string& FileName) const;

    // Bytes still to be read in the current chunk; every read byte lowers it.
    // Wide enough that a chunk length of up to 2^32 - 1 can count down past zero.
    int64_t FCnt = 0;

    std::string GetStr(int Cnt);
    int GetInt(int Cnt);
    int GetDelt()
    {
        // Base-128 digits, most significant first, bit 7 set on all but the
        // last. A quantity that runs off the end of the data ends there.
        uint32_t v = 0;
        for (;;) {
            const int b = ReadByte();
            if (FPastEnd)
                break;
            v = (v << 7) | static_cast<uint32_t>(b & 0x7F);
            if ((b & 0x80) == 0)
                break;
        }
        // More than four digits is not a valid quantity; keep it non-negative.
        return static_cast<int>(v & 0x7FFFFFFF);
    }
    std::string GetLenStr();
    std::string GetLenStrPlus();
    int GetLenInt();

    void SetStr(const std::string& str);
    void SetInt(int Cnt, int Value);
    int SetDelt(int Value);

    void SetCount(int64_t cnt) { FCnt = cnt; }
    bool CheckCount() const { return FCnt <= 0; }
    void BackBuf();

    // One byte; 0 past the end of the data (or of the limit).
    int ReadByte()
    {
        --FCnt;
        if (FPos >= FEnd) {
            FPastEnd = true;
            return 0;
        }
        return FData[FPos++];
    }
    // The byte Ahead places after the position, without reading it; 0 where
    // a read would find none (as ReadByte gives).
    int PeekByte(size_t Ahead) const { return FPos + Ahead < FEnd ? FData[FPos + Ahead] : 0; }
    // Moves the position forward by n bytes, at most to the end of the data.
    void Skip(int64_t n);

    // Reads stop at aEnd (a chunk's declared end) as they do at the end of the
    // data, so that a damaged event cannot carry the reader into the next chunk.
    void SetLimit(size_t aEnd)
    {
        FLimited = true;
        FEnd = aEnd < FData.size() ? aEnd : FData.size();
    }
    void ClearLimit()
    {
        FLimited = false;
        FEnd = FData.size();
    }

    size_t Size() const { return FData.size(); }
    size_t Position() const { return FPos; }
    void SetPosition(size_t aPos) { FPos = aPos < FData.size() ? aPos : FData.size(); }
    bool Eof() const { return FPos >= FEnd; }
    // A read asked for a byte past the end of the data.
    bool PastEnd() const { return FPastEnd; }
    void ClearPastEnd() { FPastEnd = false; }
    // The file's bytes: a song's file is a large array.
    using TBytes = std::vector<uint8_t, TBigBlockBufferAllocator<uint8_t>>;
    const TBytes& Data() const { return FData; }

private:
    void WriteByte(uint8_t b);

    TBytes FData;
    size_t FEnd = 0;  // reads stop here: the end of the data or the limit
    bool FLimited = false;
    size_t FPos = 0;
    bool FPastEnd = false;
};
