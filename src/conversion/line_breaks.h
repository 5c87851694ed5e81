// SPDX-License-Identifier: GPL-3.0-or-later
// The three line-break styles a text file can have, how the file's first line
// break tells its style, and the CR LF twin through which the passes of
// mode_passes.h see every file.
//
// A line break is, read from left to right, the longest of
//
//     CR CR LF                (a line break converted twice)
//     CR LF
//     CR                      (a bare CR)
//     LF                      (a bare LF)
//
// whatever the file's style. The CR LF twin of a text has one CR LF for each of
// its line breaks and every other unit as it is; the passes run on the twin,
// and their output is written back with the file's own break. The first line
// break of the file tells that break:
//
//     CR LF or CR CR LF       ->  CrLf   (written back as it is)
//     LF                      ->  Lf     (every CR LF of the output becomes LF)
//     CR                      ->  Cr     (every CR LF of the output becomes CR;
//                                         a CR at the very end included)
//     no line break at all    ->  CrLf   (nothing to change either way)
//
// In the twin every CR stands right before an LF and every LF right after a
// CR; no pass breaks such a pair or makes a new CR or LF alone (a pass either
// copies CR y, turns it into two spaces, removes it with the hyphen before it,
// or writes CR LF of its own), so the output has only such pairs, and writing
// it back is dropping every CR (LF style) or every LF (CR style). A text whose
// line breaks are all CR LF pairs is its own twin: a CR LF file such as most
// are runs the passes as it stands, and only the stretches after a line break
// of another kind take the twin (mode_passes.h). No unit is ever taken for an
// LF unseen, and none is lost.
//
// Units are bytes, or the 16-bit and 32-bit units of UTF-16 and UTF-32 text
// (wide_text.h): every function here takes any of the three.
#pragma once

#include <cstddef>
#include <optional>

enum class LineBreakStyle { CrLf, Lf, Cr };

// The first line break of a stretch of text and, when it tells, the style.
struct FirstLineBreak {
    std::size_t at = 0; // where it stands; the stretch's size when there is none
    // Empty while the stretch cannot tell yet: no line break in it, or one too
    // near its end to see whether CR LF or CR CR LF follows, and more text to come.
    std::optional<LineBreakStyle> style;
};

// The first line break of units[0, size), the file's text from its start;
// `inputEnds` tells that no unit follows.
template <class Unit>
FirstLineBreak FindFirstLineBreak(const Unit* units, std::size_t size, bool inputEnds);

// Whether the passes of a file of this style always run on its twin.
constexpr bool RunsOnTwin(LineBreakStyle style) {
    return style != LineBreakStyle::CrLf;
}

// How many of the last units of units[0, size) wait for the unit after them
// (none to two): the line break a CR starts is CR, CR LF or CR CR LF by the units
// after it. A stretch the twin or the check below is given must not end with
// such units unless the text ends there: what it is handed then reads alike
// whatever follows.
template <class Unit> std::size_t UnitsAwaitingNext(const Unit* units, std::size_t size);
inline constexpr std::size_t kMostUnitsAwaiting = 2;

// Where the first line break of units[from, size) that is not a CR LF pair
// starts (a bare CR, a bare LF, CR CR LF; a CR at `size` counts as bare); `size`
// when there is none, and the stretch is its own twin. `lfEndsPair` tells that
// units[from - 1] is a CR, so that an LF at `from` completes its pair.
template <class Unit>
std::size_t FindIrregularBreak(const Unit* units, std::size_t from, std::size_t size,
                               bool lfEndsPair);

// The two translations copy in spans (unit_search.h): both their buffers
// must have kSpanSlack units to spare past the units named, and must not overlap.

// Writes units[0, size), a stretch that starts on a line break's first unit or
// on text, as its CR LF twin into twin[0, returned): at most 2 * size units, as
// each unit gives at most two.
template <class Unit> std::size_t ToCrLfTwin(const Unit* units, std::size_t size, Unit* twin);

// Writes a twin's output twin[0, size) with the line break of `style` (Lf or
// Cr) into out[0, returned): every CR LF becomes one unit.
template <class Unit>
std::size_t FromCrLfTwin(const Unit* twin, std::size_t size, Unit* out, LineBreakStyle style);

// The translations and the check run in AVX2 where the processor has it and
// the best build is chosen (processor_dispatch.h), else in their plain build.
