// SPDX-License-Identifier: MIT
#pragma once
// The save's companion: what files/save.dat cannot hold (the player character's position
// and facing), kept beside it in files/save.pos. The companion names the save it belongs
// to by a checksum of the save's bytes, so a save written without it, or by another
// program, or replaced later, is never given a stale position.
#include <optional>
#include <string>
#include <string_view>

#include "game/form/GameFiles.h"

namespace qm::saveposition {

inline constexpr const char* kPath = "files/save.pos";

struct Position {
    int x = 0;
    bool facingLeft = false;
};

// The bytes of a companion holding `pos` for the save whose bytes are `save`.
std::string format(const Position& pos, std::string_view save);

// The position held by a companion's bytes when they are well formed and belong to the
// save whose bytes are `save`; nothing otherwise (another save's companion, a damaged one).
std::optional<Position> parse(std::string_view bytes, std::string_view save);

// Where the companion is read from, or written to.
std::string path(gamefiles::Use use = gamefiles::Use::Read);

}  // namespace qm::saveposition
