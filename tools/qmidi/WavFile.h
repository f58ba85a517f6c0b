// SPDX-License-Identifier: MIT
// Writing 16-bit PCM WAV files as the sound arrives, through the one file
// writer: the sound goes into a new file beside the output, whose header
// sizes are filled in when it is finished; only then does it take the
// output's name. An unfinished file never appears at the output's name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fileio/WriteReplacing.h"

class TWavWriter {
public:
    TWavWriter() = default;
    // An unfinished file is discarded.
    ~TWavWriter() = default;
    TWavWriter(const TWavWriter&) = delete;
    TWavWriter& operator=(const TWavWriter&) = delete;

    // False when the file cannot be created; Error() says why.
    bool Open(const std::string& Path, int SampleRate, int Channels);
    // Frames frames of Channels interleaved samples each. False on a write error.
    bool Write(const int16_t* Samples, int64_t Frames);
    // Completes the header and puts the file at its name. False on an error, or
    // when the data is too long for a WAV file (4 GB); the file is then discarded.
    bool Finish();
    // Drops the unfinished file; the output keeps what it held.
    void Discard();

    // What went wrong, naming the file and the cause.
    const std::string& Error() const { return FError; }

private:
    bool Fail(const std::exception& e);

    std::unique_ptr<qm::fileio::ReplacingWriter> FFile;
    int FChannels = 2;
    uint64_t FDataBytes = 0;
    std::string FError;
};
