// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/mode_passes.h"

#include "conversion/dialogue_dash.h"
#include "conversion/fast_stage.h"
#include "conversion/line_breaks.h"
#include "conversion/unit_search.h"

#include <cstring>

namespace {

constexpr unsigned char kCr = byte_value::Cr;
constexpr unsigned char kLf = byte_value::Lf;
constexpr unsigned char kTab = byte_value::Tab;
constexpr unsigned char kSpace = byte_value::Space;
constexpr unsigned char kHyphen = byte_value::Hyphen;

// Both line-break modes write exactly as many units as they read (save the one
// slack space), so they rewrite the block where it stands. Each block of bytes
// goes first through the fast stage (fast_stage.h, for every width of unit) and
// then through the general loop below, which goes on from where the stage
// stopped (`result`) and finishes the block: it knows where the block ends and
// whether the input ends there.

template <class Unit>
BlockResult RemoveEmptyLinesLoop(Unit* data, std::size_t size, bool inputEnds, BlockResult result) {
    std::size_t at = result.consumed;
    result.produced = 0; // counted from `at` below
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
BlockResult RemoveFormattingLoop(Unit* data, std::size_t size, bool inputEnds, BlockResult result) {
    std::size_t at = result.consumed;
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
        // A byte that may open a dash waits for the two after it, unless the
        // input ends before them.
        const bool dashFits = left >= 2 + kDashUnits<Unit>;
        if (MayOpenDash(next) && !dashFits && !inputEnds) {
            break;
        }
        if (next == kHyphen || next == kSpace || next == kTab ||
            (dashFits && IsDialogueDash(data + at + 2))) {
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
template <class Unit>
BlockResult RemoveHyphensLoop(Unit* data, std::size_t size, bool inputEnds, BlockResult result) {
    std::size_t out = result.produced;
    std::size_t at = result.consumed;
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

// The fast stage's part of a block: the chunks at its front.
template <class Unit> BlockResult FastStage(ConversionMode mode, Unit* data, std::size_t size) {
    switch (mode) {
    case ConversionMode::RemoveEmptyLines:
        return RemoveEmptyLinesChunks(data, size);
    case ConversionMode::RemoveFormatting:
        return RemoveFormattingChunks(data, size);
    case ConversionMode::RemoveHyphens:
        return RemoveHyphensChunks(data, size);
    }
    return {};
}

template <class Unit>
BlockResult GeneralLoop(ConversionMode mode, Unit* data, std::size_t size, bool inputEnds,
                        const BlockResult& from) {
    switch (mode) {
    case ConversionMode::RemoveEmptyLines:
        return RemoveEmptyLinesLoop(data, size, inputEnds, from);
    case ConversionMode::RemoveFormatting:
        return RemoveFormattingLoop(data, size, inputEnds, from);
    case ConversionMode::RemoveHyphens:
        return RemoveHyphensLoop(data, size, inputEnds, from);
    }
    return from;
}

} // namespace

template <class Unit>
BlockResult FilterBlock(ConversionMode mode, Unit* data, std::size_t size, bool inputEnds) {
    return GeneralLoop(mode, data, size, inputEnds, FastStage(mode, data, size));
}

// The fast stage stops short of any chunk whose passes could read a break of
// another kind; the break itself is looked for from there on. The stage has
// checked the text it took and the unit after it, so an LF where it stopped
// ends a pair; where it took nothing, the block's first unit starts a pass.
template <class Unit>
OwnTextResult FilterOwnText(ConversionMode mode, Unit* data, std::size_t size, bool inputEnds) {
    const BlockResult fast = FastStage(mode, data, size);
    const std::size_t twinFrom = FindIrregularBreak(data, fast.consumed, size, fast.consumed > 0);
    return {GeneralLoop(mode, data, twinFrom, inputEnds && twinFrom == size, fast), twinFrom};
}

template <class Unit>
RestOnTwinResult FilterRestOnTwin(ConversionMode mode, const Unit* data, std::size_t size,
                                  const OwnTextResult& own, Unit* rest, bool inputEnds) {
    const std::size_t unfinished = own.twinFrom - own.done.consumed;
    std::memcpy(rest, data + own.done.consumed, unfinished * sizeof(Unit));
    const std::size_t restSize =
        unfinished + ToCrLfTwin(data + own.twinFrom, size - own.twinFrom, rest + unfinished);
    return {FilterBlock(mode, rest, restSize, inputEnds), restSize};
}

template BlockResult FilterBlock(ConversionMode, unsigned char*, std::size_t, bool);
template BlockResult FilterBlock(ConversionMode, char16_t*, std::size_t, bool);
template BlockResult FilterBlock(ConversionMode, char32_t*, std::size_t, bool);
template OwnTextResult FilterOwnText(ConversionMode, unsigned char*, std::size_t, bool);
template OwnTextResult FilterOwnText(ConversionMode, char16_t*, std::size_t, bool);
template OwnTextResult FilterOwnText(ConversionMode, char32_t*, std::size_t, bool);
template RestOnTwinResult FilterRestOnTwin(ConversionMode, const unsigned char*, std::size_t,
                                           const OwnTextResult&, unsigned char*, bool);
template RestOnTwinResult FilterRestOnTwin(ConversionMode, const char16_t*, std::size_t,
                                           const OwnTextResult&, char16_t*, bool);
template RestOnTwinResult FilterRestOnTwin(ConversionMode, const char32_t*, std::size_t,
                                           const OwnTextResult&, char32_t*, bool);
