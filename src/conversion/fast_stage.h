// SPDX-License-Identifier: GPL-3.0-or-later
// The fast stage of each mode's block filter: the whole chunks of 64 units
// (bytes, or the 16-bit and 32-bit units of UTF-16 and UTF-32 text, the same
// masks over either: chunk_units.h) at the front of a block, far enough from
// its end that every pass sees all the units it needs, up to the first chunk
// whose passes could read a line break that is not a CR LF pair, done by the
// bit masks of their CRs or hyphens. The
// general loop of mode_passes.cpp takes the rest of the block from where the
// stage stops. Its contract is written at the top of fast_stage.cpp.
//
// The stage runs on x86-64 processors with AVX2 and the bit instructions, in a
// build of its own where they have AVX-512 too; on any other, or when the
// general loop alone is chosen (processor_dispatch.h), it does nothing and the
// general loop does the whole block.
#pragma once

#include "conversion/conversion_mode.h"
#include "conversion/pass_values.h"

#include <cstddef>

// Each starts at data[0], a pass boundary, and returns how far it got:
// `consumed` is where the next pass starts, data[0, produced) is the output of
// the passes before it (for the line-break modes produced == consumed), and
// `passes` counts them. data[consumed, size) is left as it was.
// Unit is unsigned char, char16_t or char32_t: the same masks over 64 units.
template <class Unit> BlockResult RemoveEmptyLinesChunks(Unit* data, std::size_t size);
template <class Unit> BlockResult RemoveFormattingChunks(Unit* data, std::size_t size);
template <class Unit> BlockResult RemoveHyphensChunks(Unit* data, std::size_t size);

// The fast stage of a file whose line break is one unit, `lineBreak` (LF or
// CR), over the whole chunks at the front of data[0, size) that hold no unit of
// the other break (a CR in an LF file, an LF in a CR file). There the twin's
// CR y is the one unit B, and each mode's passes read, from a pass boundary on
// (B SP SP: the output grows, so it goes to `out`):
//
//     RemoveEmptyLines   B B -> B SP SP      B z -> B z      (CR y CR w, CR y z)
//     RemoveFormatting   B z -> B z if z is "-", a space or a tab, or a
//                        dialogue dash (of bytes: the first byte of E2 80 94
//                        or E2 80 93, the two after it seen, not taken; of
//                        wide units: the unit 0x2014 or 0x2013), else SP SP z
//                        (z unexamined beyond that: a B there is the twin's
//                        CR y CR and the pass copying its LF after it)
//     RemoveHyphens      - B -> nothing      - z -> - z
//
// every other unit as it is: the twin's passes and their translation back,
// pass by pass, so the output is the twin way's. Returns where the next pass
// starts (`consumed`, 0 when the stage took nothing) and how many units it
// wrote to out[0, produced), in the processor's byte order. data[0] must be a
// pass boundary and no line break may run across it (the unit before data[0]
// is no CR of the same line break); `out` may be written up to 2 * kChunkSize
// + 3 units past the output and holds 3 * size / 2 units. The stage looks one
// chunk ahead, so that every unit its passes read and the three after each B
// (a dash's bytes) are no unit of the other break: a CR there starts no longer
// line break, and the rest of the block, from `consumed` on, runs on its twin
// as if the stage had been there. Unit is unsigned char, char16_t or char32_t.
struct SingleBreakResult {
    std::size_t consumed = 0;
    std::size_t produced = 0;
};
template <class Unit>
SingleBreakResult SingleBreakChunks(ConversionMode mode, const Unit* data, std::size_t size,
                                    Unit lineBreak, Unit* out);
