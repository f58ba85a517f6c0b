// SPDX-License-Identifier: MIT
// Renders a Standard MIDI File to a 16-bit stereo WAV file with the built-in
// synthesizer, faster than real time and without a sound device.
//   render SONG.mid OUT.wav
#include <quillmarsh/midi/midi.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void PutLe(std::vector<uint8_t>& Out, uint32_t Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) Out.push_back(static_cast<uint8_t>(Value >> (8 * i)));
}

// The 44-byte header of a PCM WAV file holding DataBytes bytes of sound.
std::vector<uint8_t> WavHeader(int SampleRate, uint32_t DataBytes) {
    std::vector<uint8_t> h{'R', 'I', 'F', 'F'};
    PutLe(h, 36 + DataBytes, 4);
    for (char c : std::string("WAVEfmt ")) h.push_back(static_cast<uint8_t>(c));
    PutLe(h, 16, 4);                 // size of the format chunk
    PutLe(h, 1, 2);                  // PCM
    PutLe(h, 2, 2);                  // stereo
    PutLe(h, SampleRate, 4);
    PutLe(h, SampleRate * 4, 4);     // bytes a second
    PutLe(h, 4, 2);                  // bytes a frame
    PutLe(h, 16, 2);                 // bits a sample
    for (char c : std::string("data")) h.push_back(static_cast<uint8_t>(c));
    PutLe(h, DataBytes, 4);
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render SONG.mid OUT.wav\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "render: cannot write %s\n", argv[2]);
        return 1;
    }
    TMidiRenderOptions options;
    options.TailMs = 500;  // let the last notes ring
    const int rate = static_cast<int>(options.Synth.SampleRate);
    std::vector<uint8_t> header = WavHeader(rate, 0);
    std::fwrite(header.data(), 1, header.size(), out);

    // The sink receives the sound in order, on this thread.
    const TMidiRenderResult r = MidiRenderFile(argv[1], options, [&](const int16_t* LeftRight, int Frames) {
        return std::fwrite(LeftRight, 4, Frames, out) == static_cast<size_t>(Frames);
    });
    if (!r.Ok) {
        std::fprintf(stderr, "render: %s\n", r.Error.c_str());
        std::fclose(out);
        std::remove(argv[2]);
        return 1;
    }
    header = WavHeader(rate, static_cast<uint32_t>(r.Frames * 4));
    std::fseek(out, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), out);
    if (std::fclose(out) != 0) return 1;
    std::printf("%s: %.3f s\n", argv[2], static_cast<double>(r.Frames) / rate);
    return 0;
}
