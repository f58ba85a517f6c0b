// The peers the loader is measured against: libsmf in this process, mido in
// a Python subprocess.
#pragma once

#include <cstddef>
#include <string>

// libsmf: loads the file; nullptr when it cannot. Free with SmfFree.
void* SmfLoad(const std::string& Path);
void SmfFree(void* Song);
long SmfEventCount(void* Song);

struct TMidoRun {
    bool Ok = false;
    double WallSeconds = 0;  // the whole subprocess, interpreter start included
    double LoadSeconds = 0;  // mido.MidiFile alone, as the script measures it
    long Events = 0;
    long HeldBytes = 0;      // with Memory: bytes Python holds for the loaded song
};

TMidoRun MidoLoad(const std::string& Path, bool Memory);
