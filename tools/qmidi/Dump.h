// SPDX-License-Identifier: MIT
// qmidi dump FILE: the song as the component reads it.
#pragma once

#include <iosfwd>
#include <string>

// Prints the header values, then every event with its tick, milliseconds,
// track, kind and data. Returns the exit code: 0, or 1 after one line on Err
// when the file cannot be read.
int QmidiDump(const std::string& FileName, std::ostream& Out, std::ostream& Err);
