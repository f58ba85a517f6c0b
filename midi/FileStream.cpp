#include "midi/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// Closes the file however the read ends.
class TFileHandle {
public:
    explicit TFileHandle(int aFd) : FFd(aFd) {}
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle() { ::close(FFd); }
    int Fd() const { return FFd; }

private:
    int FFd;
};

}  // namespace

void TMidiFileStream::LoadFromFile(const std::string& FileName)
{
    const TFileHandle file(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Fd() < 0)
        throw EMidiFileError("Cannot open file " + FileName + ": " + std::strerror(errno));
    // A regular file tells its size: the whole of it comes in one read into a
    // buffer of that size, and the next read finds the end (a file that grew
    // meanwhile goes on in pieces). The size of a special file cannot be
    // trusted: it is read in pieces until its end.
    constexpr size_t piece = 1 << 16;
    size_t room = piece;
    struct stat st {};
    if (::fstat(file.Fd(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_size >= MaxFileSize)
            throw EMidiFileError("File " + FileName + " is too large for a MIDI file");
        room = static_cast<size_t>(st.st_size) + 1;
    }
    TBytes data;
    data.reserve(room);
    for (;;) {
        const size_t old = data.size();
        if (old == data.capacity()) {
            if (static_cast<int64_t>(old) >= MaxFileSize)
                throw EMidiFileError("File " + FileName + " is too large for a MIDI file");
            data.reserve(old + std::max(piece, old));
        }
        data.resize(data.capacity());  // the new room is not written before the read fills it
        const ssize_t n = ::read(file.Fd(), data.data() + old, data.size() - old);
        data.resize(old + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            throw EMidiFileError("Cannot read file " + FileName);
    }
    if (data.capacity() - data.size() > data.size() / 8)
        data.shrink_to_fit();  // a file of unknown size grew by doubling
    FData = std::move(data);
    ClearLimit();
    FPos = 0;
    FPastEnd = false;
}

void TMidiFileStream::SaveToFile(const std::string& FileName) const
{
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(FData.data()), static_cast<std::streamsize>(FData.size()));
    if (!out)
        throw EMidiFileError("Cannot write file " + FileName);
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
    return static_cast<int32_t>(v);
}

std::string TMidiFileStream::GetLenStr()
{
    return GetStr(ReadByte());
}

std::string TMidiFileStream::GetLenStrPlus()
{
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
