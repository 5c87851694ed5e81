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
//     the processor has AVX2, BMI1, BMI2, LZCNT and POPCNT (asked once, at
//       the bottom of this file; without them no stage runs).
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
//   - Every helper below is always inlined into the stage that calls it, and
//     must stay so. The stages carry the target instructions
//     (MORVANEX_FAST_TARGET), and so do the helpers that use vector registers
//     (MORVANEX_CHUNK_CODE: the intrinsics need it). The bit helpers do not:
//     they take the stage's instructions by being inlined into it. Out of
//     line, one would be built for the plain x86-64 processor, where
//     std::popcount is a library call (GCC) or a dozen instructions (clang)
//     and every bit scan first tests for zero; and it would cost a call per
//     chunk besides, more than the few instructions most helpers are.
#include "conversion/fast_stage.h"

#include "conversion/chunk_bytes.h"
#include "conversion/chunk_units.h"
#include "conversion/dialogue_dash.h"
#include "conversion/processor_dispatch.h"
#include "conversion/stage_entry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <utility>

#if MORVANEX_HAS_FAST_STAGE

#define MORVANEX_INLINE [[gnu::always_inline]] inline

namespace {

using namespace byte_value;

// Whether the chunk at `base` may be taken: every pass starting in it sees its
// longest pattern within the block, and the chunk after it can be checked.
MORVANEX_INLINE bool ChunkFits(std::size_t base, std::size_t size) {
    static_assert(kChunkSize + 1 >= kLongestPass);
    return base + 2 * kChunkSize + 1 <= size;
}

// Whether the CRs of a chunk, `bytes`, and the LFs of the chunk read one byte
// further on, `next`, pair up: each CR right before an LF, each LF right after
// a CR.
template <class Chunk> MORVANEX_CHUNK_CODE bool PairsOnly(const Chunk& bytes, const Chunk& next) {
    return bytes.Equal(Cr).SameAs(next.Equal(Lf));
}

// A chunk's CRs, as Equal gives them, and whether its line breaks are CR LF
// pairs only: checked before the chunk before it is done, whose passes may
// read into it (its CRs are then taken from `at` on, FromNextPass, and the
// bytes those passes changed lie before `at`).
template <class Unit> struct CheckedChunk;

template <> struct CheckedChunk<unsigned char> {
    ChunkBytes crs;
    bool pairsOnly;
    MORVANEX_CHUNK_CODE std::uint64_t Crs() const { return crs.TopBits(); }
};

// Wide units keep the mask alone: a chunk of them fills four or eight registers.
template <class Unit> struct CheckedChunk {
    std::uint64_t crs;
    bool pairsOnly;
    MORVANEX_INLINE std::uint64_t Crs() const { return crs; }
};

// Of wide units, the CRs and LFs of a chunk and the unit after it, as masks:
// another chunk one unit further on would not stay in registers beside it.
struct UnitMasks {
    std::uint64_t crs;
    std::uint64_t crAfter; // units followed by a CR
    bool pairsOnly;
};

template <class Unit>
MORVANEX_CHUNK_CODE UnitMasks MasksOf(const ChunkOf<Unit>& units, const Unit* chunk) {
    const std::uint64_t crs = units.Match(Cr);
    const std::uint64_t lfs = units.Match(Lf);
    const Unit after = chunk[kChunkSize];
    return {crs, (crs >> 1) | std::uint64_t{after == Cr} << 63,
            crs == ((lfs >> 1) | std::uint64_t{after == Lf} << 63)};
}

template <class Unit> MORVANEX_CHUNK_CODE CheckedChunk<Unit> CheckChunk(const Unit* chunk) {
    if constexpr (sizeof(Unit) == 1) {
        const ChunkBytes crs = ChunkBytes::Load(chunk).Equal(Cr);
        return {crs, crs.SameAs(ChunkBytes::Load(chunk + 1).Equal(Lf))};
    } else {
        const UnitMasks masks = MasksOf(ChunkOf<Unit>::Load(chunk), chunk);
        return {masks.crs, masks.pairsOnly};
    }
}

// Whether the stage may start on the block: its first chunk fits, and its
// first byte is no LF alone (its first chunk is checked as the loop goes).
template <class Unit> MORVANEX_INLINE bool StageStarts(const Unit* data, std::size_t size) {
    return ChunkFits(0, size) && data[0] != Lf;
}

// ---- The line-break modes: passes from the CRs ----
//
// A chunk's CRs "settle by pairs" when no CR stands right after another and no
// run of CRs two bytes apart (CR LF CR LF ...) is longer than three: line
// breaks and up to two empty lines, as text mostly has them. Then, from a pass
// boundary on, each CR either starts a pass (CR y z, CR y CR w) or is the byte
// two on in the pass of the CR before, and which follows from the mask by
// shifts:
//
//   - a CR starts a pass unless a CR stands two bytes before it and none four
//     bytes before (PassStartsByPairs): in a run of CRs two apart, the first
//     starts a pass, which takes the second as the byte two on; the pass after
//     starts on that CR's LF, so the third CR starts a pass again;
//   - a CR that starts no pass is an empty line's CR right after a line break
//     (EmptiedByPairs): RemoveEmptyLines blanks it and its LF, RemoveFormatting
//     writes it unexamined.
//
// Worked example: A CR LF CR LF CR LF B, bytes 0 to 7, with bit i for byte i
// (so a shift up by n moves each CR n bytes later in the text):
//
//                        A  CR LF CR LF CR LF B
//   crs                  0  1  0  1  0  1  0  0
//   crs << 2             0  0  0  1  0  1  0  1
//   crs << 4             0  0  0  0  0  1  0  1
//   crs & crs << 1       0  0  0  0  0  0  0  0   no CR after a CR
//   two = crs & crs << 2 0  0  0  1  0  1  0  0   runs two apart...
//   two & two << 4       0  0  0  0  0  0  0  0   ...none longer than three: settled
//   starts               0  1  0  0  0  1  0  0   crs & ~(crs << 2 & ~(crs << 4))
//   emptied              0  0  0  1  0  0  0  0   crs & crs << 2 & ~(crs << 4)
//
// RemoveEmptyLines: passes A, CR LF CR LF (the empty line's CR LF becomes
// SP SP), CR LF B give A CR LF SP SP CR LF B; 3 passes = 8 bytes less 2 per CR,
// 1 less per emptied CR (8 - (2 * 3 - 1)). RemoveFormatting: passes A, CR LF CR
// (the CR before a CR: SP SP), LF, CR LF B (SP SP) give A SP SP CR LF SP SP B;
// 4 passes = 8 bytes less 2 per start (8 - 2 * 2).

// Nonzero unless the CRs `crs` settle by pairs.
MORVANEX_INLINE std::uint64_t UnsettledByPairs(std::uint64_t crs) {
    const std::uint64_t twoApart = crs & (crs << 2);
    return (crs & (crs << 1)) | (twoApart & (twoApart << 4));
}

// Of CRs that settle by pairs, from a pass boundary on, those that start a pass.
MORVANEX_INLINE std::uint64_t PassStartsByPairs(std::uint64_t crs) {
    return crs & ~((crs << 2) & ~(crs << 4));
}

// Of CRs that settle by pairs, those of an empty line right after a line break.
MORVANEX_INLINE std::uint64_t EmptiedByPairs(std::uint64_t crs) {
    return crs & (crs << 2) & ~(crs << 4);
}

// Where the passes of a chunk whose CRs `starts` all start passes of three
// bytes end: at the chunk's end, or past it when its last CR needs the next
// chunk's bytes.
MORVANEX_INLINE std::size_t EndOfSpacedChunk(std::size_t base, std::uint64_t starts) {
    const std::size_t overhang = starts >> 63 ? 2 : (starts >> 62 & 1); // a CR in the last two
    return base + kChunkSize + overhang;
}

// The bits of `mask` from where the next pass starts, `at`: a pass of the chunk
// before may reach a few bytes into this one. Rare, so taken by a branch: the
// common chunk then waits for nothing from the chunk before it (a conditional
// move would chain every chunk's masks to the last one's passes).
MORVANEX_INLINE std::uint64_t FromNextPass(std::uint64_t mask, std::size_t base, std::size_t at) {
    if (at > base) {
        return MaskFrom(mask, at - base);
    }
    return mask;
}

// Writes two spaces at `at`.
template <class Unit> MORVANEX_INLINE void TwoSpaces(Unit* at) {
    at[0] = Space;
    at[1] = Space;
}

// Turns each CR of `emptied` and the unit after it into two spaces.
template <class Unit> MORVANEX_INLINE void BlankEmptyLines(Unit* chunk, std::uint64_t emptied) {
    for (; emptied != 0; emptied &= emptied - 1) {
        TwoSpaces(chunk + std::countr_zero(emptied));
    }
}

// A chunk's empty lines to blank: its offset and their CRs.
struct EmptiedChunk {
    std::size_t base;
    std::uint64_t emptied;
};

// Blanks the chunks noted in pending[0, count) and empties the list.
template <class Unit>
MORVANEX_INLINE void BlankPending(Unit* data, EmptiedChunk* pending, std::size_t& count) {
    for (std::size_t i = 0; i < count; ++i) {
        BlankEmptyLines(data + pending[i].base, pending[i].emptied);
    }
    count = 0;
}

// RemoveEmptyLines for a settled chunk (at `base`) with a CR in its last two
// bytes: the pass of that CR may reach into the next chunk. Returns where the
// next pass starts.
template <class Unit>
MORVANEX_INLINE std::size_t EmptyLinesLastPass(Unit* data, std::size_t base, std::uint64_t crs,
                                               std::uint64_t emptied, std::uint64_t& saved) {
    const std::size_t offset = kChunkSize - 1 - static_cast<std::size_t>(std::countl_zero(crs));
    const std::size_t last = base + offset;
    if ((emptied >> offset & 1) != 0) {
        return std::max(base + kChunkSize, last + 2); // CR y CR w, its w maybe past the chunk
    }
    if (data[last + 2] == Cr) { // CR y CR w: the empty line lies in the next chunk
        TwoSpaces(data + last + 2);
        ++saved;
        return last + 4;
    }
    return last + 3;
}

// RemoveEmptyLines over a chunk whose CRs do not settle by pairs, one pass at
// a time from `at`; returns where the passes of its CRs end.
template <class Unit>
MORVANEX_INLINE std::size_t WalkEmptyLinesChunk(Unit* data, std::size_t base, std::uint64_t crs,
                                                std::size_t at, std::uint64_t& saved) {
    while (crs != 0) {
        const std::size_t cr = base + static_cast<std::size_t>(std::countr_zero(crs));
        // CR y CR w (the empty line's break) or CR y z.
        if (data[cr + 2] == Cr) {
            TwoSpaces(data + cr + 2);
            saved += 3;
            at = cr + 4;
        } else {
            saved += 2;
            at = cr + 3;
        }
        crs = MaskFrom(crs, at - base);
    }
    return at;
}

// What RemoveFormatting writes for CR y, by the byte z after them: CR LF before
// "-", a space or a tab, two spaces before anything else. A dash's first byte
// joins here too; the dash check then keeps its CR LF (JoinAt, KeepDashBreaks).
struct JoinTable {
    std::array<unsigned char, 256> first{};
    std::array<unsigned char, 256> second{};
};

constexpr JoinTable MakeJoinTable() {
    JoinTable table;
    table.first.fill(Space);
    table.second.fill(Space);
    for (const unsigned char keeps : {Hyphen, Space, Tab}) {
        table.first[keeps] = Cr;
        table.second[keeps] = Lf;
    }
    return table;
}

constexpr JoinTable kJoin = MakeJoinTable();

// The pass of the CR at data[cr]. Bytes: it sees data[cr + 2, cr + 5) when a
// dash's first byte stands at cr + 2, and the CR is written too, as
// JoinSpacedChunk has written over it. Wide units: a dash is one unit, z.
template <class Unit> MORVANEX_INLINE void JoinAt(Unit* data, std::size_t cr) {
    const Unit next = data[cr + 2];
    if constexpr (sizeof(Unit) == 1) {
        if (next == dash_value::Utf8Lead && IsDialogueDash(data + cr + 2)) [[unlikely]] {
            data[cr] = Cr;
            data[cr + 1] = Lf;
            return;
        }
        data[cr] = kJoin.first[next];
        data[cr + 1] = kJoin.second[next];
    } else {
        const bool keeps = next == Hyphen || next == Space || next == Tab ||
                           next == dash_value::EmDash || next == dash_value::EnDash;
        data[cr] = keeps ? Cr : Space;
        data[cr + 1] = keeps ? Lf : Space;
    }
}

// Keeps the line break of each CR of `starts` whose z opens a dash, after the
// chunk's passes have joined them. The bytes the check reads are as they were
// read: the joins write only a pass's CR and the byte after it, which no z and
// no byte of a dash is (a CR of a pass differs from every byte of a dash).
MORVANEX_INLINE void KeepDashBreaks(unsigned char* chunk, std::uint64_t starts) {
    for (; starts != 0; starts &= starts - 1) {
        const auto cr = static_cast<std::size_t>(std::countr_zero(starts));
        if (chunk[cr + 2] == dash_value::Utf8Lead && IsDialogueDash(chunk + cr + 2)) {
            chunk[cr] = Cr;
            chunk[cr + 1] = Lf;
        }
    }
}

// RemoveFormatting over a chunk whose CRs do not settle by pairs, one pass at a
// time from its first CR that starts one; returns where the passes of its CRs end.
template <class Unit>
MORVANEX_INLINE std::size_t WalkFormattingChunk(Unit* data, std::size_t base, std::uint64_t crs,
                                                std::uint64_t& saved) {
    std::size_t at = base;
    while (crs != 0) {
        const std::size_t cr = base + static_cast<std::size_t>(std::countr_zero(crs));
        JoinAt(data, cr);
        saved += 2;
        at = cr + 3;
        crs = MaskFrom(crs, at - base);
    }
    return at;
}

// Of 32 bytes, those that are "-", a space or a tab: a table by the low four
// bits holds the one such byte with those bits (0x20, 0x09, 0x2D) and, at
// every other place, 0, whose low bits differ from the place's; a byte with
// the top bit set looks up 0 and is none of them either.
MORVANEX_CHUNK_CODE __m256i KeepsBreak(__m256i bytes) {
    const __m256i table =
        _mm256_setr_epi8(Space, 0, 0, 0, 0, 0, 0, 0, 0, Tab, 0, 0, 0, Hyphen, 0, 0, Space, 0, 0, 0,
                         0, 0, 0, 0, 0, Tab, 0, 0, 0, Hyphen, 0, 0);
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
}

// The 32 bits of `bits` as 32 bytes, all ones where the bit is set: each byte
// takes the mask byte holding its bit and keeps that bit alone.
MORVANEX_CHUNK_CODE __m256i BytesOfBits(std::uint32_t bits) {
    const __m256i spread =
        _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                            _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                             2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// RemoveFormatting over a settled chunk whose passes start at its first byte,
// 32 bytes at a time and without a branch: a CR of `starts` becomes CR or a
// space and the byte after it LF or a space, by whether the byte two after the
// CR keeps the break; every other byte, the CR of an empty line included,
// stays. The chunk's first byte follows no CR of a pass (that pass would reach
// into the chunk), and no two CRs that start passes stand within two bytes, so
// the choices never overlap and each looks at a byte as read. A dash takes
// three bytes, which no vector compare of one byte tells: whether any CR's
// byte two on is a dash's first is noted as the halves go, and only a chunk
// that has one has its CRs checked again one by one (rare: a line of dialogue
// at most). The LF of a CR standing last lies in the next chunk: done apart,
// with its dash check.
MORVANEX_CHUNK_CODE void JoinSpacedChunk(unsigned char* chunk, std::uint64_t starts) {
    const __m256i cr = _mm256_set1_epi8(Cr);
    const __m256i lf = _mm256_set1_epi8(Lf);
    const __m256i space = _mm256_set1_epi8(Space);
    const __m256i dashLead = _mm256_set1_epi8(static_cast<char>(dash_value::Utf8Lead));
    __m256i crsBefore = _mm256_setzero_si256();
    __m256i leads = _mm256_setzero_si256();
    for (std::size_t half = 0; half < kChunkSize; half += 32) {
        unsigned char* const at = chunk + half;
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
        const __m256i afterNext = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2));
        const __m256i isCr = BytesOfBits(static_cast<std::uint32_t>(starts >> half));
        // isCr moved up by one byte, across the two 128-bit lanes.
        const __m256i followsCr =
            _mm256_alignr_epi8(isCr, _mm256_permute2x128_si256(crsBefore, isCr, 0x21), 15);
        const __m256i forCr = _mm256_blendv_epi8(space, cr, KeepsBreak(afterNext));
        const __m256i forLf = _mm256_blendv_epi8(space, lf, KeepsBreak(next));
        const __m256i joined =
            _mm256_blendv_epi8(_mm256_blendv_epi8(bytes, forCr, isCr), forLf, followsCr);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), joined);
        leads =
            _mm256_or_si256(leads, _mm256_and_si256(isCr, _mm256_cmpeq_epi8(afterNext, dashLead)));
        crsBefore = isCr;
    }
    if (starts >> 63 != 0) {
        JoinAt(chunk, kChunkSize - 1);
    }
    if (_mm256_testz_si256(leads, leads) == 0) [[unlikely]] {
        KeepDashBreaks(chunk, starts & ~(std::uint64_t{1} << 63));
    }
}

