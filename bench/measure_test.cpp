// SPDX-License-Identifier: GPL-3.0-or-later
// The copies the conversions are held to copy every byte, on one file system
// and between two (where copy_file_range gives up and sendfile takes over).
#include "floor_copy.h"
#include "measure.h"

#include "conversion/apply_filter.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

namespace {

// Runs each baseline copy over a table of sizes and compares the output with the input byte by
// byte. A row names the copy function, the size and whether the output must lie on another file
// system than the input. The test writes a generated pattern, calls the row's function and reads
// the result back; a row that needs two file systems is skipped where /dev/shm does not provide
// the second.
struct CopyRow {
    std::string name;
    std::function<void(const std::string&, const std::string&)> copy;
    std::size_t bytes;
    bool betweenFileSystems;
};

// GoogleTest finds this overload by the row's type and prints the name in place of the raw bytes.
void PrintTo(const CopyRow& row, std::ostream* out) {
    *out << row.name;
}

// Fixes the block size, so that PlainCopy fits the two-argument signature of CopyRow::copy.
void PlainCopyOfBlocks(const std::string& from, const std::string& to) {
    bench::PlainCopy(from, to, 4096);
}

std::string Pattern(std::size_t bytes) {
    std::string text(bytes, '\0');
    for (std::size_t at = 0; at < bytes; ++at) {
        // The term at / 251 keeps blocks from looking alike. With at * 7 alone the text would
        // repeat every 256 bytes and a misplaced block would go unnoticed; with it, byte 0 is 0
        // but byte 4096 is 16, as 4096 * 7 is a multiple of 256 and 4096 / 251 is 16.
        text[at] = static_cast<char>(at * 7 + at / 251);
    }
    return text;
}

std::string ContentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class Copies : public testing::TestWithParam<CopyRow> {};

TEST_P(Copies, EveryByteArrives) {
    const CopyRow& row = GetParam();
    const TemporaryDirectory inputs;
    const std::filesystem::path memory = "/dev/shm";
    struct stat here {
    }, there{};
    // Different device numbers mean different file systems. If either stat fails, for example
    // because /dev/shm does not exist, there is no second one.
    const bool twoFileSystems = ::stat(inputs.Path().c_str(), &here) == 0 &&
                                ::stat(memory.c_str(), &there) == 0 && here.st_dev != there.st_dev;
    if (row.betweenFileSystems && !twoFileSystems) {
        GTEST_SKIP() << "no second file system at " << memory;
    }
    const TemporaryDirectory outputs(row.betweenFileSystems ? memory : inputs.Path());
    const std::string input = inputs.PathOf("input");
    const std::string output = outputs.PathOf("output");
    const std::string text = Pattern(row.bytes);
    // The temporary stream closes at the end of this statement, so the whole input is in the file
    // before the copy opens it.
    std::ofstream(input, std::ios::binary) << text;

    row.copy(input, output);
    EXPECT_EQ(ContentsOf(output), text);
}

// One byte past whole blocks, so that the end of the input does not fall on a block boundary.
constexpr std::size_t kBlocksAndABit = 3 * kDefaultBlockSize + 1;

INSTANTIATE_TEST_SUITE_P(
    Baselines, Copies,
    testing::Values(CopyRow{"PlainEmpty", PlainCopyOfBlocks, 0, false},
                    CopyRow{"PlainBlocksAndABit", PlainCopyOfBlocks, 3 * 4096 + 1, false},
                    CopyRow{"InKernelEmpty", bench::InKernelCopy, 0, false},
                    CopyRow{"InKernel", bench::InKernelCopy, kBlocksAndABit, false},
                    CopyRow{"InKernelBetweenFileSystems", bench::InKernelCopy, kBlocksAndABit,
                            true},
                    CopyRow{"FloorEmpty", bench::FloorCopy, 0, false},
                    CopyRow{"FloorOneByte", bench::FloorCopy, 1, false},
                    CopyRow{"FloorWholeBlocks", bench::FloorCopy, 2 * kDefaultBlockSize, false},
                    CopyRow{"FloorBlocksAndABit", bench::FloorCopy, kBlocksAndABit, false},
                    CopyRow{"FloorUnitsAndABit", bench::FloorCopy, 5 * 65536 + 17, false}),
    [](const testing::TestParamInfo<CopyRow>& row) { return row.param.name; });

} // namespace
