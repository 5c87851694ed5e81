#include "conversion/filter_steps.h"

#include "conversion/fast_stage.h"

#include <cstring>

namespace {

constexpr unsigned char kCr = byte_value::Cr;
constexpr unsigned char kLf = byte_value::Lf;
constexpr unsigned char kTab = byte_value::Tab;
constexpr unsigned char kSpace = byte_value::Space;
constexpr unsigned char kHyphen = byte_value::Hyphen;

// Where the next `byte` at or after `from` stands; `size` when there is none.
std::size_t FindNext(const unsigned char* data, std::size_t from, std::size_t size,
                     unsigned char byte) {
    const void* found = std::memchr(data + from, byte, size - from);
    return found == nullptr
               ? size
               : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data);
}

// Both line-break modes write exactly as many bytes as they read (save the one
// slack space), so they rewrite the block where it stands. Each block goes
// first through the fast stage (fast_stage.h) and then through the general
// loop below, which finishes the block: it knows where the block ends and
// whether the input ends there.

BlockResult RemoveEmptyLinesBlock(unsigned char* data, std::size_t size, bool inputEnds) {
    BlockResult result = RemoveEmptyLinesChunks(data, size);
    std::size_t at = result.consumed;
    result.produced = 0; // counted from `at` below
    for (;;) {
        const std::size_t cr = FindNext(data, at, size, kCr);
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
            result.produced = 1; // the slack byte, counted below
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

BlockResult RemoveFormattingBlock(unsigned char* data, std::size_t size, bool inputEnds) {
    BlockResult result = RemoveFormattingChunks(data, size);
    std::size_t at = result.consumed;
    for (;;) {
        const std::size_t cr = FindNext(data, at, size, kCr);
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
        const unsigned char next = data[at + 2];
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
BlockResult RemoveHyphensBlock(unsigned char* data, std::size_t size, bool inputEnds) {
    BlockResult result = RemoveHyphensChunks(data, size);
    std::size_t out = result.produced;
    std::size_t at = result.consumed;
    for (;;) {
        const std::size_t hyphen = FindNext(data, at, size, kHyphen);
        const std::size_t run = hyphen - at;
        if (out != at) {
            std::memmove(data + out, data + at, run);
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
        const unsigned char next = data[at + 1];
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

} // namespace

BlockResult FilterBlock(ConversionMode mode, unsigned char* data, std::size_t size,
                        bool inputEnds) {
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