template <class Unit>
[[MORVANEX_FAST_TARGET]] BlockResult EmptyLinesChunks(Unit* data, std::size_t size) {
    std::size_t at = 0;
    // Passes are counted as the bytes they cover less what passes of several
    // bytes save: two for CR y z, three for CR y CR w. A local: stores through
    // `data` could alias a counter held in memory.
    std::uint64_t saved = 0;
    // Chunks with empty lines to blank, blanked a batch at a time: no branch per
    // chunk on whether it has one. Blanking waits safely, as no later pass looks
    // at those bytes.
    std::array<EmptiedChunk, 64> pending;
    std::size_t pendingCount = 0;
    if (!StageStarts(data, size)) {
        return {};
    }
    CheckedChunk<Unit> checked = CheckChunk(data);
    for (std::size_t base = 0; checked.pairsOnly && ChunkFits(base, size); base += kChunkSize) {
        const CheckedChunk<Unit> ahead = CheckChunk(data + base + kChunkSize);
        if (!ahead.pairsOnly) {
            break;
        }
        const std::uint64_t crs = FromNextPass(std::exchange(checked, ahead).Crs(), base, at);
        if (UnsettledByPairs(crs) != 0) {
            at = std::max(WalkEmptyLinesChunk(data, base, crs, at, saved), base + kChunkSize);
            continue;
        }
        const std::uint64_t emptied = EmptiedByPairs(crs);
        saved += 2 * static_cast<std::uint64_t>(std::popcount(crs)) -
                 static_cast<std::uint64_t>(std::popcount(emptied));
        pending[pendingCount] = {base, emptied};
        pendingCount += emptied != 0;
        if (pendingCount == pending.size()) {
            BlankPending(data, pending.data(), pendingCount);
        }
        at = base + kChunkSize;
        if (crs >> 62 != 0) {
            at = EmptyLinesLastPass(data, base, crs, emptied, saved);
        }
    }
    BlankPending(data, pending.data(), pendingCount);
    return {at, at, static_cast<std::int64_t>(at - saved)};
}

