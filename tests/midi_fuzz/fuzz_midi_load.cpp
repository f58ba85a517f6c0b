// SPDX-License-Identifier: MIT
// Fuzz target: any bytes given to LoadFromFile load or give EMidiFileError;
// then every event is converted to text, put into the controller model and
// played into no output.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "midi/Events.h"
#include "midi/FileStream.h"
#include "midi/MidiPlayV.h"

namespace {

std::string TempPath()
{
    const std::filesystem::path dir =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    return (dir / ("qm_fuzz_midi_" + std::to_string(::getpid()) + ".mid")).string();
}

TMidiPlayV& Player()
{
    static std::unique_ptr<TMidiPlayV> midi = [] {
        TMidiPlayVSetup setup;
        setup.Backends = {};  // no system device
        return std::make_unique<TMidiPlayV>(setup);
    }();
    return *midi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const std::string path = TempPath();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr)
            return 0;
        std::fwrite(Data, 1, Size, f);
        std::fclose(f);
    }
    TMidiPlayV& midi = Player();
    midi.SetKaraokeMode(Size > 0 && (Data[Size - 1] & 1) != 0);
    try {
        midi.LoadFromFile(path);
    } catch (const EMidiFileError&) {
        return 0;
    }
    size_t text = 0;
    for (TMidiEventItemStanderd* e : midi.Events()) {
        text += e->DataToStr().size() + e->DumpToStr().size();
        e->PutData();
        e->OutData();
    }
    // Event times stop at the largest int (a crafted tempo can reach it).
    const int last = midi.Events()[midi.Events().Count() - 1]->Ms();
    const int beyond = last > std::numeric_limits<int>::max() - 1000 ? std::numeric_limits<int>::max() : last + 1000;
    for (int ms : {0, 1, last / 2, last, beyond})
        midi.TickToTime(midi.TimeToTick(ms));
    midi.Title();
    (void)text;
    return 0;
}
