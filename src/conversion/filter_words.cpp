#include "conversion/filter_words.h"

#include "conversion/match_mask.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

using namespace byte_value;

namespace {

// The last word a fast stage may take: every pass starting in it sees its
// longest pattern within the block.
bool WordFits(std::size_t base, std::size_t size) {
    return base + kMaskSpan + kLongestPass <= size;
}

// Bits of CRs standing one or two bytes after another CR of the word.
std::uint64_t CrowdedCrs(std::uint64_t crs) {
    return crs & ((crs << 1) | (crs << 2));
}

// Where the passes of a word whose CRs `crs` all start passes of three bytes
// end: at the word's end, or past it when its last CR needs the next word's bytes.
std::size_t EndOfSpacedWord(std::size_t base, std::uint64_t crs) {
    const std::size_t overhang = crs >> 63 ? 2 : (crs >> 62 & 1); // a CR in the last two bytes
    return base + kMaskSpan + overhang;
}

// Passes from `at` to `end` when `crs` of them are three-byte passes.
std::int64_t SpacedPasses(std::size_t at, std::size_t end, std::uint64_t crs) {
    return static_cast<std::int64_t>(end - at) - 2 * std::popcount(crs);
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

void JoinAt(unsigned char* data, std::size_t cr) {
    const unsigned char next = data[cr + 2];
    data[cr] = kJoin.first[next];
    data[cr + 1] = kJoin.second[next];
}

// Rewrites the CR of the lowest bit of `crs` in `word` and clears the bit; with
// no bit left, rewrites `scratch` (three bytes) instead. No branch either way.
void JoinFirstOf(std::uint64_t& crs, unsigned char* word, unsigned char* scratch) {
    const std::size_t offset =
        static_cast<std::size_t>(std::countr_zero(crs | (std::uint64_t{1} << 63)));
    unsigned char* const cr = crs != 0 ? word + offset : scratch;
    JoinAt(cr, 0);
    crs &= crs - 1;
}

} // namespace

// On x86-64 each fast stage is also built for processors with the bit-count and
// bit-scan instructions (std::popcount is a library call without them), the
// build chosen when the program loads. GCC only (clang wants the choice on
// every declaration), and not under AddressSanitizer, whose run-time starts
// after the loader has made the choice.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(__SANITIZE_ADDRESS__)
#define MORVANEX_FAST_STAGE __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define MORVANEX_FAST_STAGE
#endif

MORVANEX_FAST_STAGE
std::size_t RemoveEmptyLinesWords(unsigned char* data, std::size_t size, BlockResult& result) {
    std::size_t at = 0;
    std::int64_t passes = 0; // a local: stores through `data` could alias the result
    for (std::size_t base = 0; WordFits(base, size); base += kMaskSpan) {
        // `at` may be a few bytes into the word (a pass of the word before
        // reaching into it) or behind it (plain bytes not counted yet).
        std::uint64_t crs = MaskFrom(MatchMask64(data + base, Cr), at > base ? at - base : 0);
        // CRs apart, and none right past the word within reach of its last two:
        // every pass is CR y z, which this mode copies.
        // (Bitwise, not short-circuit: no branch to mispredict.)
        const bool reachesCrBeyond = ((crs >> 62 & 1) & std::uint64_t{data[base + 64] == Cr}) |
                                     ((crs >> 63) & (std::uint64_t{data[base + 64] == Cr} |
                                                     std::uint64_t{data[base + 65] == Cr}));
        if (CrowdedCrs(crs) == 0 && !reachesCrBeyond) {
            const std::size_t end = EndOfSpacedWord(base, crs);
            passes += SpacedPasses(at, end, crs);
            at = end;
            continue;
        }
        while (crs != 0) {
            const std::size_t cr = base + static_cast<std::size_t>(std::countr_zero(crs));
            passes += static_cast<std::int64_t>(cr - at) + 1;
            // CR y CR w (the empty line's break) or CR y z, chosen without a branch.
            const bool emptyLine = data[cr + 2] == Cr;
            data[cr + 2] = emptyLine ? Space : data[cr + 2];
            data[cr + 3] = emptyLine ? Space : data[cr + 3];
            at = cr + 3 + std::size_t{emptyLine};
            crs = MaskFrom(crs, at - base);
        }
    }
    // Plain bytes from `at` to the end of the last word are left to the general loop.
    result.passes += passes;
    return at;
}

MORVANEX_FAST_STAGE
std::size_t RemoveFormattingWords(unsigned char* data, std::size_t size, BlockResult& result) {
    std::size_t at = 0;
    std::int64_t passes = 0;
    std::array<unsigned char, 3> scratch{};
    for (std::size_t base = 0; WordFits(base, size); base += kMaskSpan) {
        std::uint64_t crs = MaskFrom(MatchMask64(data + base, Cr), at > base ? at - base : 0);
        // Every CR from `at` on starts a pass when none is crowded by another.
        if (CrowdedCrs(crs) == 0) {
            // Most words hold one or two line breaks: those two are rewritten
            // without a branch (a missing one rewrites a scratch copy instead),
            // any further ones in a loop.
            std::uint64_t left = crs;
            JoinFirstOf(left, data + base, scratch.data());
            JoinFirstOf(left, data + base, scratch.data());
            for (; left != 0; left &= left - 1) {
                JoinAt(data, base + static_cast<std::size_t>(std::countr_zero(left)));
            }
            const std::size_t end = EndOfSpacedWord(base, crs);
            passes += SpacedPasses(at, end, crs);
            at = end;
            continue;
        }
        while (crs != 0) {
            const std::size_t cr = base + static_cast<std::size_t>(std::countr_zero(crs));
            passes += static_cast<std::int64_t>(cr - at) + 1;
            JoinAt(data, cr);
            at = cr + 3;
            crs = MaskFrom(crs, at - base);
        }
    }
    result.passes += passes;
    return at;
}

MORVANEX_FAST_STAGE
std::size_t RemoveHyphensWords(unsigned char* data, std::size_t size, std::size_t& out,
                               BlockResult& result) {
    std::size_t at = 0;
    std::int64_t passes = 0;
    out = 0;
    for (std::size_t base = 0; WordFits(base, size); base += kMaskSpan) {
        std::uint64_t hyphens =
            MaskFrom(MatchMask64(data + base, Hyphen), at > base ? at - base : 0);
        while (hyphens != 0) {
            const std::size_t hyphen = base + static_cast<std::size_t>(std::countr_zero(hyphens));
            const std::size_t run = hyphen - at;
            if (out != at) {
                std::memmove(data + out, data + at, run);
            }
            out += run;
            passes += static_cast<std::int64_t>(run) + 1;
            const unsigned char next = data[hyphen + 1];
            if (next == Cr) { // "- CR y": removed
                at = hyphen + 3;
            } else { // "- z": both copied, z unexamined
                data[out] = Hyphen;
                data[out + 1] = next;
                out += 2;
                at = hyphen + 2;
            }
            hyphens = MaskFrom(hyphens, at - base);
        }
    }
    // The plain bytes of the last words reach the general loop unmoved and uncounted.
    result.passes += passes;
    return at;
}