template <class Unit>
[[MORVANEX_FAST_TARGET]] BlockResult FormattingChunks(Unit* data, std::size_t size) {
    std::size_t at = 0;
    std::uint64_t saved = 0; // as in EmptyLinesChunks; CR y z saves two
    if (!StageStarts(data, size)) {
        return {};
    }
    CheckedChunk<Unit> checked = CheckChunk(data);
    for (std::size_t base = 0; checked.pairsOnly && ChunkFits(base, size); base += kChunkSize) {
        const CheckedChunk<Unit> ahead = CheckChunk(data + base + kChunkSize);
        if (!ahead.pairsOnly) {
            break;
        }
        const std::uint64_t crs = FromNextPass(std::exchange(checked, ahead).Crs(), base, at);
        if (UnsettledByPairs(crs) != 0) {
            at = std::max(WalkFormattingChunk(data, base, crs, saved), base + kChunkSize);
            continue;
        }
        const std::uint64_t starts = PassStartsByPairs(crs);
        if constexpr (sizeof(Unit) == 1) {
            JoinSpacedChunk(data + base, starts);
        } else {
            for (std::uint64_t rest = starts; rest != 0; rest &= rest - 1) {
                JoinAt(data, base + static_cast<std::size_t>(std::countr_zero(rest)));
            }
        }
        saved += 2 * static_cast<std::uint64_t>(std::popcount(starts));
        at = EndOfSpacedChunk(base, starts);
    }
    return {at, at, static_cast<std::int64_t>(at - saved)};
}

