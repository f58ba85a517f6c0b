// SPDX-License-Identifier: MIT
#include "midi/FileStream.h"

#include "fileio/ReadWhole.h"
#include "fileio/WriteReplacing.h"

// Moves bytes between files and memory, and codes strings, big-endian integers and base-128
// quantities at one shared position, FPos. Decoding goes through ReadByte, which lowers FCnt and
// sets FPastEnd at the end; encoding goes through WriteByte, which overwrites or appends. A load
// replaces the data, limit and position only after the whole file has been read, so a failed load
// leaves the stream as it was.
void TMidiFileStream::LoadFromFile(const std::string& FileName, int64_t MaxSize)
{
    // Read through the one file reader: a FIFO, a device or a folder at the name is
    // refused without waiting on it, and so is a file over the limit, before a byte is read.
    TBytes data;
    try {
        data = qm::fileio::readWhole<TBytes>(FileName, static_cast<uint64_t>(MaxSize < 0 ? 0 : MaxSize));
    } catch (const qm::fileio::Error& e) {
        throw EMidiFileAccessError(e.what());
    }
    FData = std::move(data);
    ClearLimit();
    FPos = 0;
    FPastEnd = false;
}

void TMidiFileStream::SaveToFile(const std::string& FileName) const
{
    try {
        qm::fileio::writeReplacing(
            FileName, std::string_view(reinterpret_cast<const char*>(FData.data()), FData.size()));
    } catch (const qm::fileio::Error& e) {
        throw EMidiFileError(e.what());
    }
}

void TMidiFileStream::Skip(int64_t n)
{
    if (n <= 0)
        return;
    const size_t left = FPos < FEnd ? FEnd - FPos : 0;
    FPos += static_cast<uint64_t>(n) < left ? static_cast<size_t>(n) : left;
}

std::string TMidiFileStream::GetStr(int Cnt)
{
    std::string s;
    for (int i = 0; i < Cnt && !FPastEnd; ++i) {
        const int b = ReadByte();
        if (!FPastEnd)
            s.push_back(static_cast<char>(b));
    }
    return s;
}

int TMidiFileStream::GetInt(int Cnt)
{
    uint32_t v = 0;
    for (int i = 0; i < Cnt; ++i)
        v = (v << 8) | static_cast<uint32_t>(ReadByte());
    // Big-endian: the bytes 01 E0 give 480. With Cnt above 4 the earliest bytes are shifted out.
    return static_cast<int32_t>(v);
}

std::string TMidiFileStream::GetLenStr()
{
    return GetStr(ReadByte());
}

std::string TMidiFileStream::GetLenStrPlus()
{
    // The length byte stays in front of the text, so a length of 3 gives four characters.
    const int n = ReadByte();
    return std::string(1, static_cast<char>(n)) + GetStr(n);
}

int TMidiFileStream::GetLenInt()
{
    const int n = ReadByte();
    return GetInt(n);
}

void TMidiFileStream::WriteByte(uint8_t b)
{
    if (FPos < FData.size())
        FData[FPos] = b;
    else
        FData.push_back(b);
    // Under a limit FEnd stays put, so bytes appended beyond it cannot be read until ClearLimit.
    if (!FLimited)
        FEnd = FData.size();
    ++FPos;
}

void TMidiFileStream::SetStr(const std::string& str)
{
    for (char c : str)
        WriteByte(static_cast<uint8_t>(c));
}

void TMidiFileStream::SetInt(int Cnt, int Value)
{
    const uint32_t v = static_cast<uint32_t>(Value);
    // Shifting a 32-bit value by 32 or more is undefined, hence zeros for bytes above the fourth.
    for (int i = Cnt - 1; i >= 0; --i)
        WriteByte(static_cast<uint8_t>(i < 4 ? (v >> (8 * i)) & 0xFF : 0));
}

int TMidiFileStream::SetDelt(int Value)
{
    uint32_t v = static_cast<uint32_t>(Value < 0 ? 0 : Value);
    uint8_t digits[5];
    int n = 0;
    do {
        digits[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0 && n < 5);
    // Digits were collected lowest first: 480 gives 60 then 03 (hex), and is written as 83 60.
    for (int i = n - 1; i >= 0; --i)
        WriteByte(static_cast<uint8_t>(digits[i] | (i > 0 ? 0x80 : 0)));
    return n;
}

void TMidiFileStream::BackBuf()
{
    if (FPos > 0)
        --FPos;
    ++FCnt;
}
