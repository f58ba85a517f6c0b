#include "tools/qmidi/WavFile.h"

#include <vector>

namespace {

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

}  // namespace

TWavWriter::~TWavWriter() {
    if (FFile) std::fclose(FFile);
}

bool TWavWriter::Open(const std::string& Path, int SampleRate, int Channels) {
    FFile = std::fopen(Path.c_str(), "wb");
    if (!FFile) return false;
    FChannels = Channels;
    FDataBytes = 0;
    const auto h = Header(SampleRate, Channels, 0);
    return std::fwrite(h.data(), 1, h.size(), FFile) == h.size();
}

bool TWavWriter::Write(const int16_t* Samples, int64_t Frames) {
    if (!FFile) return false;
    std::vector<uint8_t> b;
    b.reserve(static_cast<size_t>(Frames * FChannels * 2));
    for (int64_t i = 0; i < Frames * FChannels; ++i) Put16(b, static_cast<uint16_t>(Samples[i]));
    FDataBytes += b.size();
    return std::fwrite(b.data(), 1, b.size(), FFile) == b.size();
}

bool TWavWriter::Finish() {
    if (!FFile) return false;
    bool ok = FDataBytes <= 0xFFFFFFFFull - 36;
    if (ok) {
        // The sample rate sits at byte 24 and is kept; the two sizes are rewritten.
        std::vector<uint8_t> riff, data;
        Put32(riff, static_cast<uint32_t>(36 + FDataBytes));
        Put32(data, static_cast<uint32_t>(FDataBytes));
        ok = std::fseek(FFile, 4, SEEK_SET) == 0 && std::fwrite(riff.data(), 1, 4, FFile) == 4 &&
             std::fseek(FFile, kHeaderBytes - 4, SEEK_SET) == 0 && std::fwrite(data.data(), 1, 4, FFile) == 4;
    }
    ok = (std::fclose(FFile) == 0) && ok;
    FFile = nullptr;
    return ok;
}
