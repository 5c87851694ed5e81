// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/line_breaks.h"

#include "conversion/chunk_lanes.h"
#include "conversion/pass_values.h"
#include "conversion/processor_dispatch.h"
#include "conversion/unit_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// CR and LF in every width of unit.
template <class Unit> constexpr Unit kCr = unit_value::Cr<Unit>;
template <class Unit> constexpr Unit kLf = unit_value::Lf<Unit>;

template <class Unit>
FirstLineBreak FirstLineBreakOf(const Unit* units, std::size_t size, bool inputEnds) {
    TwoUnitFinder<Unit> breaks(units, size, kCr<Unit>, kLf<Unit>);
    FirstLineBreak found{breaks.Next(0), std::nullopt};
    const std::size_t at = found.at;
    if (at == size) {
        if (inputEnds) {
            found.style = LineBreakStyle::CrLf; // no line break at all
        }
        return found;
    }
    if (units[at] == kLf<Unit>) {
        found.style = LineBreakStyle::Lf;
        return found;
    }
    // A CR: the unit after it decides, or after CR CR the one after that.
    std::size_t next = at + 1;
    if (next < size && units[next] == kCr<Unit>) {
        ++next;
    }
    if (next < size) {
        found.style = units[next] == kLf<Unit> ? LineBreakStyle::CrLf : LineBreakStyle::Cr;
    } else if (inputEnds) {
        found.style = LineBreakStyle::Cr; // CR, or CR CR, at the very end
    }
    return found;
}

// The twin and the way back go a chunk of kChunkSize units at a time. A chunk
// with at most two line breaks, all of one kind (so: most chunks of an LF or a
// CR file), is rewritten by whole-chunk copies, each shifted one unit further
// at a line break, without a branch on where the breaks stand: two copies, a
// third for a second break (a branch, as the stores are what such a chunk
// costs most). Other chunks, and the last units that fill no chunk, go line
// break by line break. Both write past their output's end (see kSpanSlack),
// never before a unit they have written already; the unit written last at
// every place is right.

// Where the first and the second set bits of `bits` stand (`missing` when
// there is no such bit), and how many bits it has: two at the most.
// (std::popcount would be a library call on the plain x86-64.)
struct FirstTwo {
    std::size_t first;
    std::size_t second;
    std::size_t count;
};
inline FirstTwo FirstTwoOf(std::uint64_t bits, std::size_t missing) {
    const std::uint64_t rest = bits & (bits - 1);
    return {bits == 0 ? missing : static_cast<std::size_t>(std::countr_zero(bits)),
            rest == 0 ? missing : static_cast<std::size_t>(std::countr_zero(rest)),
            std::size_t{bits != 0} + std::size_t{rest != 0}};
}

// Whether `bits` has two set bits at the most.
inline bool AtMostTwo(std::uint64_t bits) {
    const std::uint64_t rest = bits & (bits - 1);
    return (rest & (rest - 1)) == 0;
}

// Writes the chunk with `added` put in at `after` units past each of its (at
// most two) line breaks `breaks`: before an LF (after 0: CR) or after a CR
// (after 1: LF). Returns how many units it wrote.
template <class Lanes, class Unit>
[[gnu::always_inline]] inline std::size_t InsertAtBreaks(const Unit* chunk, std::uint64_t breaks,
                                                         std::size_t after, Unit added, Unit* to) {
    const FirstTwo at = FirstTwoOf(breaks, kChunkSize);
    const std::size_t first = at.first + after;
    const std::size_t second = at.second + after;
    Lanes::Copy(to, chunk);
    to[first] = added;
    Lanes::Copy(to + first + 1, chunk + first);
    if (at.count == 2) {
        to[second + 1] = added;
        Lanes::Copy(to + second + 2, chunk + second);
    }
    return kChunkSize + at.count;
}

// Writes the chunk without its (at most two) units `drops`. Returns how many
// units it wrote.
template <class Lanes, class Unit>
[[gnu::always_inline]] inline std::size_t DropAt(const Unit* chunk, std::uint64_t drops, Unit* to) {
    // A missing second drop is put one further, so that its copy starts past
    // the units the chunk writes.
    const FirstTwo at = FirstTwoOf(drops, kChunkSize);
    const std::size_t second = drops == 0 ? kChunkSize + 1 : at.second;
    Lanes::Copy(to, chunk);
    Lanes::Copy(to + at.first, chunk + at.first + 1);
    if (at.count == 2) {
        Lanes::Copy(to + second - 1, chunk + second + 1);
    }
    return kChunkSize - at.count;
}

