// SPDX-License-Identifier: MIT
#include "tools/qmidi/WavFile.h"

#include <string_view>
#include <vector>

namespace {

// Writes a WAV file piece by piece through ReplacingWriter, with its numbers stored low byte
// first. The calls go Open, Write as often as needed, then Finish: Open writes a header with a
// data size of 0, Write appends samples and counts their bytes, and Finish fills in the real sizes
// and commits. When the writer throws, Fail keeps the message and drops the file, after which
// Write and Finish return false until the next Open.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* Tag) { b.insert(b.end(), Tag, Tag + 4); }

constexpr long kHeaderBytes = 44;

// The first size leaves out the 8 bytes up to its own end, hence 44 - 8 = 36 plus the data. The
// length must stay equal to kHeaderBytes, from which Finish finds the data size.
std::vector<uint8_t> Header(int SampleRate, int Channels, uint32_t DataBytes) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 36 + DataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, Channels);
    Put32(b, SampleRate);
    Put32(b, SampleRate * Channels * 2);
    Put16(b, Channels * 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, DataBytes);
    return b;
}

// The view borrows the bytes, so the vector must outlive its use.
std::string_view View(const std::vector<uint8_t>& b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

}  // namespace

bool TWavWriter::Fail(const std::exception& e) {
    FError = e.what();
    Discard();
    return false;
}

bool TWavWriter::Open(const std::string& Path, int SampleRate, int Channels) {
    FError.clear();
    try {
        FFile = std::make_unique<qm::fileio::ReplacingWriter>(Path);
        FChannels = Channels;
        FDataBytes = 0;
        FFile->write(View(Header(SampleRate, Channels, 0)));
    } catch (const std::exception& e) {
        return Fail(e);
    }
    return true;
}

bool TWavWriter::Write(const int16_t* Samples, int64_t Frames) {
    if (!FFile) return false;
    std::vector<uint8_t> b;
    b.reserve(static_cast<size_t>(Frames * FChannels * 2));
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE, stored as FE FF.
    for (int64_t i = 0; i < Frames * FChannels; ++i) Put16(b, static_cast<uint16_t>(Samples[i]));
    FDataBytes += b.size();
    try {
        FFile->write(View(b));
    } catch (const std::exception& e) {
        return Fail(e);
    }
    return true;
}

bool TWavWriter::Finish() {
    if (!FFile) return false;
    // Keeps 36 + FDataBytes within 32 bits. The message is built before Discard, which releases
    // the FFile it reads the name from.
    if (FDataBytes > 0xFFFFFFFFull - 36) {
        FError = "cannot write \"" + FFile->target() + "\": the sound is too long for a WAV file (4 GB)";
        Discard();
        return false;
    }
    try {
        // The sample rate sits at byte 24 and is kept; the two sizes are rewritten.
        std::vector<uint8_t> riff, data;
        Put32(riff, static_cast<uint32_t>(36 + FDataBytes));
        Put32(data, static_cast<uint32_t>(FDataBytes));
        FFile->writeAt(4, View(riff));
        FFile->writeAt(kHeaderBytes - 4, View(data));
        FFile->commit();
    } catch (const std::exception& e) {
        return Fail(e);
    }
    FFile.reset();
    return true;
}

void TWavWriter::Discard() {
    if (FFile) FFile->discard();
    FFile.reset();
}
