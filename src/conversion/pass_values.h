// SPDX-License-Identifier: GPL-3.0-or-later
// What every stage that runs the passes of mode_passes.h shares: the longest
// pass, the room a block keeps past its end, the unit values the modes test,
// and what a stage tells of the passes it completed.
#pragma once

#include <cstddef>
#include <cstdint>

// The most units one pass needs to see before it knows what to write: a CR LF
// and the three bytes of a dash (CR y CR w takes four).
inline constexpr std::size_t kLongestPass = 5;

// Room a block must have past its last unit: the one pass that writes more than
// it takes (CR y CR at the end of the input) puts its last space there.
inline constexpr std::size_t kBlockSlack = 1;

// The unit values the modes and the line-break rules test, and the LF they
// write of their own, in each width of unit.
namespace unit_value {
template <class Unit> inline constexpr Unit Cr = 13;
template <class Unit> inline constexpr Unit Lf = 10;
template <class Unit> inline constexpr Unit Tab = 9;
template <class Unit> inline constexpr Unit Space = 32;
template <class Unit> inline constexpr Unit Hyphen = 45;
} // namespace unit_value

// The same values as bytes.
namespace byte_value {
inline constexpr unsigned char Cr = unit_value::Cr<unsigned char>;
inline constexpr unsigned char Lf = unit_value::Lf<unsigned char>;
inline constexpr unsigned char Tab = unit_value::Tab<unsigned char>;
inline constexpr unsigned char Space = unit_value::Space<unsigned char>;
inline constexpr unsigned char Hyphen = unit_value::Hyphen<unsigned char>;
} // namespace byte_value

struct BlockResult {
    std::size_t consumed = 0; // input units whose passes completed
    std::size_t produced = 0; // output units, now at data[0, produced)
    std::int64_t passes = 0;  // passes completed
};