// Where the twin stands: the next unit not in it yet, and its length. Kept in
// locals and passed by value: stores of bytes may alias anything in memory,
// so state kept there would be reloaded after every store.
struct TwinPlace {
    std::size_t from;
    std::size_t put;
};

// How many units the line break at units[at] takes: CR CR LF, CR LF, a CR or an LF alone.
template <class Unit>
[[gnu::always_inline]] inline std::size_t BreakLength(const Unit* units, std::size_t size,
                                                      std::size_t at) {
    if (units[at] != kCr<Unit> || at + 1 == size) {
        return 1;
    }
    if (units[at + 1] == kLf<Unit>) {
        return 2;
    }
    return units[at + 1] == kCr<Unit> && at + 2 < size && units[at + 2] == kLf<Unit> ? 3 : 1;
}

// The line breaks `breaks` (bits from `base`) of units[0, end) at or after
// `place.from`, one by one, and the text after them up to `end`.
template <class Unit>
TwinPlace TwinBreaks(const Unit* units, std::size_t size, Unit* twin, TwinPlace place,
                     std::size_t base, std::uint64_t breaks, std::size_t end) {
    auto [from, put] = place;
    for (breaks = MaskFrom(breaks, from - base); breaks != 0;
         breaks = MaskFrom(breaks, from - base)) {
        const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(breaks));
        CopySpan(twin + put, units + from, at - from);
        put += at - from;
        twin[put++] = kCr<Unit>;
        twin[put++] = kLf<Unit>;
        from = at + BreakLength(units, size, at);
    }
    if (from < end) {
        CopySpan(twin + put, units + from, end - from);
        put += end - from;
        from = end;
    }
    return {from, put};
}

template <class Lanes, class Unit>
[[gnu::always_inline]] inline std::size_t TwinOf(const Unit* units, std::size_t size, Unit* twin) {
    TwinPlace place{0, 0};
    std::size_t base = 0;
    for (; base + kChunkSize <= size; base += kChunkSize) {
        const Unit* chunk = units + base;
        const std::uint64_t crs = Lanes::Mask(chunk, kCr<Unit>);
        const std::uint64_t lfs = Lanes::Mask(chunk, kLf<Unit>);
        if (place.from == base) {
            // LFs alone, or CRs alone none of which starts a longer break with
            // the units after the chunk.
            if (crs == 0 && AtMostTwo(lfs)) {
                place.put += InsertAtBreaks<Lanes>(chunk, lfs, 0, kCr<Unit>, twin + place.put);
                place.from += kChunkSize;
                continue;
            }
            if (lfs == 0 && AtMostTwo(crs) &&
                (crs >> 63 == 0 || BreakLength(units, size, base + kChunkSize - 1) == 1)) {
                place.put += InsertAtBreaks<Lanes>(chunk, crs, 1, kLf<Unit>, twin + place.put);
                place.from += kChunkSize;
                continue;
            }
        }
        place = TwinBreaks(units, size, twin, place, base, crs | lfs, base + kChunkSize);
    }
    const std::uint64_t tail = UnitMask(units + base, size - base, kCr<Unit>, kLf<Unit>);
    return TwinBreaks(units, size, twin, place, base, tail, size).put;
}

// The first line break of units[from, size) that is not a CR LF pair: chunk by
// chunk, the LFs must stand exactly one unit after the CRs; the chunk where they
// do not, and the units that fill no chunk, go unit by unit.
template <class Lanes, class Unit>
[[gnu::always_inline]] inline std::size_t IrregularBreakOf(const Unit* units, std::size_t from,
                                                           std::size_t size, bool lfEndsPair) {
    bool crBefore = lfEndsPair && from < size && units[from] == kLf<Unit>;
    std::size_t base = from;
    for (; base + kChunkSize <= size; base += kChunkSize) {
        const std::uint64_t crs = Lanes::Mask(units + base, kCr<Unit>);
        const std::uint64_t lfs = Lanes::Mask(units + base, kLf<Unit>);
        if (lfs != (crs << 1 | std::uint64_t{crBefore})) {
            break;
        }
        crBefore = crs >> 63 != 0;
    }
    for (std::size_t at = base; at < size; ++at) {
        if (units[at] == kLf<Unit>) {
            if (!crBefore) {
                return at; // a bare LF
            }
        } else if (crBefore) {
            return at - 1; // a CR before something else: a bare CR, or CR CR LF
        }
        crBefore = units[at] == kCr<Unit>;
    }
    return crBefore ? size - 1 : size;
}

