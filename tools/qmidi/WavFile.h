// Writing 16-bit PCM WAV files as the sound arrives; the sizes in the header
// are filled in when the file is finished.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class TWavWriter {
public:
    TWavWriter() = default;
    ~TWavWriter();
    TWavWriter(const TWavWriter&) = delete;
    TWavWriter& operator=(const TWavWriter&) = delete;

    // False when the file cannot be created.
    bool Open(const std::string& Path, int SampleRate, int Channels);
    // Frames frames of Channels interleaved samples each. False on a write error.
    bool Write(const int16_t* Samples, int64_t Frames);
    // Completes the header and closes the file. False on an error, or when
    // the data is too long for a WAV file (4 GB).
    bool Finish();

private:
    std::FILE* FFile = nullptr;
    int FChannels = 2;
    uint64_t FDataBytes = 0;
};