// ---- RemoveHyphens: passes from the hyphens ----

// The hyphens that start passes, from a pass boundary on, one pass at a time.
MORVANEX_INLINE std::uint64_t HyphenPassStarts(std::uint64_t hyphens, std::uint64_t crAfter) {
    std::uint64_t starts = 0;
    while (hyphens != 0) {
        const auto hyphen = static_cast<std::size_t>(std::countr_zero(hyphens));
        starts |= std::uint64_t{1} << hyphen;
        hyphens = MaskFrom(hyphens, hyphen + 2 + (crAfter >> hyphen & 1));
    }
    return starts;
}

// Writes the bytes of the chunk at in[base] that `removed` leaves to out[0, n)
// and returns n, one at a time: the rare chunk that cannot be spliced in
// registers. `out` may be `in + k` for a k <= base (the output in place).
template <class Unit>
std::size_t KeepUnremovedBytes(const Unit* in, std::size_t base, Unit* out, std::uint64_t removed) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < kChunkSize; ++i) {
        if ((removed >> i & 1) == 0) {
            out[count++] = in[base + i];
        }
    }
    return count;
}

// Writes the bytes of `chunk` (read at in[base]) that `removed` leaves to
// out[0, n) and returns n. Each run of removed bytes is closed by splicing in
// the chunk read again that many bytes further on, and the chunk goes out in
// one 64-byte store: past its kept bytes that store writes bytes the next
// chunks overwrite, and in place (`out` at or before in + base) it never
// reaches the next chunk. A splice that would read past the block, in[0,
// size) (long runs, near its end), makes the chunk go byte by byte instead.
template <class Unit>
MORVANEX_CHUNK_CODE std::size_t KeepUnremoved(const Unit* in, std::size_t size, std::size_t base,
                                              Unit* out, const ChunkOf<Unit>& chunk,
                                              std::uint64_t removed) {
    ChunkOf<Unit> kept = chunk;
    std::size_t shift = 0;
    for (std::uint64_t rest = removed; rest != 0;) {
        const auto start = static_cast<std::size_t>(std::countr_zero(rest));
        const auto length = static_cast<std::size_t>(std::countr_one(rest >> start));
        const std::size_t from = start - shift;
        shift += length;
        rest = MaskFrom(rest, start + length);
        if (start + length == kChunkSize) {
            break; // the run ends the chunk: nothing follows to splice in
        }
        if (base + shift + kChunkSize > size) {
            return KeepUnremovedBytes(in, base, out, removed);
        }
        kept = kept.Splice(ChunkOf<Unit>::Load(in + base + shift), from);
    }
    kept.Store(out);
    return kChunkSize - shift;
}

