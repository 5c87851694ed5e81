// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/filter_steps.h"

#include "conversion/fast_stage.h"
#include "conversion/unit_search.h"

#include <cstring>
#include <type_traits>

namespace {

constexpr unsigned char kCr = byte_value::Cr;
constexpr unsigned char kLf = byte_value::Lf;
constexpr unsigned char kTab = byte_value::Tab;
constexpr unsigned char kSpace = byte_value::Space;
constexpr unsigned char kHyphen = byte_value::Hyphen;

// Bytes go first through the fast stage (fast_stage.h); 16-bit units have none.
template <class Unit> constexpr bool kHasFastStage = std::is_same_v<Unit, unsigned char>;

// Both line-break modes write exactly as many units as they read (save the one
// slack space), so they rewrite the block where it stands. Each block goes
// first through the fast stage (fast_stage.h) and then through the general
// loop below, which finishes the block: it knows where the block ends and
// whether the input ends there.

template <class Unit>
BlockResult RemoveEmptyLinesBlock(Unit* data, std::size_t size, bool inputEnds) {
    BlockResult result;
    std::size_t at = 0;
    if constexpr (kHasFastStage<Unit>) {
        result = RemoveEmptyLinesChunks(data, size);
        at = result.consumed;
        result.produced = 0; // counted from `at` below
    }
    for (;;) {
        const std::size_t cr = FindUnit(data, at, size, kCr);
        result.passes += static_cast<std::int64_t>(cr - at);
        at = cr;
        if (at == size) {
            break;
        }
        // CR y ...: is there a y, and what follows it?
        const std::size_t left = size - at;
        if (left < 3 && !inputEnds) {
            break;
        }
        if (left <= 2) { // CR at the end, or CR y at the end: copied
            at = size;
            ++result.passes;
            break;
        }
        if (data[at + 2] != kCr) { // CR y z: copied
            at += 3;
            ++result.passes;
            continue;
        }
        if (left == 3) { // CR y CR w, but w is past the block
            if (!inputEnds) {
                break;
            }
            data[at + 2] = kSpace; // w is missing: both spaces still go out
            data[at + 3] = kSpace;
            result.produced = 1; // the slack unit, counted below
            at = size;
            ++result.passes;
            break;
        }
        data[at + 2] = kSpace;
        data[at + 3] = kSpace;
        at += 4;
        ++result.passes;
    }
    result.consumed = at;
    result.produced += at;
    return result;
}

template <class Unit>
BlockResult RemoveFormattingBlock(Unit* data, std::size_t size, bool inputEnds) {
    BlockResult result;
    std::size_t at = 0;
    if constexpr (kHasFastStage<Unit>) {
        result = RemoveFormattingChunks(data, size);
        at = result.consumed;
    }
    for (;;) {
        const std::size_t cr = FindUnit(data, at, size, kCr);
        result.passes += static_cast<std::int64_t>(cr - at);
        at = cr;
        if (at == size) {
            break;
        }
        const std::size_t left = size - at;
        if (left < 3 && !inputEnds) {
            break;
        }
        if (left <= 2) { // CR, or CR y, at the end: the line break stays as it stood
            at = size;
            ++result.passes;
            break;
        }
        const Unit next = data[at + 2];
        if (next == kHyphen || next == kSpace || next == kTab) {
            data[at + 1] = kLf; // CR stays where it is
        } else {
            data[at] = kSpace;
            data[at + 1] = kSpace;
        }
        at += 3;
        ++result.passes;
    }
    result.consumed = at;
    result.produced = at;
    return result;
}

// Removing "- CR y" shortens the text, so the block is compacted towards its
// front: `out` trails `at` once the first hyphen has gone.
template <class Unit> BlockResult RemoveHyphensBlock(Unit* data, std::size_t size, bool inputEnds) {
    BlockResult result;
    std::size_t out = 0;
    std::size_t at = 0;
    if constexpr (kHasFastStage<Unit>) {
        result = RemoveHyphensChunks(data, size);
        out = result.produced;
        at = result.consumed;
    }
    for (;;) {
        const std::size_t hyphen = FindUnit(data, at, size, kHyphen);
        const std::size_t run = hyphen - at;
        if (out != at) {
            std::memmove(data + out, data + at, run * sizeof(Unit));
        }
        out += run;
        result.passes += static_cast<std::int64_t>(run);
        at = hyphen;
        if (at == size) {
            break;
        }
        const std::size_t left = size - at;
        if (left == 1) {
            if (!inputEnds) {
                break;
            }
            data[out++] = kHyphen; // "-" at the end: copied
            at = size;
            ++result.passes;
            break;
        }
        const Unit next = data[at + 1];
        if (next != kCr) { // "- z": both copied, z unexamined
            data[out++] = kHyphen;
            data[out++] = next;
            at += 2;
            ++result.passes;
            continue;
        }
        if (left == 2) { // "- CR", and its LF past the block
            if (!inputEnds) {
                break;
            }
            at = size; // the LF is missing: nothing is written
            ++result.passes;
            break;
        }
        at += 3; // "- CR y": removed
        ++result.passes;
    }
    result.consumed = at;
    result.produced = out;
    return result;
}

template <class Unit>
BlockResult FilterUnits(ConversionMode mode, Unit* data, std::size_t size, bool inputEnds) {
    switch (mode) {
    case ConversionMode::RemoveEmptyLines:
        return RemoveEmptyLinesBlock(data, size, inputEnds);
    case ConversionMode::RemoveFormatting:
        return RemoveFormattingBlock(data, size, inputEnds);
    case ConversionMode::RemoveHyphens:
        return RemoveHyphensBlock(data, size, inputEnds);
    }
    return {};
}

} // namespace

BlockResult FilterBlock(ConversionMode mode, unsigned char* data, std::size_t size,
                        bool inputEnds) {
    return FilterUnits(mode, data, size, inputEnds);
}

BlockResult FilterBlock(ConversionMode mode, char16_t* data, std::size_t size, bool inputEnds) {
    return FilterUnits(mode, data, size, inputEnds);
}
