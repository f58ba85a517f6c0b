// SPDX-License-Identifier: MIT
#pragma once
#include <stdexcept>
#include <string>

namespace tk {

// A failure that ends the current event handler. The event loop catches it at the
// dispatch boundary and shows its message (UTF-8) in the error box; the program goes on.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tk
