// SPDX-License-Identifier: GPL-3.0-or-later
// Every failure of a run says which of its two files failed, by the path as
// the run was given it, so that the window can name it.
#include "support/file_fixture.h"

#include "conversion/apply_filter.h"
#include "errors/in_out_error.h"

#include <fcntl.h>

namespace {

// The text holds a hyphenated line break and an empty line, so a conversion written back over it
// would alter it and show up in the final comparison with a.txt.
const std::string kText = "Hy-\r\nphen\r\n\r\nnext\r\n";

// One failing run: both names are relative to the test directory, and code, role and failedName
// are what the caught error must carry.
struct Case {
    const char* name;
    const char* input;
    const char* output;
    int code;
    FileRole role;
    const char* failedName; // in the test's directory
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages; without it the struct would be dumped as raw bytes.
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class FailedFileTest : public TempDirTest, public testing::WithParamInterface<Case> {};

TEST_P(FailedFileTest, NamesTheFileAsGiven) {
    const Case& row = GetParam();
    Write("a.txt", kText);
    std::filesystem::create_directory(dir_ / "folder");
    // A relative link target is resolved from the link's own directory, so this one reaches the
    // a.txt just written, while the next runs into "gone", which is never created.
    std::filesystem::create_symlink("a.txt", PathOf("link to a.txt"));
    std::filesystem::create_symlink("gone/target.txt", PathOf("dangling.txt"));
    std::filesystem::create_symlink("/dev/null", PathOf("null.txt"));
    std::filesystem::create_symlink("/proc/self/status", PathOf("status.txt"));
    SilentProgress sink;
    try {
        RunConversion(Prefix(), row.input, row.output, ConversionMode::RemoveFormatting, sink);
        FAIL() << "the run succeeded";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), row.code);
        // When input and output are both a.txt the path is the same for either, so only the role
        // tells which one is blamed.
        EXPECT_EQ(error.File().role, row.role);
        // The path is compared unresolved: for "link to a.txt" the error must carry the link's
        // name, though the file behind it is a.txt.
        EXPECT_EQ(error.File().path, PathOf(row.failedName));
    }
    // This matters most for the rows whose output is a.txt itself or a link to it, where a run
    // that emptied its output first would destroy its own input.
    EXPECT_EQ(Read("a.txt"), kText);
}

const Case kCases[] = {
    {"missing_input", "missing.txt", "_a.txt", 2, FileRole::Input, "missing.txt"},
    {"input_in_missing_directory", "gone/a.txt", "_a.txt", 3, FileRole::Input, "gone/a.txt"},
    {"directory_as_input", "folder", "_a.txt", 5, FileRole::Input, "folder"},
    {"device_as_input", "null.txt", "_a.txt", 5, FileRole::Input, "null.txt"},
    {"kernel_file_as_input", "status.txt", "_a.txt", 5, FileRole::Input, "status.txt"},
    {"output_in_missing_directory", "a.txt", "gone/_a.txt", 3, FileRole::Output, "gone/_a.txt"},
    {"directory_as_output", "a.txt", "folder", 5, FileRole::Output, "folder"},
    {"device_as_output", "a.txt", "null.txt", 5, FileRole::Output, "null.txt"},
    {"kernel_file_as_output", "a.txt", "status.txt", 5, FileRole::Output, "status.txt"},
    {"input_as_output", "a.txt", "a.txt", io_code::SameFile, FileRole::Output, "a.txt"},
    {"link_to_input_as_output", "a.txt", "link to a.txt", io_code::SameFile, FileRole::Output,
     "link to a.txt"},
    // Named by the link, not by the missing directory it points into.
    {"dangling_link_into_missing_directory", "a.txt", "dangling.txt", 3, FileRole::Output,
     "dangling.txt"},
};

INSTANTIATE_TEST_SUITE_P(Runs, FailedFileTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, so new rows must keep to that.
                             return std::string(param.param.name);
                         });

using FailedWriteTest = TempDirTest;

// A write the system refuses names the output.
TEST_F(FailedWriteTest, NamesTheOutput) {
    Write("a.txt", kText);
    ByteInput input(PathOf("a.txt"));
    // The device is opened here and passed in as a descriptor, since RunConversion refuses devices
    // by name; every write to /dev/full fails with ENOSPC.
    ByteOutput output(FileDescriptor(::open("/dev/full", O_WRONLY | O_CLOEXEC)), "/dev/full");
    SilentProgress sink;
    try {
        // The input is only 19 bytes and the output outlives the try block, so ApplyFilter itself
        // must push the bytes out and raise the error before it returns.
        ApplyFilter(ConversionMode::RemoveHyphens, input, output, sink);
        FAIL() << "the write went through";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), io_code::DiskFull);
        EXPECT_EQ(error.SystemError(), ENOSPC);
        EXPECT_EQ(error.File().role, FileRole::Output);
        EXPECT_EQ(error.File().path, "/dev/full");
    }
}

} // namespace
