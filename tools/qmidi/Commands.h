// SPDX-License-Identifier: MIT
// The commands of qmidi; each returns the program's exit code.
#pragma once

#include <string>
#include <vector>

// qmidi list
int QmidiList();
// qmidi play FILE [options]
int QmidiPlay(const std::vector<std::string>& Args);
// qmidi render FILE OUT.wav [options]
int QmidiRender(const std::vector<std::string>& Args);
// qmidi dump FILE: Dump.h
