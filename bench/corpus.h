// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's input: text of hard-wrapped paragraphs with empty lines, lines
// opening with a dash, a space or a tab, and words hyphenated at line ends.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

enum class LineBreaks { CrLf, Lf, Cr };

// How a corpus file holds the text: its line breaks, and its unit. The text is
// ASCII, so a wider unit is each byte widened, little-endian, behind the mark
// FF FE (padded with zero bytes to a unit: FF FE 00 00 for 32-bit units).
struct CorpusForm {
    LineBreaks breaks = LineBreaks::CrLf;
    unsigned unitBytes = 1; // 1: bytes; 2: UTF-16LE; 4: UTF-32LE
};

// Writes about `bytes` bytes of such text as CR LF bytes (whole lines) to `path`
// in `form`, which holds the same text; in small pieces, so that the
// generator's memory does not grow with the size.
void WriteCorpus(const std::string& path, std::int64_t bytes, CorpusForm form = {},
                 std::uint32_t seed = 1);

// The same text held in memory: whole paragraphs, at least `bytes` of them.
std::string CorpusText(std::size_t bytes, std::uint32_t seed = 1);

} // namespace bench