// What the hyphen stage reads past a chunk's units: for bytes the chunk one
// byte on, for wide units the masks of the chunk's hyphens, CRs and LFs and the
// unit after it, taken as soon as the chunk is loaded (a second chunk of them,
// or the masks taken later, beside the next chunk, would not stay in registers).
template <class Unit> struct AfterChunk {
    UnitMasks masks;
    std::uint64_t hyphens;
};

template <> struct AfterChunk<unsigned char> { ChunkBytes next; };

template <class Unit>
MORVANEX_CHUNK_CODE AfterChunk<Unit> LookAfter(const ChunkOf<Unit>& units, const Unit* chunk) {
    if constexpr (sizeof(Unit) == 1) {
        return {ChunkBytes::Load(chunk + 1)};
    } else {
        return {MasksOf(units, chunk), units.Match(Hyphen)};
    }
}

// Whether the chunk's line breaks are CR LF pairs only.
template <class Unit>
MORVANEX_CHUNK_CODE bool PairsOnly(const ChunkOf<Unit>& units, const AfterChunk<Unit>& after) {
    if constexpr (sizeof(Unit) == 1) {
        return PairsOnly(units, after.next);
    } else {
        return after.masks.pairsOnly;
    }
}

// The units followed by a CR.
template <class Unit> MORVANEX_CHUNK_CODE std::uint64_t CrAfter(const AfterChunk<Unit>& after) {
    if constexpr (sizeof(Unit) == 1) {
        return after.next.Match(Cr);
    } else {
        return after.masks.crAfter;
    }
}

// The chunk's hyphens.
template <class Unit>
MORVANEX_CHUNK_CODE std::uint64_t HyphensOf(const ChunkOf<Unit>& units,
                                            const AfterChunk<Unit>& after) {
    if constexpr (sizeof(Unit) == 1) {
        return units.Match(Hyphen);
    } else {
        return after.hyphens;
    }
}

// The hyphens followed by a CR.
template <class Unit>
MORVANEX_CHUNK_CODE std::uint64_t HyphensBeforeCr(const ChunkOf<Unit>& units,
                                                  const AfterChunk<Unit>& after) {
    if constexpr (sizeof(Unit) == 1) {
        return units.MatchWith(Hyphen, after.next, Cr);
    } else {
        return after.hyphens & after.masks.crAfter;
    }
}

