// SPDX-License-Identifier: GPL-3.0-or-later
// The three correction modes as passes over a block of input held in memory.
//
// Every mode is a loop of passes; a pass starts on the next unread unit, takes
// one to four units and writes what the mode's table below says. A unit is a
// byte, or a 16-bit or 32-bit unit of UTF-16 or UTF-32 text, which the same
// passes take with the same values. Only CR (13), TAB (9), space (32) and "-"
// (45) are ever tested, and the dialogue dashes of RemoveFormatting
// (dialogue_dash.h). The passes run on CR LF text, in which every CR stands
// right before an LF: the CR LF twin of a file (line_breaks.h), or a file's own
// text where it is its own twin. The unit after a CR is taken for its LF
// without being looked at; units marked y and w below are such units.
//
// RemoveEmptyLines: the line break of an empty line becomes two spaces.
//
//     x  (not CR)             ->  x
//     CR y  (input ends)      ->  CR y
//     CR y z  (z not CR)      ->  CR y z
//     CR y CR w               ->  CR y SP SP
//
//   One pass removes at most one empty line: of three line breaks in a row the
//   third is copied again (A CR LF CR LF CR LF B -> A CR LF SP SP CR LF B).
//
// RemoveFormatting: hard-wrapped lines are joined; a line break becomes two
// spaces unless the next line opens with "-", a space, a tab or a dialogue
// dash (an em or en dash).
//
//     x  (not CR)             ->  x
//     CR y z  (z is - SP TAB) ->  CR LF z
//     CR y z  (z is 0x2014 or 0x2013, wide units only)
//                             ->  CR LF z
//     CR y E2 80 94, CR y E2 80 93  (bytes only)
//                             ->  CR LF E2    (80 and 94 or 93 are seen, not taken)
//     CR y z  (otherwise)     ->  SP SP z
//     CR y  (input ends)      ->  CR y        (the line break is kept as it stood)
//
//   A pass of bytes whose z is E2 sees the two bytes after it, when the input
//   has them, and takes three bytes whatever they are: the next passes copy
//   the rest of the dash, and E2 80 alone at the end or E2 80 95 (another
//   character) join as any other z. z is written unexamined beyond that: when
//   it is the CR of an empty line, its LF is copied by the next pass, so an
//   empty line becomes SP SP CR LF.
//
// RemoveHyphens: a hyphen right before a line break goes with the line break.
//
//     x  (not -)              ->  x
//     - (input ends)          ->  -
//     - CR y                  ->  (nothing)
//     - z  (z not CR)         ->  - z          (z unexamined: "- -" CR LF keeps its break)
//
// A unit the input no longer has where a CR's LF (y, w) should be is read as
// nothing and written as nothing: CR at the very end stays CR, "- CR" at the end
// goes away, and CR y CR at the end becomes CR y SP SP. No pass ever fails for
// reaching the end, and an empty input is one pass that writes nothing.
//
// Passes count as the loop makes them, one per pass, whatever its length; a
// run of units that start no pattern is counted by its length.
#pragma once

#include "conversion/conversion_mode.h"
#include "conversion/pass_values.h"

#include <cstddef>

// Runs the passes of `mode` over CR LF text data[0, size) and leaves their
// output in place at the front of `data` (no pass writes more than it takes,
// but see kBlockSlack). `inputEnds` tells that no unit follows data[size - 1];
// without it, a pass that would need units past the block is left for the next
// block: data[consumed, size) holds its units, untouched, fewer than
// kLongestPass. Counts are in units. Unit is unsigned char, char16_t or
// char32_t; every block goes through the fast stage first (fast_stage.h).
template <class Unit>
BlockResult FilterBlock(ConversionMode mode, Unit* data, std::size_t size, bool inputEnds);

// FilterBlock over a file's own units up to its first line break that is not a
// CR LF pair (line_breaks.h): what stands before that break is its own twin and
// is filtered as FilterBlock does, the passes stopping short of the break as
// at a block's end.
struct OwnTextResult {
    BlockResult done;
    // Where that break starts; `size` when there is none, and `inputEnds` counts.
    // data[done.consumed, twinFrom) holds the units of an unfinished pass,
    // fewer than kLongestPass, and data[twinFrom, size) is left as it was: the
    // passes go on with those units and the twin of the rest.
    std::size_t twinFrom;
};

// data[0, size) must start on a pass's first unit (an LF there is bare) and,
// unless `inputEnds`, must not end with units awaiting the next (line_breaks.h).
template <class Unit>
OwnTextResult FilterOwnText(ConversionMode mode, Unit* data, std::size_t size, bool inputEnds);

// The rest of data[0, size) after FilterOwnText stopped at `own.twinFrom`: the
// units of its unfinished pass and the CR LF twin of data[own.twinFrom, size)
// go to `rest` (room for 2 * size units and the slacks), where the passes
// filter them in place. `size` is how many units the twin holds.
struct RestOnTwinResult {
    BlockResult done;
    std::size_t size;
};
template <class Unit>
RestOnTwinResult FilterRestOnTwin(ConversionMode mode, const Unit* data, std::size_t size,
                                  const OwnTextResult& own, Unit* rest, bool inputEnds);
