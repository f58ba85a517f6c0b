// SPDX-License-Identifier: MIT
#pragma once
// How large each kind of file may be. Far above anything the game's own files need, far
// below what would hold up the game or flood its memory: a file over its limit is
// refused before a byte of it is read.
#include <cstdint>

namespace qm::fileio::limit {

inline constexpr std::uint64_t kKB = 1024;
inline constexpr std::uint64_t kMB = 1024 * kKB;

// A tune the game plays (qmidi allows larger songs, see TMidiFileStream::MaxFileSize).
inline constexpr std::uint64_t kTune = 8 * kMB;
inline constexpr std::uint64_t kPicture = 16 * kMB;
inline constexpr std::uint64_t kScript = 1 * kMB;
// The item table and the no-target table.
inline constexpr std::uint64_t kTable = 256 * kKB;
inline constexpr std::uint64_t kSettings = 64 * kKB;
inline constexpr std::uint64_t kSeenLines = 64 * kKB;
inline constexpr std::uint64_t kSave = 64 * kKB;

}  // namespace qm::fileio::limit