// Only "- CR y" changes the text. Each chunk goes down to the output's end in
// one store, without a branch in the common case: a chunk whose hyphens all
// start passes (none stands right after another or two bytes after a
// "- CR"), with at most one "- CR y", none of the chunk before reaching into
// it and none in its last two bytes, takes its passes from the hyphen and CR
// masks and has its "- CR y" spliced out in registers. Other chunks, rare in
// text, are walked pass by pass.
template <class Unit>
[[MORVANEX_FAST_TARGET]] BlockResult HyphensChunks(Unit* data, std::size_t size) {
    Unit* kept = data;             // where the output ends
    std::int64_t hyphenPasses = 0; // passes that start on a hyphen
    std::uint64_t starts = 0;      // of the chunk before, the hyphens that start passes
    std::uint64_t removals = 0;    // and those of them followed by a CR
    Unit* chunk = data;
    if (StageStarts(data, size)) {
        Unit* const last = data + (size - 2 * kChunkSize - 1);
        // Each chunk is loaded, and checked, before the chunk before it is done:
        // no chunk's store reaches the chunk after it.
        ChunkOf<Unit> bytes = ChunkOf<Unit>::Load(chunk);
        AfterChunk<Unit> after = LookAfter(bytes, chunk);
        const bool firstPairsOnly = PairsOnly(bytes, after);
        for (; firstPairsOnly && chunk <= last; chunk += kChunkSize) {
            const ChunkOf<Unit> bytesAhead = ChunkOf<Unit>::Load(chunk + kChunkSize);
            const AfterChunk<Unit> afterAhead = LookAfter(bytesAhead, chunk + kChunkSize);
            if (!PairsOnly(bytesAhead, afterAhead)) {
                break;
            }
            const std::uint64_t hyphens = HyphensOf(bytes, after);
            const std::uint64_t removing = HyphensBeforeCr(bytes, after);
            // (Bitwise, not short-circuit: one branch, rarely taken.)
            const std::uint64_t walked = (hyphens & ((hyphens << 1) | (removing << 2))) |
                                         (removing & (removing - 1)) | (starts >> 62);
            if (walked == 0) {
                // The one "- CR y" (cut at the chunk's end) from `from` on, `count`
                // bytes; with none, `from` is 64 and nothing is spliced out.
                const auto from = static_cast<std::size_t>(std::countr_zero(removing));
                const auto count = static_cast<std::size_t>(std::popcount(removing * 7));
                bytes.Splice(ChunkOf<Unit>::Load(chunk + count), from).Store(kept);
                kept += kChunkSize - count;
                starts = hyphens;
                removals = removing;
            } else {
                const std::uint64_t skipped = starts >> 63 | removals >> 62;
                const std::uint64_t carried = removals >> 62 | removals >> 63;
                const std::uint64_t crAfter = CrAfter(after);
                starts = HyphenPassStarts(hyphens & ~skipped, crAfter);
                removals = starts & crAfter;
                const auto base = static_cast<std::size_t>(chunk - data);
                kept += KeepUnremoved(data, size, base, kept, bytes, carried | removals * 7);
            }
            hyphenPasses += std::popcount(starts);
            if constexpr (sizeof(Unit) == 1) {
                bytes = bytesAhead;
            } else {
                // Wide units ahead are loaded again, as in SingleBreakStage:
                // held beside this chunk they do not fit in registers (the
                // stage ran a quarter slower). No store above reached them.
                bytes = ChunkOf<Unit>::Load(chunk + kChunkSize);
            }
            after = afterAhead;
        }
    }
    // Each pass takes one byte up to `at`, a hyphen's one more, a "- CR y"
    // two more; the last chunk's last pass may end past it.
    const auto base = static_cast<std::size_t>(chunk - data);
    const std::uint64_t skipped = starts >> 63 | removals >> 62;
    const std::uint64_t carried = removals >> 62 | removals >> 63;
    const std::size_t at = base + static_cast<std::size_t>(std::bit_width(skipped));
    const std::size_t removedBytes =
        static_cast<std::size_t>(chunk - kept) + static_cast<std::size_t>(std::popcount(carried));
    const std::int64_t passes =
        static_cast<std::int64_t>(at) - hyphenPasses - static_cast<std::int64_t>(removedBytes / 3);
    // The z of a "- z" whose hyphen ends the last chunk goes down too; the
    // plain bytes after are left to the general loop.
    if ((skipped & ~carried & 1) != 0) {
        *kept++ = data[base];
    }
    return {at, static_cast<std::size_t>(kept - data), passes};
}

// ---- One-byte line breaks: passes from the break bytes or the hyphens ----
//
// With the line break one byte B, a pass that starts on B (or, in
// RemoveHyphens, on "-") takes the byte after it whatever it is: in a run of
// such bytes, the first starts a pass, the second is that pass's second byte,
// the third starts a pass again, and so on (SecondsOfRuns). Which passes change
// the text then follows from the masks: RemoveEmptyLines widens each B that is
// a second into SP SP, RemoveFormatting each B that starts a pass before a byte
// that does not keep the break; RemoveHyphens removes each "-" that starts a
// pass before a B, with that B.

