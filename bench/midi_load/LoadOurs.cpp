// SPDX-License-Identifier: MIT
// Ours: TMidiPlayV::LoadFromFile into a component with no outputs.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Loaders.h"
#include "midi/MidiPlayV.h"

namespace {

// The smallest song there is: one track with its end. Loaded between the
// timed loads, so that freeing the big song is not timed.
constexpr unsigned char EmptySong[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                                       'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};

class TOurLoader : public TLoader {
public:
    TOurLoader() : FMidi(Setup()) {}
    ~TOurLoader() override
    {
        if (!FEmptyPath.empty())
            std::filesystem::remove(FEmptyPath);
    }

    void Prepare(const std::string&) override
    {
        if (FLoaded) {
            FMidi.LoadFromFile(EmptyPath());
            FLoaded = false;
        }
    }
    TLoadResult Load(const std::string& Path) override
    {
        if (!FMidi.LoadFromFile(Path))
            throw std::runtime_error("LoadFromFile refused " + Path);
        FLoaded = true;
        return {};
    }

private:
    // Written after the first load, not before: writing a file would first
    // use the stream library and the heap, which the first load must do itself.
    const std::string& EmptyPath()
    {
        if (FEmptyPath.empty()) {
            FEmptyPath = (std::filesystem::temp_directory_path() / ("qm_bench_empty_" + std::to_string(::getpid()) + ".mid")).string();
            std::ofstream(FEmptyPath, std::ios::binary).write(reinterpret_cast<const char*>(EmptySong), sizeof EmptySong);
        }
        return FEmptyPath;
    }
    static TMidiPlayVSetup Setup()
    {
        TMidiPlayVSetup setup;
        setup.Backends = {};
        return setup;
    }

    TMidiPlayV FMidi;
    std::string FEmptyPath;
    bool FLoaded = false;
};

}  // namespace

std::unique_ptr<TLoader> NewOurLoader()
{
    return std::make_unique<TOurLoader>();
}
