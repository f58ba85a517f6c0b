// SPDX-License-Identifier: MIT
// Every loader the benchmark compares, behind one face: Prepare readies a load
// and frees what the previous one kept (not timed), Load is the timed part.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct TLoadResult {
    long Events = -1;      // events of the file as the loader counts them; -1: it does not say
    long TotalTicks = -1;  // the song's length in ticks as the loader reports it; -1: it does not say
};

class TLoader {
public:
    virtual ~TLoader() = default;
    virtual void Prepare(const std::string& Path) = 0;
    // Throws std::runtime_error when the loader cannot load the file.
    virtual TLoadResult Load(const std::string& Path) = 0;
};

// The loaders run in a process of their own, in the order they are measured:
// the floor, ours, then the peers.
const std::vector<std::string>& NativeLoaderNames();
// nullptr for a name that is none of them.
std::unique_ptr<TLoader> NewLoader(const std::string& Name);

std::unique_ptr<TLoader> NewFloorLoader();
std::unique_ptr<TLoader> NewOurLoader();
std::unique_ptr<TLoader> NewFluidSynthLoader();
std::unique_ptr<TLoader> NewPortSmfLoader();
std::unique_ptr<TLoader> NewDrumstickLoader();
std::unique_ptr<TLoader> NewLibSmfLoader();