// Of the marked bytes `marks` of a chunk, those that are the second byte of
// the pass of the marked byte right before them. `carried` is 1 when the byte
// before the chunk starts such a pass, which then takes the chunk's first byte.
MORVANEX_INLINE std::uint64_t SecondsOfRuns(std::uint64_t marks, std::uint64_t carried) {
    const std::uint64_t afterMark = marks & ((marks << 1) | carried);
    if ((afterMark & (afterMark << 1)) == 0) {
        return afterMark; // no run of three: every mark after a mark is a second
    }
    constexpr std::size_t kNoStart = kChunkSize + 1;
    std::uint64_t seconds = 0;
    // One past the last mark that starts a pass, while the byte there may be its second.
    std::size_t startsBefore = carried != 0 ? 0 : kNoStart;
    for (std::uint64_t rest = marks; rest != 0; rest &= rest - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(rest));
        if (startsBefore == at) {
            seconds |= std::uint64_t{1} << at;
            startsBefore = kNoStart; // the next mark starts a pass
        } else {
            startsBefore = at + 1;
        }
    }
    return seconds;
}

// Of the 64 bytes of `bytes`, those that are "-", a space or a tab.
MORVANEX_CHUNK_CODE std::uint64_t KeepsBreakMask(const ChunkBytes& bytes) {
    return ChunkBytes{KeepsBreak(bytes.low), KeepsBreak(bytes.high)}.TopBits();
}

// Whether a wide unit keeps the line break before it: "-", a space, a tab or a
// dialogue dash (one unit).
template <class Unit> MORVANEX_INLINE bool KeepsBreakUnit(Unit unit) {
    return unit == Hyphen || unit == Space || unit == Tab || unit == dash_value::EmDash ||
           unit == dash_value::EnDash;
}

// Of a chunk of wide units at `chunk`, those followed by a unit that keeps the
// line break: the chunk's own such units a place down, and the unit after the
// chunk. (Another chunk one unit further on would not stay in registers.)
template <class Unit>
MORVANEX_CHUNK_CODE std::uint64_t BeforeKeepers(const ChunkUnits<Unit>& units, const Unit* chunk) {
    const std::uint64_t keepers = units.Equal(Hyphen)
                                      .Or(units.Equal(Space))
                                      .Or(units.Equal(Tab))
                                      .Or(units.Equal(static_cast<Unit>(dash_value::EmDash)))
                                      .Or(units.Equal(static_cast<Unit>(dash_value::EnDash)))
                                      .TopBits();
    return keepers >> 1 | std::uint64_t{KeepsBreakUnit(chunk[kChunkSize])} << 63;
}

// Of the breaks `leads` of the chunk at `chunk`, each before a dash's first
// byte, those before a whole dash, which keep the break. The dash of a break
// at the chunk's last byte ends two bytes into the next chunk, which the stage
// has checked and may read.
MORVANEX_INLINE std::uint64_t DashesAfter(const unsigned char* chunk, std::uint64_t leads) {
    std::uint64_t dashes = 0;
    for (; leads != 0; leads &= leads - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(leads));
        if (IsDialogueDash(chunk + at + 1)) {
            dashes |= std::uint64_t{1} << at;
        }
    }
    return dashes;
}

// Writes the chunk at `in` to `out` with every unit of `widened` written as two
// spaces; returns the units it wrote. Each widened unit is closed by the chunk
// read again from the unit after it, stored one unit further on. The first two
// are written without a branch, as if there were two (a missing one stands at
// 64, past the chunk, where the chunk's own output has ended): most chunks of
// text have one or two line breaks, and a branch on how many measured slower.
// Up to 2 * kChunkSize + 3 units past the output are written over, which the
// next chunks overwrite in turn.
template <class Unit>
MORVANEX_CHUNK_CODE std::size_t WriteWidened(const Unit* in, Unit* out, std::uint64_t widened) {
    using Chunk = ChunkOf<Unit>;
    Chunk::Load(in).Store(out);
    const auto first = static_cast<std::size_t>(std::countr_zero(widened));
    TwoSpaces(out + first);
    Chunk::Load(in + first + 1).Store(out + first + 2);
    std::uint64_t rest = widened & (widened - 1);
    const auto second = static_cast<std::size_t>(std::countr_zero(rest));
    TwoSpaces(out + second + 1);
    Chunk::Load(in + second + 1).Store(out + second + 3);
    std::size_t shift = 2;
    for (rest &= rest - 1; rest != 0; rest &= rest - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(rest));
        TwoSpaces(out + at + shift);
        ++shift;
        Chunk::Load(in + at + 1).Store(out + at + 1 + shift);
    }
    return kChunkSize + static_cast<std::size_t>(std::popcount(widened));
}

// Of the chunk at `chunk` (loaded as `units`), the units right before one of
// `wanted`s: of bytes, by the chunk one byte further on; of wide units, by the
// chunk's own mask a place down and the unit after it.
template <class Unit>
MORVANEX_CHUNK_CODE std::uint64_t BeforeMatch(const ChunkOf<Unit>& units, const Unit* chunk,
                                              Unit wanted) {
    if constexpr (sizeof(Unit) == 1) {
        return ChunkBytes::Load(chunk + 1).Match(wanted);
    } else {
        return units.Match(wanted) >> 1 | std::uint64_t{chunk[kChunkSize] == wanted} << 63;
    }
}

