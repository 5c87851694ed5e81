#include "conversion/filter_words.h"

#include "conversion/match_mask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

using namespace byte_value;

// On x86-64 each fast stage is also built for processors with AVX2 and the
// bit-count and bit-scan instructions (std::popcount is a library call
// without them), chosen once the program runs. GCC only: clang's fuzzing build
// keeps the plain one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MORVANEX_AVX2_STAGE 1
#else
#define MORVANEX_AVX2_STAGE 0
#endif

// The helpers below go into each build of the stages that call them, so that
// they use its instructions (a helper built once, for the plain processor,
// would count bits by a library call).
#if defined(__GNUC__)
#define MORVANEX_INLINE [[gnu::always_inline]] inline
#else
#define MORVANEX_INLINE inline
#endif

namespace {

// The last word a fast stage may take: every pass starting in it sees its
// longest pattern within the block.
MORVANEX_INLINE bool WordFits(std::size_t base, std::size_t size) {
    return base + kMaskSpan + kLongestPass <= size;
}

// Nonzero unless the passes over CRs `crs` follow from the CRs alone, by
// PassStartsByPairs: no CR stands right after another (that one would be the
// LF a pass takes unseen), and no run of CRs two bytes apart is longer than
// three (CR LF CR LF CR LF: two empty lines), as text mostly has them.
MORVANEX_INLINE std::uint64_t UnsettledByPairs(std::uint64_t crs) {
    const std::uint64_t twoApart = crs & (crs << 2);
    return (crs & (crs << 1)) | (twoApart & (twoApart << 4));
}

// Of CRs that settle by pairs, from a pass boundary on, those that start a
// pass. In a run of CRs two bytes apart the first starts a pass, which takes
// the second as the byte its pattern looks at two bytes on; the pass after it
// starts on that CR's LF, so the third CR starts a pass again. So a CR starts
// a pass unless one stands two bytes before it and none four bytes before.
MORVANEX_INLINE std::uint64_t PassStartsByPairs(std::uint64_t crs) {
    return crs & ~((crs << 2) & ~(crs << 4));
}

// Where the passes of a word whose CRs `crs` all start passes of three bytes
// end: at the word's end, or past it when its last CR needs the next word's bytes.
MORVANEX_INLINE std::size_t EndOfSpacedWord(std::size_t base, std::uint64_t crs) {
    const std::size_t overhang = crs >> 63 ? 2 : (crs >> 62 & 1); // a CR in the last two bytes
    return base + kMaskSpan + overhang;
}

// The bits of `mask` from where the next pass starts, `at`: a pass of the word
// before may reach a few bytes into this one. Rare, so taken by a branch: the
// common word then waits for nothing from the word before it (a conditional
// move would chain every word's masks to the last one's passes).
MORVANEX_INLINE std::uint64_t FromNextPass(std::uint64_t mask, std::size_t base, std::size_t at) {
    if (at > base) {
        return MaskFrom(mask, at - base);
    }
    return mask;
}

constexpr unsigned char kTwoSpaces[2] = {Space, Space};

// Turns each CR of `emptied` and the byte after it into two spaces.
MORVANEX_INLINE void BlankEmptyLines(unsigned char* word, std::uint64_t emptied) {
    for (; emptied != 0; emptied &= emptied - 1) {
        std::memcpy(word + std::countr_zero(emptied), kTwoSpaces, 2);
    }
}

// A word's empty lines to blank: its offset and their CRs.
struct EmptiedWord {
    std::size_t base;
    std::uint64_t emptied;
};

// Blanks the words noted in pending[0, count) and empties the list.
MORVANEX_INLINE void BlankPending(unsigned char* data, EmptiedWord* pending, std::size_t& count) {
    for (std::size_t i = 0; i < count; ++i) {
        BlankEmptyLines(data + pending[i].base, pending[i].emptied);
    }
    count = 0;
}

// Of CRs that settle by pairs, those of an empty line right after a line
// break, which start no pass: a CR two bytes after another, which has none
// two bytes before it.
MORVANEX_INLINE std::uint64_t EmptiedByPairs(std::uint64_t crs) {
    return crs & (crs << 2) & ~(crs << 4);
}

// RemoveEmptyLines for a settled word (at `base`) with a CR in its last two
// bytes: the pass of that CR may reach into the next word. Returns where the
// next pass starts.
MORVANEX_INLINE std::size_t EmptyLinesLastPass(unsigned char* data, std::size_t base,
                                               std::uint64_t crs, std::uint64_t emptied,
                                               std::uint64_t& saved) {
    const std::size_t offset = kMaskSpan - 1 - static_cast<std::size_t>(std::countl_zero(crs));
    const std::size_t last = base + offset;
    if ((emptied >> offset & 1) != 0) {
        return std::max(base + kMaskSpan, last + 2); // CR y CR w, its w maybe past the word
    }
    if (data[last + 2] == Cr) { // CR y CR w: the empty line lies in the next word
        std::memcpy(data + last + 2, kTwoSpaces, 2);
        ++saved;
        return last + 4;
    }
    return last + 3;
}

// RemoveEmptyLines over a word whose CRs do not settle by pairs, one pass at a
// time from `at`; returns where the passes of its CRs end.
MORVANEX_INLINE std::size_t WalkEmptyLinesWord(unsigned char* data, std::size_t base,
                                               std::uint64_t crs, std::size_t at,
                                               std::uint64_t& saved) {
    while (crs != 0) {
        const std::size_t cr = base + static_cast<std::size_t>(std::countr_zero(crs));
        // CR y CR w (the empty line's break) or CR y z.
        if (data[cr + 2] == Cr) {
            std::memcpy(data + cr + 2, kTwoSpaces, 2);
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
// "-", a space or a tab, two spaces before anything else.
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

MORVANEX_INLINE void JoinAt(unsigned char* data, std::size_t cr) {
    const unsigned char next = data[cr + 2];
    data[cr] = kJoin.first[next];
    data[cr + 1] = kJoin.second[next];
}

// Rewrites the CR of the lowest bit of `crs` in `word` and clears the bit; with
// no bit left, rewrites `scratch` (three bytes) instead. No branch either way.
MORVANEX_INLINE void JoinFirstOf(std::uint64_t& crs, unsigned char* word, unsigned char* scratch) {
    const std::size_t offset =
        static_cast<std::size_t>(std::countr_zero(crs | (std::uint64_t{1} << 63)));
    unsigned char* const cr = crs != 0 ? word + offset : scratch;
    JoinAt(cr, 0);
    crs &= crs - 1;
}

// Rewrites every CR y of a word whose CRs `crs` all start passes. Most words
// hold one or two line breaks: those two are rewritten without a branch (a
// missing one rewrites `scratch` instead), any further ones in a loop.
MORVANEX_INLINE void JoinSpacedCrs(unsigned char* word, std::uint64_t crs, unsigned char* scratch) {
    JoinFirstOf(crs, word, scratch);
    JoinFirstOf(crs, word, scratch);
    for (; crs != 0; crs &= crs - 1) {
        JoinAt(word, static_cast<std::size_t>(std::countr_zero(crs)));
    }
}

// RemoveFormatting over a word whose CRs do not settle by pairs, one pass at a
// time from its first CR that starts one; returns where the passes of its CRs end.
MORVANEX_INLINE std::size_t WalkFormattingWord(unsigned char* data, std::size_t base,
                                               std::uint64_t crs, std::uint64_t& saved) {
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

// ---- RemoveHyphens: helpers of HyphensWords ----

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

// Writes the bytes of the word at data[base] that `removed` leaves to
// data[out], one at a time: the rare word that cannot be spliced in registers.
std::size_t KeepUnremovedBytes(unsigned char* data, std::size_t base, std::size_t out,
                               std::uint64_t removed) {
    for (std::size_t i = 0; i < kMaskSpan; ++i) {
        if ((removed >> i & 1) == 0) {
            data[out++] = data[base + i];
        }
    }
    return out;
}

// Per build: the bit counts and scans of a word's one "- CR y" (`removing`
// holds at most its hyphen). Without the bit instructions std::popcount is a
// library call and a scan of zero a branch, so the plain build finds the
// splice by arithmetic: with no "- CR y" it takes the word's last byte from
// the word itself.
namespace plain {
using HyphenWordBytes = WordBytes64;

MORVANEX_INLINE std::int64_t CountBits(std::uint64_t bits) {
    bits -= bits >> 1 & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<std::int64_t>(bits * 0x0101010101010101 >> 56);
}

MORVANEX_INLINE std::size_t SpliceFrom(std::uint64_t removing) {
    return static_cast<std::size_t>(std::countr_zero(removing | std::uint64_t{1} << 63));
}

MORVANEX_INLINE std::size_t SplicedOut(std::uint64_t removing, std::size_t from) {
    return std::min(std::size_t{3}, kMaskSpan - from) * std::size_t{removing != 0};
}
} // namespace plain
#if MORVANEX_AVX2_STAGE
namespace avx2 {
using HyphenWordBytes = WordBytes64Avx2;

MORVANEX_INLINE std::int64_t CountBits(std::uint64_t bits) {
    return std::popcount(bits);
}

// With no "- CR y" the splice starts past the word and takes nothing.
MORVANEX_INLINE std::size_t SpliceFrom(std::uint64_t removing) {
    return static_cast<std::size_t>(std::countr_zero(removing));
}

MORVANEX_INLINE std::size_t SplicedOut(std::uint64_t removing, std::size_t) {
    return static_cast<std::size_t>(std::popcount(removing * 7));
}
} // namespace avx2
#endif

// ---- end of the RemoveHyphens helpers ----

// Each build of the stages lives in a namespace of its own: nothing of one
// can stand in for the other at link time.
namespace plain {
#define MORVANEX_WORD_MASK MatchMask64
#define MORVANEX_JOIN_SPACED JoinSpacedCrs
#include "conversion/filter_words_stage.inc"
#undef MORVANEX_JOIN_SPACED
#undef MORVANEX_WORD_MASK
} // namespace plain

#if MORVANEX_AVX2_STAGE
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace avx2 {

// Of 32 bytes, those that are "-", a space or a tab: a table by the low four
// bits holds the one such byte with those bits (0x20, 0x09, 0x2D) and, at
// every other place, 0, whose low bits differ from the place's; a byte with
// the top bit set looks up 0 and is none of them either.
MORVANEX_INLINE __m256i KeepsBreak(__m256i bytes) {
    const __m256i table =
        _mm256_setr_epi8(Space, 0, 0, 0, 0, 0, 0, 0, 0, Tab, 0, 0, 0, Hyphen, 0, 0, Space, 0, 0, 0,
                         0, 0, 0, 0, 0, Tab, 0, 0, 0, Hyphen, 0, 0);
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
}

// The 32 bits of `bits` as 32 bytes, all ones where the bit is set: each byte
// takes the mask byte holding its bit and keeps that bit alone.
MORVANEX_INLINE __m256i BytesOfBits(std::uint32_t bits) {
    const __m256i spread =
        _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                            _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                             2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// JoinSpacedCrs for a word whose passes start at its first byte, by 32 bytes
// at a time and without a branch: a CR of `crs` (the CRs that start passes)
// becomes CR or a space and the byte after it LF or a space, by whether the
// byte two after the CR keeps the break; every other byte, the CR of an empty
// line included, stays. The word's first byte follows no CR of a pass (that
// pass would reach into the word), and no two CRs that start passes stand
// within two bytes, so the choices never overlap and each looks at a byte as
// read. The LF of a CR standing last lies in the next word: done apart.
MORVANEX_INLINE void JoinSpacedWord(unsigned char* word, std::uint64_t crs,
                                    unsigned char* /*scratch*/) {
    const __m256i cr = _mm256_set1_epi8(Cr);
    const __m256i lf = _mm256_set1_epi8(Lf);
    const __m256i space = _mm256_set1_epi8(Space);
    __m256i crsBefore = _mm256_setzero_si256();
    for (std::size_t half = 0; half < kMaskSpan; half += 32) {
        unsigned char* const at = word + half;
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
        const __m256i afterNext = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2));
        const __m256i isCr = BytesOfBits(static_cast<std::uint32_t>(crs >> half));
        // isCr moved up by one byte, across the two 128-bit lanes.
        const __m256i followsCr =
            _mm256_alignr_epi8(isCr, _mm256_permute2x128_si256(crsBefore, isCr, 0x21), 15);
        const __m256i forCr = _mm256_blendv_epi8(space, cr, KeepsBreak(afterNext));
        const __m256i forLf = _mm256_blendv_epi8(space, lf, KeepsBreak(next));
        const __m256i joined =
            _mm256_blendv_epi8(_mm256_blendv_epi8(bytes, forCr, isCr), forLf, followsCr);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), joined);
        crsBefore = isCr;
    }
    if (crs >> 63 != 0) {
        JoinAt(word, kMaskSpan - 1);
    }
}

#define MORVANEX_WORD_MASK MatchMask64Avx2
#define MORVANEX_JOIN_SPACED JoinSpacedWord
#include "conversion/filter_words_stage.inc"
#undef MORVANEX_JOIN_SPACED
#undef MORVANEX_WORD_MASK
} // namespace avx2
#pragma GCC pop_options

FastStageBuild chosenBuild = FastStageBuild::Best;

bool HasAvx2Stage() {
    static const bool has = __builtin_cpu_supports("x86-64-v3");
    return has && chosenBuild == FastStageBuild::Best;
}
#else
namespace avx2 = plain;

bool HasAvx2Stage() {
    return false;
}
#endif

} // namespace

void UseFastStageBuild([[maybe_unused]] FastStageBuild build) noexcept {
#if MORVANEX_AVX2_STAGE
    chosenBuild = build;
#endif
}

std::size_t RemoveEmptyLinesWords(unsigned char* data, std::size_t size, BlockResult& result) {
    return HasAvx2Stage() ? avx2::EmptyLinesWords(data, size, result)
                          : plain::EmptyLinesWords(data, size, result);
}

std::size_t RemoveFormattingWords(unsigned char* data, std::size_t size, BlockResult& result) {
    return HasAvx2Stage() ? avx2::FormattingWords(data, size, result)
                          : plain::FormattingWords(data, size, result);
}

std::size_t RemoveHyphensWords(unsigned char* data, std::size_t size, std::size_t& out,
                               BlockResult& result) {
    return HasAvx2Stage() ? avx2::HyphensWords(data, size, out, result)
                          : plain::HyphensWords(data, size, out, result);
}
