// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's input: text of hard-wrapped paragraphs with empty lines, lines
// opening with a dash, a space or a tab, and words hyphenated at line ends.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// How the corpus file holds the text: with its CR LF line breaks, the same
// text with LF breaks, or the CR LF text in UTF-16LE behind its mark FF FE.
enum class CorpusForm { CrLf, Lf, Cr, Utf16Le };

// Writes about `bytes` bytes (whole lines) of such text to `path` in `form`
// (the LF and UTF-16 forms hold the same text as the CR LF one of that size),
// in small pieces so that the generator's memory does not grow with the size.
void WriteCorpus(const std::string& path, std::int64_t bytes, CorpusForm form = CorpusForm::CrLf,
                 std::uint32_t seed = 1);

// The same text held in memory: whole paragraphs, at least `bytes` of them.
std::string CorpusText(std::size_t bytes, std::uint32_t seed = 1);

} // namespace bench