template <ConversionMode Mode, class Unit>
[[MORVANEX_FAST_TARGET]] SingleBreakResult SingleBreakStage(const Unit* data, std::size_t size,
                                                            Unit lineBreak, Unit* out) {
    using Chunk = ChunkOf<Unit>;
    const Unit otherBreak = lineBreak == Lf ? Unit{Cr} : Unit{Lf};
    if (!ChunkFits(0, size) || !Chunk::Load(data).Lacks(otherBreak)) {
        return {};
    }
    Unit* const outStart = out;
    std::uint64_t carried = 0; // the chunk's last unit starts a pass that takes the next unit
    std::uint64_t carriedRemoval = 0; // RemoveHyphens: that pass is "- B"
    std::size_t base = 0;
    Chunk units = Chunk::Load(data);
    for (; ChunkFits(base, size); base += kChunkSize) {
        const Chunk ahead = Chunk::Load(data + base + kChunkSize);
        if (!ahead.Lacks(otherBreak)) {
            break;
        }
        const Unit* const chunk = data + base;
        if constexpr (sizeof(Unit) > 1) {
            // A chunk of wide units ahead is only checked, and loaded again as
            // the next chunk: kept in registers beside this one, it would not
            // fit (and the stage ran at half the speed).
            units = Chunk::Load(chunk);
        }
        if constexpr (Mode == ConversionMode::RemoveHyphens) {
            const std::uint64_t hyphens = units.Match(Hyphen);
            const std::uint64_t starts = hyphens & ~SecondsOfRuns(hyphens, carried);
            const std::uint64_t removing = starts & BeforeMatch(units, chunk, lineBreak);
            const std::uint64_t removed = removing | removing << 1 | carriedRemoval;
            carried = starts >> 63;
            carriedRemoval = removing >> 63;
            if (removed == 0) {
                units.Store(out);
                out += kChunkSize;
            } else {
                out += KeepUnremoved(data, size, base, out, units, removed);
            }
        } else {
            const std::uint64_t breaks = units.Match(lineBreak);
            const std::uint64_t seconds = SecondsOfRuns(breaks, carried);
            const std::uint64_t starts = breaks & ~seconds;
            carried = starts >> 63;
            std::uint64_t widened = seconds;
            if constexpr (Mode == ConversionMode::RemoveFormatting) {
                if constexpr (sizeof(Unit) == 1) {
                    const ChunkBytes next = ChunkBytes::Load(chunk + 1);
                    widened = starts & ~KeepsBreakMask(next);
                    // A chunk with no dash's first byte, as every chunk of most
                    // text, costs one test more.
                    if (!next.Lacks(dash_value::Utf8Lead)) [[unlikely]] {
                        widened &= ~DashesAfter(chunk, widened & next.Match(dash_value::Utf8Lead));
                    }
                } else {
                    widened = starts & ~BeforeKeepers(units, chunk);
                }
            }
            // RemoveEmptyLines widens a unit now and then, behind a branch;
            // RemoveFormatting on most lines, without one (WriteWidened).
            if (Mode == ConversionMode::RemoveEmptyLines && widened == 0) {
                units.Store(out);
                out += kChunkSize;
            } else {
                out += WriteWidened(chunk, out, widened);
            }
        }
        if constexpr (sizeof(Unit) == 1) {
            units = ahead;
        }
    }
    if (base == 0) {
        return {};
    }
    // The pass of the last chunk's last unit takes the unit after it.
    if (carried != 0) {
        const Unit second = data[base];
        if (Mode == ConversionMode::RemoveEmptyLines && second == lineBreak) {
            TwoSpaces(out);
            out += 2;
        } else if (carriedRemoval == 0) {
            *out++ = second;
        }
        ++base;
    }
    return {base, static_cast<std::size_t>(out - outStart)};
}

} // namespace

// Each entry point checks the block it is handed and the result it returns
// against the contract above (stage_entry.h), in debug builds.
template <class Unit> BlockResult RemoveEmptyLinesChunks(Unit* data, std::size_t size) {
    assert(stage_entry::IsUnitRange(data, size));
    const BlockResult result = FastTargetRuns() ? EmptyLinesChunks(data, size) : BlockResult{};
    assert(stage_entry::IsStageResult(result, size, true));
    return result;
}

template <class Unit> BlockResult RemoveFormattingChunks(Unit* data, std::size_t size) {
    assert(stage_entry::IsUnitRange(data, size));
    const BlockResult result = FastTargetRuns() ? FormattingChunks(data, size) : BlockResult{};
    assert(stage_entry::IsStageResult(result, size, true));
    return result;
}

template <class Unit> BlockResult RemoveHyphensChunks(Unit* data, std::size_t size) {
    assert(stage_entry::IsUnitRange(data, size));
    const BlockResult result = FastTargetRuns() ? HyphensChunks(data, size) : BlockResult{};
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
    if (!FastTargetRuns()) {
        return {};
    }
    switch (mode) {
    case ConversionMode::RemoveEmptyLines:
        return SingleBreakStage<ConversionMode::RemoveEmptyLines>(data, size, lineBreak, out);
    case ConversionMode::RemoveFormatting:
        return SingleBreakStage<ConversionMode::RemoveFormatting>(data, size, lineBreak, out);
    case ConversionMode::RemoveHyphens:
        return SingleBreakStage<ConversionMode::RemoveHyphens>(data, size, lineBreak, out);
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
