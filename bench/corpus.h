// The benchmark's input: CR LF text of hard-wrapped paragraphs with empty lines,
// lines opening with a dash, a space or a tab, and words hyphenated at line ends.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Writes about `bytes` bytes (whole lines) of such text to `path`, in small
// pieces so that the generator's memory does not grow with the size.
void WriteCorpus(const std::string& path, std::int64_t bytes, std::uint32_t seed = 1);

// The same text held in memory: whole paragraphs, at least `bytes` of them.
std::string CorpusText(std::size_t bytes, std::uint32_t seed = 1);

} // namespace bench
