// SPDX-License-Identifier: GPL-3.0-or-later
// The fast stage of the block filter (fast_stage.h): the 64-byte chunks at the
// front of a block, done by the bit masks of their CRs (RemoveEmptyLines,
// RemoveFormatting) or hyphens (RemoveHyphens) rather than one pass at a time.
// It writes what the passes of mode_passes.h write and counts them as the
// general loop of mode_passes.cpp would, which then finishes the block.
//
//   Entry assumptions:
//
//     data[0] is a pass boundary: the bytes of a pass left unfinished by the
//       block before are handed in again from its first byte.
//     data[0, size) may be read and written, and nothing outside it: a chunk at
//       `base` is taken only while base + 2 * 64 + 1 <= size (ChunkFits), so
//       the loads of a chunk one and two bytes further on, and of the check
//       of the chunk after it, stay inside the block, and every pass that
//       starts in a chunk sees all its bytes; RemoveHyphens checks its further
//       loads against `size`.
//     an LF at data[0] has no CR before it (the text is a file's own bytes
//       from a line break's start or a pass's, or a twin).
//     the processor has AVX2, BMI1, BMI2, LZCNT and POPCNT (asked once,
//       processor_dispatch.cpp; without them no stage runs), and AVX-512 F,
//       BW, VL and VBMI2 besides for the AVX-512 build.
//     `size` is anything: a block too short for one chunk is left to the
//       general loop untouched.
//
//   On return, with r the BlockResult:
//
//     r.consumed <= size is a pass boundary: the next pass starts there.
//     the stage has taken no chunk (r.consumed == 0), or data[0, r.consumed]
//       holds no line break but CR LF pairs: an LF at data[r.consumed] ends a
//       pair. The stage stops before a chunk whose passes could read a line
//       break of another kind (line_breaks.h): the passes take the unit after
//       a CR for its LF unseen, which only such text bears out.
//     every pass before r.consumed is complete and r.passes counts them.
//     data[0, r.produced) holds their output. The line-break modes rewrite
//       in place (r.produced == r.consumed); RemoveHyphens moves the kept bytes
//       towards data[0] (r.produced <= r.consumed, and the bytes between are
//       left over).
//     data[r.consumed, size) is the input as it was handed in.
//
//   Notes:
//
//   - Before it takes a chunk, the stage checks that the CRs and LFs of the next
//     chunk pair up (PairsOnly), one chunk ahead: with the first chunk's
//     check made on entry, every byte a chunk's passes read, four into the
//     next chunk at the most (a dash's last two after the last byte's CR), is
//     then known to be no line break but a CR LF pair. In a twin, and in most
//     CR LF files, every check holds.
//   - A chunk's passes follow from its masks: in the line-break modes from the
//     CRs (the pass rules and a worked example stand before UnsettledByPairs),
//     in RemoveHyphens from the hyphens and the hyphens followed by a CR. A
//     chunk whose masks do not settle its passes (two CRs side by side, long
//     runs of empty lines, "- -", "- CR y" more than once, ...) is walked pass
//     by pass, still by its masks: slower, rare in text, and as exact.
//   - A pass may reach up to three bytes into the next chunk; `at` (where the
//     next pass starts) then lies inside it, and that chunk's mask is cut
//     from there (FromNextPass).
//   - Passes are counted per chunk from bit counts, not one at a time: as the
//     bytes covered less what passes of several bytes save (a pass of n bytes
//     saves n - 1).
//   - The passes are written once (fast_stage_passes.inc) and built twice: for
//     AVX2, and for AVX-512 where the processor has it (fast_stage_build.h).
#include "conversion/fast_stage.h"

#include "conversion/fast_stage_build.h"
#include "conversion/processor_dispatch.h"
#include "conversion/stage_entry.h"

#include <cassert>

#if MORVANEX_HAS_FAST_STAGE

