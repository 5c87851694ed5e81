// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's input: text of hard-wrapped paragraphs with empty lines, lines
// opening with a dash, a space or a tab, and words hyphenated at line ends.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

enum class LineBreaks { CrLf, Lf, Cr };

// How a corpus file holds the text: its line breaks, its unit and the unit's
// byte order. The text is ASCII, so a wider unit is each byte widened behind
// the mark U+FEFF: FF FE (FF FE 00 00 for 32-bit units) little-endian, FE FF
// (00 00 FE FF) big-endian.
struct CorpusForm {
    LineBreaks breaks = LineBreaks::CrLf;
    unsigned unitBytes = 1; // 1: bytes; 2: UTF-16; 4: UTF-32
    bool bigEndian = false; // wider units only
};

// Writes about `bytes` bytes of such text as CR LF bytes (whole lines) to `path`
// in `form`, which holds the same text; in small pieces, so that the
// generator's memory does not grow with the size.
void WriteCorpus(const std::string& path, std::int64_t bytes, CorpusForm form = {},
                 std::uint32_t seed = 1);

// The same text held in memory: whole paragraphs, at least `bytes` of them.
std::string CorpusText(std::size_t bytes, std::uint32_t seed = 1);

} // namespace bench
