// SPDX-License-Identifier: GPL-3.0-or-later
// Searching and copying text units, bytes or the 16-bit and 32-bit units of
// UTF-16 and UTF-32 text, by overloads and templates so that the loops of the
// filters and of the line-break translations read the same for all: the next unit of a value,
// the next of two, the units of two values as a mask, and the copy of a span
// between line breaks.
#pragma once

#include "conversion/chunk_mask.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Where the next `value` at or after `from` stands in units[0, size); `size`
// when there is none.
inline std::size_t FindUnit(const unsigned char* units, std::size_t from, std::size_t size,
                            unsigned char value) {
    const void* found = std::memchr(units + from, value, size - from);
    return found == nullptr
               ? size
               : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - units);
}

// The library has no search for wider units: 32 of them are tested at a time
// by a loop without an early exit, which the compiler turns into vector
// compares; the chunk that holds the value is then walked unit by unit.
template <class Unit>
requires(sizeof(Unit) > 1) std::size_t
    FindUnit(const Unit* units, std::size_t from, std::size_t size,
             std::type_identity_t<Unit> value) {
    constexpr std::size_t kChunk = 32;
    for (; from + kChunk <= size; from += kChunk) {
        unsigned found = 0;
        for (std::size_t i = 0; i < kChunk; ++i) {
            found |= units[from + i] == value ? 1U : 0U;
        }
        if (found != 0) {
            break;
        }
    }
    while (from < size && units[from] != value) {
        ++from;
    }
    return from;
}

// Finds the next of two values, each searched for only once it has been passed:
// in a text that lacks one of them, that one costs a single search.
template <class Unit> class TwoUnitFinder {
public:
    TwoUnitFinder(const Unit* units, std::size_t size, Unit first, Unit second)
        : units_(units)
        , size_(size)
        , first_(first)
        , second_(second) {}

    // Where the next of the two stands at or after `from`; `size` when neither does.
    std::size_t Next(std::size_t from) {
        if (nextFirst_ < from || !searched_) {
            nextFirst_ = FindUnit(units_, from, size_, first_);
        }
        if (nextSecond_ < from || !searched_) {
            nextSecond_ = FindUnit(units_, from, size_, second_);
        }
        searched_ = true;
        return nextFirst_ < nextSecond_ ? nextFirst_ : nextSecond_;
    }

private:
    const Unit* units_;
    std::size_t size_;
    Unit first_;
    Unit second_;
    std::size_t nextFirst_ = 0;
    std::size_t nextSecond_ = 0;
    bool searched_ = false;
};

// Bit i is set when units[i] is `first` or `second`, for i in [0, count):
// for a part of a chunk, unit by unit (chunk_lanes.h compares whole chunks).
template <class Unit>
std::uint64_t UnitMask(const Unit* units, std::size_t count, Unit first, Unit second) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < count; ++i) {
        mask |= std::uint64_t{units[i] == first || units[i] == second} << i;
    }
    return mask;
}

// Bytes a span copy moves without asking how many are wanted: the spans
// between line breaks are mostly shorter, so that most copies take no branch
// on their length (whose changes from line to line a processor cannot predict).
inline constexpr std::size_t kSpanPiece = 64;

// Units the line-break translations may read and write past the end of their
// input and their output: a span copy up to kSpanPiece bytes, a whole-chunk
// copy of line_breaks.cpp up to two units more than a chunk. Buffers they
// work in have that much room to spare.
inline constexpr std::size_t kSpanSlack = 2 * kChunkSize;
static_assert(kSpanSlack >= kSpanPiece && kSpanSlack >= kChunkSize + 2);

// Copies from[0, count) to to[0, count): the first kSpanPiece bytes at once,
// the rest in pieces of 32 bytes, each a move or two without a call. The
// buffers must not overlap, and may be read and written up to kSpanSlack units
// past count.
template <class Unit> void CopySpan(Unit* to, const Unit* from, std::size_t count) {
    constexpr std::size_t kFirst = kSpanPiece / sizeof(Unit);
    constexpr std::size_t kRest = 32 / sizeof(Unit);
    std::memcpy(to, from, kSpanPiece);
    for (std::size_t i = kFirst; i < count; i += kRest) {
        std::memcpy(to + i, from + i, 32);
    }
}
