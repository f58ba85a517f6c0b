// SPDX-License-Identifier: MIT
#include "Loaders.h"

#include "FloorDecode.h"

namespace {

// FloorDecode keeps nothing between loads, so Prepare has nothing to free.
class TFloorLoader : public TLoader {
public:
    void Prepare(const std::string&) override {}
    TLoadResult Load(const std::string& Path) override
    {
        const TFloorCount count = FloorDecode(Path);
        return {count.Events, count.TotalTicks};
    }
};

struct TNamedLoader {
    const char* Name;
    std::unique_ptr<TLoader> (*Make)();
};

// The row order is the order NativeLoaderNames reports, and NewLoader searches the same rows, so a
// loader added here is known to both. The rows hold functions, not loaders: none is built until
// its name is asked for.
constexpr TNamedLoader Named[] = {
    {"floor", NewFloorLoader},
    {"LoadFromFile", NewOurLoader},
    {"fluidsynth", NewFluidSynthLoader},
    {"portsmf", NewPortSmfLoader},
    {"drumstick", NewDrumstickLoader},
    {"libsmf", NewLibSmfLoader},
};

}  // namespace

std::unique_ptr<TLoader> NewFloorLoader()
{
    return std::make_unique<TFloorLoader>();
}

const std::vector<std::string>& NativeLoaderNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TNamedLoader& l : Named)
            n.push_back(l.Name);
        return n;
    }();
    return names;
}

std::unique_ptr<TLoader> NewLoader(const std::string& Name)
{
    // Name is a std::string, so this compares the text, not pointers, and case matters.
    for (const TNamedLoader& l : Named)
        if (Name == l.Name)
            return l.Make();
    return nullptr;
}
