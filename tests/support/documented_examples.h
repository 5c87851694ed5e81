// SPDX-License-Identifier: GPL-3.0-or-later
// Examples that the program's documents show (the README, the manual page), run
// through the real conversion: what a user reads is what the program writes.
#pragma once

#include "conversion/run_conversion.h"
#include "support/silent_progress.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

struct DocumentedExample {
    ConversionMode mode;
    std::string where; // where the document shows it, for the failure message
    std::string before;
    std::string after;
};

// Converts each example's `before` and expects its `after`; returns how many
// examples each mode has.
inline std::map<ConversionMode, int>
ExpectExamplesHold(const std::vector<DocumentedExample>& examples) {
    const TemporaryDirectory directory;
    std::map<ConversionMode, int> perMode;
    for (const DocumentedExample& example : examples) {
        ++perMode[example.mode];
        std::ofstream(directory.PathOf("before.txt"), std::ios::binary) << example.before;
        SilentProgress progress;
        RunConversion(directory.Path().string() + "/", "before.txt", "after.txt", example.mode,
                      progress);
        std::ifstream written(directory.PathOf("after.txt"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), example.after)
            << example.where;
    }
    return perMode;
}
