// SPDX-License-Identifier: GPL-3.0-or-later
// What the fast stage assumes of the blocks it is handed and promises of what it
// returns (the contract at the top of fast_stage.cpp), as predicates its entry
// points check in debug builds.
#pragma once

#include "conversion/pass_values.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace stage_entry {

// Whether data[0, size) is a range of whole units the stage may walk: there
// when it is not empty, on a unit's alignment, and short of the address
// space's end, so that no index the stage computes wraps.
template <class Unit> bool IsUnitRange(const Unit* data, std::size_t size) {
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t room = std::numeric_limits<std::uintptr_t>::max() - at;
    return (data != nullptr || size == 0) && at % alignof(Unit) == 0 && size <= room / sizeof(Unit);
}

// Whether the bytes a[0, aSize) and b[0, bSize) share none: a stage whose output
// grows writes it apart from its input.
inline bool AreApart(const void* a, std::size_t aSize, const void* b, std::size_t bSize) {
    const auto aAt = reinterpret_cast<std::uintptr_t>(a);
    const auto bAt = reinterpret_cast<std::uintptr_t>(b);
    return aAt + aSize <= bAt || bAt + bSize <= aAt;
}

// Whether a block's result keeps the stage's promises: the next pass starts
// within the block, the output is no longer than the input it came from, and
// a stage that rewrites in place (`inPlace`: the line-break modes) wrote as
// many units as it read.
inline bool IsStageResult(const BlockResult& result, std::size_t size, bool inPlace) {
    return result.consumed <= size && result.produced <= result.consumed &&
           (!inPlace || result.produced == result.consumed) && result.passes >= 0 &&
           static_cast<std::uint64_t>(result.passes) <= result.consumed;
}

} // namespace stage_entry
