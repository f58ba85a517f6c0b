// qmidi: the sequencer component on its own, from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include <iostream>

#include "tools/qmidi/Commands.h"
#include "tools/qmidi/Dump.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: qmidi list\n"
                 "       qmidi dump FILE\n"
                 "       qmidi play FILE [--device N] [--speed X] [--from MS | --at MEASURE:BEAT]\n"
                 "                       [--loop FROM_M:FROM_B-TO_M:TO_B] [--metronome] [--karaoke]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage();
        return 2;
    }
    const std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "list" && args.empty()) return QmidiList();
    if (cmd == "dump" && args.size() == 1) return QmidiDump(args[0], std::cout, std::cerr);
    if (cmd == "play" && !args.empty()) return QmidiPlay(args);
    Usage();
    return 2;
}
