// SPDX-License-Identifier: MIT
#pragma once
// What every fuzz target of the game's readers shares: the input as bytes and as the
// lines a script or table decodes to, and a quiet headless application.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Error.h"
#include "toolkit/Text.h"

namespace qmfuzz {

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, std::size_t size) { return {data, size}; }
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The lines a script file of these bytes decodes to, or nothing when it does not decode.
inline std::vector<std::u16string> lines(const std::uint8_t* data, std::size_t size) {
    try {
        return tk::splitLines(tk::decodeText(bytes(data, size), "fuzz input"));
    } catch (const tk::Error&) {
        return {};
    }
}

// The headless application, made once; errors are recorded, never shown.
inline tk::Application& app() {
    static tk::Application& a = [] () -> tk::Application& {
        auto& instance = tk::Application::instance();
        instance.initialize(tk::Application::Mode::Headless);
        return instance;
    }();
    return a;
}

}  // namespace qmfuzz
