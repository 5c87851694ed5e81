// The fast stage of each mode's block filter: whole 64-byte words of a block,
// far enough from its end that every pass sees all the bytes it needs.
//
// A word is walked by the bit mask of its CRs (or hyphens), one bit scan per
// match instead of a search call per match. In the line-break modes a word
// whose CRs settle by pairs (none right after another, no more than three in a
// row two bytes apart: line breaks and up to two empty lines) is done without
// following its CRs one pass at a time, as its passes follow from the CRs by
// bit arithmetic: RemoveEmptyLines blanks the empty lines' CRs (noted per word
// and blanked once a batch of words is done, so that the common word takes no
// branch on them), RemoveFormatting rewrites each CR y by the byte after (in
// the AVX2 build by 32-byte blends, otherwise from a table, the first two
// without a branch). Other words are walked pass by pass.
// RemoveHyphens writes each word down to the output's end in one store, a
// "- CR y" in it spliced out in registers, without a branch for most words.
// The line-break modes count passes from the bytes covered less what passes of
// several bytes save: two for a pass of three bytes, three for CR y CR w.
//
// On x86-64 with GCC the stages are built twice, for the plain processor and
// for one with AVX2 and the bit instructions, and the processor is asked once
// which build to run.
//
// Each function starts at data[0] (a pass boundary), leaves the rest of the
// block to the general loop of filter_steps.cpp, and returns where the next
// pass starts (RemoveHyphens also where its output stands).
#pragma once

#include "conversion/filter_steps.h"

#include <cstddef>

// Which build of the fast stages runs: the best the processor can run, or the
// plain one whatever the processor (so that tests check both builds).
enum class FastStageBuild { Best, Plain };
void UseFastStageBuild(FastStageBuild build) noexcept;

std::size_t RemoveEmptyLinesWords(unsigned char* data, std::size_t size, BlockResult& result);
std::size_t RemoveFormattingWords(unsigned char* data, std::size_t size, BlockResult& result);
// `out` receives where the compacted output ends.
std::size_t RemoveHyphensWords(unsigned char* data, std::size_t size, std::size_t& out,
                               BlockResult& result);

namespace byte_value {
inline constexpr unsigned char Cr = 13;
inline constexpr unsigned char Lf = 10;
inline constexpr unsigned char Tab = 9;
inline constexpr unsigned char Space = 32;
inline constexpr unsigned char Hyphen = 45;
} // namespace byte_value
