// SPDX-License-Identifier: GPL-3.0-or-later
// The three line-break styles a text file can have, how the file's first line
// break tells its style, and the CR LF twin through which LF and CR files run
// the passes of filter_steps.h.
//
// The first CR or LF unit of the file decides:
//
//     LF                      ->  Lf
//     CR LF, or CR CR LF      ->  CrLf   (CR CR LF: a line break converted twice)
//     CR, then anything else  ->  Cr     (a CR at the very end included)
//     no CR and no LF at all  ->  CrLf   (nothing to change either way)
//
// A CR LF file runs the passes as it stands. An LF or CR file runs them on its
// CR LF twin, in which every line break of the file (CR LF, a bare CR or a
// bare LF) is one CR LF, and the output is written back with the file's own
// break. In the twin every CR stands right before an LF and every LF right
// after a CR; no pass breaks such a pair or makes a new CR or LF alone (a pass
// either copies CR y, turns it into two spaces, removes it with the hyphen
// before it, or writes CR LF of its own), so the output has only such pairs,
// and writing it back is dropping every CR (LF style) or every LF (CR style).
// No unit of an LF or CR file is ever taken for an LF unseen.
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
FirstLineBreak FindFirstLineBreak(const unsigned char* units, std::size_t size, bool inputEnds);
FirstLineBreak FindFirstLineBreak(const char16_t* units, std::size_t size, bool inputEnds);

// Whether a file of this style runs on its CR LF twin.
constexpr bool RunsOnTwin(LineBreakStyle style) {
    return style != LineBreakStyle::CrLf;
}

// The two translations copy in spans (unit_search.h): both their buffers
// must have kSpanSlack units to spare past the units named, and must not overlap.

// Writes units[0, size) as their CR LF twin into twin[0, returned): at most
// 2 * size units, as each unit gives at most two. A CR LF cut by the end of one
// stretch is one line break with the next: `crAtEnd` carries, from one call to
// the next, whether the stretch before ended in a CR (the LF that may follow it
// is then already in the twin).
std::size_t ToCrLfTwin(const unsigned char* units, std::size_t size, unsigned char* twin,
                       bool& crAtEnd);
std::size_t ToCrLfTwin(const char16_t* units, std::size_t size, char16_t* twin, bool& crAtEnd);

// Writes a twin's output twin[0, size) with the line break of `style` (Lf or
// Cr) into out[0, returned): every CR LF becomes one unit.
std::size_t FromCrLfTwin(const unsigned char* twin, std::size_t size, unsigned char* out,
                         LineBreakStyle style);
std::size_t FromCrLfTwin(const char16_t* twin, std::size_t size, char16_t* out,
                         LineBreakStyle style);

// Which build of the two translations runs: the best the processor can run
// (AVX2 where it has it), or the plain one whatever the processor, so that
// tests check both.
enum class TranslationBuild { Best, Plain };
void UseTranslationBuild(TranslationBuild build) noexcept;
