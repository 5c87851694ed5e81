// SPDX-License-Identifier: GPL-3.0-or-later
// The table's own checks on a tiny corpus: an output that is not what it must
// be, or a case that fails, makes the run fail; the other rows still come.
#include "bench_table.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Copies the input unchanged, whatever it is said to be checked against.
void Copy(const std::string& input, const std::string& output) {
    std::filesystem::copy_file(input, output);
}

bench::BenchOptions TinyChecked(const TemporaryDirectory& directory) {
    bench::BenchOptions options;
    options.mebibytes = 1;
    options.rounds = bench::kLeastRounds;
    options.check = true;
    options.directory = directory.Path().string();
    options.outputDirectory = directory.Path().string();
    return options;
}

TEST(BenchTable, OutputsAsTheyMustBePass) {
    const TemporaryDirectory directory;
    const bench::BenchCase copy{"Copy", Copy, [](const std::string& input) {
                                    return input;
                                }};
    EXPECT_EQ(bench::RunBenchTable(TinyChecked(directory), {copy}), EXIT_SUCCESS);
}

TEST(BenchTable, AnOutputThatIsNotWhatItMustBeFails) {
    const TemporaryDirectory directory;
    const bench::BenchCase wrong{"Wrong", Copy, [](const std::string& input) {
                                     return input.substr(1);
                                 }};
    EXPECT_EQ(bench::RunBenchTable(TinyChecked(directory), {wrong}), EXIT_FAILURE);
}

TEST(BenchTable, ACaseThatThrowsFails) {
    const TemporaryDirectory directory;
    const bench::BenchCase failing{
        "Failing",
        [](const std::string&, const std::string&) { throw std::runtime_error("refused"); },
        [](const std::string& input) {
            return input;
        }};
    EXPECT_EQ(bench::RunBenchTable(TinyChecked(directory), {failing}), EXIT_FAILURE);
}

TEST(BenchTable, LeavesNoFileBehind) {
    const TemporaryDirectory directory;
    const bench::BenchCase copy{"Copy", Copy, [](const std::string& input) {
                                    return input;
                                }};
    bench::RunBenchTable(TinyChecked(directory), {copy});
    EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
}

} // namespace
