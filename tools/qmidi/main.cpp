// SPDX-License-Identifier: MIT
// qmidi: the sequencer component on its own, from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include <iostream>

#include "tools/qmidi/Commands.h"
#include "tools/qmidi/Dump.h"

namespace {

// Picks the command from the first argument and hands it the rest; the command's result becomes
// the exit code. Options in front of a command are answered or refused before that. A command line
// that cannot be used gives exit code 2 with the usage text on stderr, while --help prints the
// same text to stdout and succeeds.
void Usage(std::FILE* To = stderr) {
    std::fprintf(To,
                 "usage: qmidi list\n"
                 "       qmidi dump FILE\n"
                 "       qmidi play FILE [--device N] [--speed X] [--from MS | --at MEASURE:BEAT]\n"
                 "                       [--loop FROM_M:FROM_B-TO_M:TO_B [--repeat N] | --loop auto] [--metronome]\n"
                 "                       [--karaoke]\n"
                 "       qmidi render FILE OUT.wav [--speed X] [--from MS | --at MEASURE:BEAT]\n"
                 "                       [--loop FROM_M:FROM_B-TO_M:TO_B | --loop auto] [--repeat N] [--tail MS]\n"
                 "       qmidi --help | --version\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage();
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        Usage(stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::printf("qmidi %s\n", QM_VERSION);
        return 0;
    }
    // play and render read their own options; anywhere else an option is one qmidi does not know.
    const std::size_t checked = (args[0] == "play" || args[0] == "render") ? 1 : args.size();
    for (std::size_t i = 0; i < checked; ++i) {
        // A lone "-" passes as an ordinary argument, so "dump -" reaches QmidiDump.
        if (args[i].size() > 1 && args[i][0] == '-') {
            std::fprintf(stderr, "qmidi: unknown option '%s'\n", args[i].c_str());
            Usage();
            return 2;
        }
    }
    // Copied before the erase, which moves the first real argument into args[0].
    const std::string cmd = args[0];
    args.erase(args.begin());
    // A wrong number of arguments matches none of these branches: "list x" falls through to the
    // usage text.
    if (cmd == "list" && args.empty()) return QmidiList();
    if (cmd == "dump" && args.size() == 1) return QmidiDump(args[0], std::cout, std::cerr);
    if ((cmd == "play" || cmd == "render") && !args.empty()) {
        const int status = cmd == "play" ? QmidiPlay(args) : QmidiRender(args);
        // Other failures return a different code, such as 1 for an unreadable file, and leave the
        // usage text out.
        if (status == 2) Usage();  // a bad option: the command has said which
        return status;
    }
    Usage();
    return 2;
}
