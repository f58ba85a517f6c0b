// SPDX-License-Identifier: MIT
#pragma once
// A file that cannot be read or written as asked. The message names the file and, when
// the system refused, the system's own words for why.
#include <stdexcept>
#include <string>

namespace qm::fileio {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<doing> "<path>": <the system's text for err>"
Error systemError(const std::string& doing, const std::string& path, int err);

}  // namespace qm::fileio