template <class Lanes, class Unit>
[[gnu::always_inline]] inline std::size_t BackFromTwin(const Unit* twin, std::size_t size,
                                                       Unit* out, LineBreakStyle style) {
    const Unit dropped = style == LineBreakStyle::Lf ? kCr<Unit> : kLf<Unit>;
    std::size_t put = 0;
    std::size_t base = 0;
    for (; base + kChunkSize <= size; base += kChunkSize) {
        const Unit* chunk = twin + base;
        const std::uint64_t drops = Lanes::Mask(chunk, dropped);
        if (AtMostTwo(drops)) {
            put += DropAt<Lanes>(chunk, drops, out + put);
            continue;
        }
        std::size_t from = base;
        for (std::uint64_t left = drops; left != 0; left &= left - 1) {
            const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(left));
            CopySpan(out + put, twin + from, at - from);
            put += at - from;
            from = at + 1;
        }
        CopySpan(out + put, twin + from, base + kChunkSize - from);
        put += base + kChunkSize - from;
    }
    for (std::size_t from = base;;) {
        const std::size_t at = FindUnit(twin, from, size, dropped);
        CopySpan(out + put, twin + from, at - from);
        put += at - from;
        if (at == size) {
            return put;
        }
        from = at + 1;
    }
}

#if MORVANEX_AVX2_LANES
// Entry points built for AVX2 (the fast stage's target), one per width of unit:
// the loops above are inlined into them, and with the loops the lanes' functions.
template <class Unit>
[[MORVANEX_FAST_TARGET]] std::size_t TwinAvx2(const Unit* units, std::size_t size, Unit* twin) {
    return TwinOf<Avx2Lanes>(units, size, twin);
}
template <class Unit>
[[MORVANEX_FAST_TARGET]] std::size_t BackAvx2(const Unit* twin, std::size_t size, Unit* out,
                                              LineBreakStyle style) {
    return BackFromTwin<Avx2Lanes>(twin, size, out, style);
}
template <class Unit>
[[MORVANEX_FAST_TARGET]] std::size_t IrregularAvx2(const Unit* units, std::size_t from,
                                                   std::size_t size, bool lfEndsPair) {
    return IrregularBreakOf<Avx2Lanes>(units, from, size, lfEndsPair);
}

bool RunsAvx2() {
    return FastTargetRuns();
}
#endif

} // namespace

template <class Unit>
FirstLineBreak FindFirstLineBreak(const Unit* units, std::size_t size, bool inputEnds) {
    return FirstLineBreakOf(units, size, inputEnds);
}

template <class Unit> std::size_t UnitsAwaitingNext(const Unit* units, std::size_t size) {
    std::size_t waiting = 0;
    while (waiting < 2 && waiting < size && units[size - 1 - waiting] == kCr<Unit>) {
        ++waiting;
    }
    return waiting;
}

template <class Unit>
std::size_t FindIrregularBreak(const Unit* units, std::size_t from, std::size_t size,
                               bool lfEndsPair) {
#if MORVANEX_AVX2_LANES
    if (RunsAvx2()) {
        return IrregularAvx2(units, from, size, lfEndsPair);
    }
#endif
    return IrregularBreakOf<PlainLanes>(units, from, size, lfEndsPair);
}

template <class Unit> std::size_t ToCrLfTwin(const Unit* units, std::size_t size, Unit* twin) {
#if MORVANEX_AVX2_LANES
    if (RunsAvx2()) {
        return TwinAvx2(units, size, twin);
    }
#endif
    return TwinOf<PlainLanes>(units, size, twin);
}

template <class Unit>
std::size_t FromCrLfTwin(const Unit* twin, std::size_t size, Unit* out, LineBreakStyle style) {
#if MORVANEX_AVX2_LANES
    if (RunsAvx2()) {
        return BackAvx2(twin, size, out, style);
    }
#endif
    return BackFromTwin<PlainLanes>(twin, size, out, style);
}

#define MORVANEX_LINE_BREAKS_FOR(Unit)                                                             \
    template FirstLineBreak FindFirstLineBreak(const Unit*, std::size_t, bool);                    \
    template std::size_t UnitsAwaitingNext(const Unit*, std::size_t);                              \
    template std::size_t FindIrregularBreak(const Unit*, std::size_t, std::size_t, bool);          \
    template std::size_t ToCrLfTwin(const Unit*, std::size_t, Unit*);                              \
    template std::size_t FromCrLfTwin(const Unit*, std::size_t, Unit*, LineBreakStyle);
MORVANEX_LINE_BREAKS_FOR(unsigned char)
MORVANEX_LINE_BREAKS_FOR(char16_t)
MORVANEX_LINE_BREAKS_FOR(char32_t)
#undef MORVANEX_LINE_BREAKS_FOR