// Each entry point checks the block it is handed and the result it returns
// against the contract above (stage_entry.h), in debug builds.
template <class Unit> BlockResult RemoveEmptyLinesChunks(Unit* data, std::size_t size) {
    assert(stage_entry::IsUnitRange(data, size));
    const BlockResult result = Avx512TargetRuns() ? avx512_stage::RemoveEmptyLines(data, size)
                               : FastTargetRuns() ? avx2_stage::RemoveEmptyLines(data, size)
                                                  : BlockResult{};
    assert(stage_entry::IsStageResult(result, size, true));
    return result;
}

template <class Unit> BlockResult RemoveFormattingChunks(Unit* data, std::size_t size) {
    assert(stage_entry::IsUnitRange(data, size));
    const BlockResult result = Avx512TargetRuns() ? avx512_stage::RemoveFormatting(data, size)
                               : FastTargetRuns() ? avx2_stage::RemoveFormatting(data, size)
                                                  : BlockResult{};
    assert(stage_entry::IsStageResult(result, size, true));
    return result;
}

template <class Unit> BlockResult RemoveHyphensChunks(Unit* data, std::size_t size) {
    assert(stage_entry::IsUnitRange(data, size));
    const BlockResult result = Avx512TargetRuns() ? avx512_stage::RemoveHyphens(data, size)
                               : FastTargetRuns() ? avx2_stage::RemoveHyphens(data, size)
                                                  : BlockResult{};
    assert(stage_entry::IsStageResult(result, size, false));
    return result;
}

template <class Unit>
SingleBreakResult SingleBreakChunks(ConversionMode mode, const Unit* data, std::size_t size,
                                    Unit lineBreak, Unit* out) {
    // The break is one unit, and the output lies apart from the input: it grows.
    assert(lineBreak == byte_value::Lf || lineBreak == byte_value::Cr);
    assert(stage_entry::IsUnitRange(data, size));
    assert(stage_entry::IsUnitRange(out, size + size / 2));
    assert(stage_entry::AreApart(out, (size + size / 2) * sizeof(Unit), data, size * sizeof(Unit)));
    if (Avx512TargetRuns()) {
        return avx512_stage::SingleBreak(mode, data, size, lineBreak, out);
    }
    if (FastTargetRuns()) {
        return avx2_stage::SingleBreak(mode, data, size, lineBreak, out);
    }
    return {};
}

#else

template <class Unit> BlockResult RemoveEmptyLinesChunks(Unit*, std::size_t) {
    return {};
}

template <class Unit> BlockResult RemoveFormattingChunks(Unit*, std::size_t) {
    return {};
}

template <class Unit> BlockResult RemoveHyphensChunks(Unit*, std::size_t) {
    return {};
}

template <class Unit>
SingleBreakResult SingleBreakChunks(ConversionMode, const Unit*, std::size_t, Unit, Unit*) {
    return {};
}

#endif

template BlockResult RemoveEmptyLinesChunks(unsigned char*, std::size_t);
template BlockResult RemoveEmptyLinesChunks(char16_t*, std::size_t);
template BlockResult RemoveEmptyLinesChunks(char32_t*, std::size_t);
template BlockResult RemoveFormattingChunks(unsigned char*, std::size_t);
template BlockResult RemoveFormattingChunks(char16_t*, std::size_t);
template BlockResult RemoveFormattingChunks(char32_t*, std::size_t);
template BlockResult RemoveHyphensChunks(unsigned char*, std::size_t);
template BlockResult RemoveHyphensChunks(char16_t*, std::size_t);
template BlockResult RemoveHyphensChunks(char32_t*, std::size_t);
template SingleBreakResult SingleBreakChunks(ConversionMode, const unsigned char*, std::size_t,
                                             unsigned char, unsigned char*);
template SingleBreakResult SingleBreakChunks(ConversionMode, const char16_t*, std::size_t, char16_t,
                                             char16_t*);
template SingleBreakResult SingleBreakChunks(ConversionMode, const char32_t*, std::size_t, char32_t,
                                             char32_t*);
