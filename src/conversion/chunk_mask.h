// SPDX-License-Identifier: GPL-3.0-or-later
// The chunk every whole-chunk loop of the core takes at a time, the fast stage
// (chunk_bytes.h) and the line-break translations (chunk_lanes.h) alike: as
// many units as a mask has bits, bit i for unit i.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kChunkSize = 64;

// Clears the bits below `from` (which may lie past the chunk).
inline std::uint64_t MaskFrom(std::uint64_t mask, std::size_t from) noexcept {
    return from >= kChunkSize ? 0 : mask & (~std::uint64_t{0} << from);
}
