// SPDX-License-Identifier: GPL-3.0-or-later
// The README's before/after examples, run through the real conversion: what the README shows a
// user is what the program does.
#include "conversion/run_conversion.h"
#include "support/documented_examples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Example = DocumentedExample;

// The README's notation: a line break (CR LF), a Unix line break (LF), a space and a tab.
std::string FromNotation(const std::string& text) {
    // Each mark is several bytes long in UTF-8, so it is matched as a whole string. ↵ and → share
    // their first two bytes and differ in the third; no mark begins another, so their order here
    // does not matter.
    const std::vector<std::pair<std::string, std::string>> marks = {
        {"⏎", "\r\n"}, {"↵", "\n"}, {"·", " "}, {"→", "\t"}};
    std::string bytes;
    // The header has no increment: a matched mark moves `i` past all its bytes, anything else by
    // one byte. Letters outside ASCII are thus copied byte by byte and come out whole.
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [mark, value] : marks) {
            if (text.compare(i, mark.size(), mark) == 0) {
                bytes += value;
                i += mark.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            bytes += text[i++];
        }
    }
    return bytes;
}

// Splits a UTF-8 line at a column counted in characters.
std::pair<std::string, std::string> SplitAtColumn(const std::string& line, std::size_t column) {
    std::size_t characters = 0;
    std::size_t i = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. The inner loop takes
    // them along with their first byte, so the cut never splits a character. For "a⏎b" at column
    // 2, `i` goes from 0 to 1 to 4, giving "a⏎" and "b".
    for (; i < line.size() && characters < column; ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
            ++characters;
        }
        while (i + 1 < line.size() && (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80) {
            ++i;
        }
    }
    // A line that ends before the column has nothing on its right side.
    return {line.substr(0, i), i < line.size() ? line.substr(i) : std::string()};
}

std::string TrimRight(std::string text) {
    // For an empty or all-space text the search gives npos, and npos + 1 wraps to 0, so everything
    // is erased. "ab  " is erased from index 2.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::optional<ConversionMode> ModeOfHeading(const std::string& heading) {
    static const std::map<std::string, ConversionMode> modes = {
        {"### Removal of empty lines", ConversionMode::RemoveEmptyLines},
        {"### Removal of formatting", ConversionMode::RemoveFormatting},
        {"### Removal of hyphenation", ConversionMode::RemoveHyphens}};
    for (const auto& [prefix, mode] : modes) {
        // Only the start has to match, so a heading may go on after these words.
        if (heading.rfind(prefix, 0) == 0) {
            return mode;
        }
    }
    return std::nullopt;
}

// Every fenced block whose first line is "Before ... After", under a mode's heading.
std::vector<Example> ReadExamples(const std::string& readmePath) {
    std::ifstream readme(readmePath);
    if (!readme) {
        throw std::runtime_error("cannot read " + readmePath);
    }
    std::vector<Example> examples;
    std::string line;
    std::string heading;
    while (std::getline(readme, line)) {
        // A heading of any level replaces the last one, so a mode's section ends at the next
        // heading, even one that names no mode.
        if (line.rfind("#", 0) == 0) {
            heading = line;
            continue;
        }
        if (line != "```" || !ModeOfHeading(heading)) {
            continue;
        }
        std::string header;
        std::getline(readme, header);
        // This is a byte offset, while SplitAtColumn counts characters. The two agree as long as
        // the header has only ASCII before "After".
        const std::size_t afterColumn = header.find("After");
        if (header.rfind("Before", 0) != 0 || afterColumn == std::string::npos) {
            continue;
        }
        Example example{*ModeOfHeading(heading), heading, {}, {}};
        while (std::getline(readme, line) && line != "```") {
            const auto [before, after] = SplitAtColumn(line, afterColumn);
            // Padding goes before the marks are decoded, so a space that belongs to the example
            // survives at the end of a cell only if written as "·". Rows are joined with nothing
            // between them: a line break comes only from a mark.
            example.before += FromNotation(TrimRight(before));
            example.after += FromNotation(TrimRight(after));
        }
        examples.push_back(example);
    }
    return examples;
}

TEST(ReadmeExamples, EachModeShowsWhatTheConversionWrites) {
    const std::vector<Example> examples = ReadExamples(MORVANEX_README);
    const std::map<ConversionMode, int> examplesPerMode = ExpectExamplesHold(examples);
    // The map has one key per mode, so a second example of one mode cannot stand in for a mode
    // that has none.
    EXPECT_EQ(examplesPerMode.size(), 3u) << "every mode has its example in the README";
}

} // namespace
