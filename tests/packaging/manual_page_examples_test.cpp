// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page's examples, run through the real conversion: what `man morvanex` shows a user
// is what the program does.
#include "conversion/run_conversion.h"
#include "support/documented_examples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Example = DocumentedExample;

// The page's notation: CR, LF, SP and TAB name their bytes, every other word stands for its own
// letters, and nothing stands between the words. Roff writes a literal "-" as "\-".
std::string FromNotation(const std::string& text) {
    const std::map<std::string, std::string> names = {
        {"CR", "\r"}, {"LF", "\n"}, {"SP", " "}, {"TAB", "\t"}};
    std::string bytes;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (const auto name = names.find(word); name != names.end()) {
            bytes += name->second;
            continue;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word.compare(i, 2, "\\-") == 0) {
                ++i;
            } else if (word[i] == '\\') {
                throw std::invalid_argument("an escape the examples do not use: " + word);
            }
            bytes += word[i];
        }
    }
    return bytes;
}

// The modes' entries are headed by their buttons' captions; null for any other line.
const ConversionMode* ModeOfHeading(const std::string& line) {
    static const std::map<std::string, ConversionMode> modes = {
        {"Удаление пустых строк", ConversionMode::RemoveEmptyLines},
        {"Удаление форматирования", ConversionMode::RemoveFormatting},
        {"Удаление переносов", ConversionMode::RemoveHyphens}};
    if (line.rfind(".BR ", 0) != 0) {
        return nullptr;
    }
    for (const auto& [caption, mode] : modes) {
        if (line.find(caption) != std::string::npos) {
            return &mode;
        }
    }
    return nullptr;
}

std::string AfterPrefix(const std::string& line, const std::string& prefix) {
    if (line.rfind(prefix, 0) != 0) {
        throw std::runtime_error("expected \"" + prefix + "\", found: " + line);
    }
    return line.substr(prefix.size());
}

// Every example block (.EX to .EE: a "before:" line and an "after:" line) under a mode's entry.
std::vector<Example> ReadExamples(const std::string& pagePath) {
    std::ifstream page(pagePath);
    if (!page) {
        throw std::runtime_error("cannot read " + pagePath);
    }
    std::vector<Example> examples;
    const ConversionMode* mode = nullptr;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH", 0) == 0) {
            mode = nullptr;
        } else if (const ConversionMode* heading = ModeOfHeading(line)) {
            mode = heading;
        } else if (line == ".EX") {
            if (mode == nullptr) {
                throw std::runtime_error("an example outside the modes' entries");
            }
            std::string before;
            std::string after;
            std::getline(page, before);
            std::getline(page, after);
            std::string end;
            std::getline(page, end);
            if (end != ".EE") {
                throw std::runtime_error("an example of more than two lines: " + end);
            }
            examples.push_back({*mode,
                                "the example of mode " + std::to_string(static_cast<int>(*mode)),
                                FromNotation(AfterPrefix(before, "before:")),
                                FromNotation(AfterPrefix(after, "after:"))});
        }
    }
    return examples;
}

TEST(ManualPageExamples, NotationNamesTheBytes) {
    EXPECT_EQ(FromNotation("re\\- CR LF moved SP TAB x"), "re-\r\nmoved \tx");
    EXPECT_THROW(FromNotation("a\\fB"), std::invalid_argument);
}

TEST(ManualPageExamples, EachModeShowsWhatTheConversionWrites) {
    const std::vector<Example> examples = ReadExamples(MORVANEX_MANUAL_PAGE);
    const std::map<ConversionMode, int> examplesPerMode = ExpectExamplesHold(examples);
    EXPECT_EQ(examplesPerMode.size(), 3u) << "every mode has its example in the manual page";
}

} // namespace
