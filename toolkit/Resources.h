// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tk {

// The data set built into the program. Types are "JPEG", "BITMAP" and "TEXT";
// names are matched without regard to letter case ("bg101" finds BG101).
std::optional<std::span<const std::uint8_t>> findResource(std::string_view type, std::string_view name);

}  // namespace tk
