// SPDX-License-Identifier: GPL-3.0-or-later
// Whole conversions on real files: how the paths are formed and how failed
// opens and creates are reported.
#include "support/file_fixture.h"
#include "support/working_directory.h"

#include "conversion/in_out_error.h"

#include <sys/stat.h>

namespace {

using RunConversionTest = TempDirTest;

const std::string kText = "Hy-\r\nphen\r\n\r\nnext\r\n";
const std::string kJoined = "Hy-  phen  \r\nnext\r\n";

// Runs and returns the failure; fails the test when the run succeeds.
EInOutError FailureOf(const std::string& prefix, const std::string& input,
                      const std::string& output) {
    SilentProgress sink;
    try {
        RunConversion(prefix, input, output, ConversionMode::RemoveFormatting, sink);
    } catch (const EInOutError& error) {
        return error;
    }
    ADD_FAILURE() << "the run succeeded";
    return EInOutError(0, "");
}

TEST_F(RunConversionTest, JoinsPrefixAndNamesAsTyped) {
    std::filesystem::create_directory(dir_ / "sub");
    Write("a.txt", kText);
    Write("sub/b.txt", kText);
    Write("prefix.txt", kText);
    SilentProgress sink;

    RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink);
    EXPECT_EQ(Read("_a.txt"), kJoined);
    // A name with a path of its own is appended unchanged.
    RunConversion(Prefix(), "sub/b.txt", "sub/_b.txt", ConversionMode::RemoveFormatting, sink);
    EXPECT_EQ(Read("sub/_b.txt"), kJoined);
    // No separator is added.
    RunConversion(PathOf("pre"), "fix.txt", "fix.out", ConversionMode::RemoveFormatting, sink);
    EXPECT_EQ(Read("prefix.txt"), kText);
    EXPECT_EQ(Read("prefix.out"), kJoined);
}

TEST_F(RunConversionTest, EmptyPrefixResolvesAgainstTheCurrentDirectory) {
    Write("a.txt", kText);
    SilentProgress sink;
    {
        const WorkingDirectory inside(dir_);
        RunConversion("", "a.txt", "_a.txt", ConversionMode::RemoveHyphens, sink);
    }
    EXPECT_EQ(Read("_a.txt"), "Hyphen\r\n\r\nnext\r\n");
}

TEST_F(RunConversionTest, ExistingOutputIsReplaced) {
    Write("a.txt", kText);
    Write("_a.txt", std::string(1000, 'x'));
    SilentProgress sink;
    RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink);
    EXPECT_EQ(Read("_a.txt"), kJoined);
}

TEST_F(RunConversionTest, EmptyInputGivesEmptyOutput) {
    Write("a.txt", "");
    Write("_a.txt", "old");
    SilentProgress sink;
    RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveEmptyLines, sink);
    EXPECT_TRUE(Exists("_a.txt"));
    EXPECT_EQ(Read("_a.txt"), "");
}

TEST_F(RunConversionTest, MissingInputIsCode2AndLeavesTheOutputAlone) {
    Write("_a.txt", "keep");
    const EInOutError error = FailureOf(Prefix(), "a.txt", "_a.txt");
    EXPECT_EQ(error.ErrorCode(), 2);
    EXPECT_STREQ(error.what(), "File not found");
    EXPECT_EQ(Read("_a.txt"), "keep");
}

TEST_F(RunConversionTest, MissingDirectoryIsCode3) {
    const EInOutError error = FailureOf(PathOf("gone") + "/", "a.txt", "_a.txt");
    EXPECT_EQ(error.ErrorCode(), 3);
    EXPECT_STREQ(error.what(), "Invalid filename");
}

TEST_F(RunConversionTest, OutputInMissingDirectoryIsCode3) {
    Write("a.txt", kText);
    const EInOutError error = FailureOf(Prefix(), "a.txt", "gone/_a.txt");
    EXPECT_EQ(error.ErrorCode(), 3);
}

TEST_F(RunConversionTest, EmptyInputNameFailsAtTheOpenAndCreatesNothing) {
    // With the directory as prefix the path is the directory itself.
    const EInOutError inDirectory = FailureOf(Prefix(), "", "_");
    EXPECT_EQ(inDirectory.ErrorCode(), 5);
    EXPECT_STREQ(inDirectory.what(), "File access denied");
    EXPECT_FALSE(Exists("_"));

    // Without a prefix the path is empty: no file, and never standard input.
    const EInOutError empty = [&] {
        const WorkingDirectory inside(dir_);
        return FailureOf("", "", "_");
    }();
    EXPECT_EQ(empty.ErrorCode(), 2);
    EXPECT_FALSE(Exists("_"));
}

TEST_F(RunConversionTest, PathsLongerThan259BytesWork) {
    std::string deep;
    for (int level = 0; level < 12; ++level) {
        deep += std::string(40, static_cast<char>('a' + level)) + "/";
    }
    std::filesystem::create_directories(dir_ / deep);
    Write(deep + "a.txt", kText);
    SilentProgress sink;
    RunConversion(Prefix() + deep, "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink);
    EXPECT_EQ(Read(deep + "_a.txt"), kJoined);
}

TEST_F(RunConversionTest, DirectoryAsOutputIsCode5) {
    Write("a.txt", kText);
    std::filesystem::create_directory(dir_ / "out");
    const EInOutError error = FailureOf(Prefix(), "a.txt", "out");
    EXPECT_EQ(error.ErrorCode(), 5);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "out"));
}

// A device is no output (a full disk is run_failure_test's).
TEST_F(RunConversionTest, DevFullAsOutputIsRefused) {
    Write("a.txt", kText);
    const EInOutError error = FailureOf("", PathOf("a.txt"), "/dev/full");
    EXPECT_EQ(error.ErrorCode(), 5);
    EXPECT_STREQ(error.what(), "File access denied");
}

// Every spelling of the input as output is refused before the output is
// created or emptied.
TEST_F(RunConversionTest, SameFileAsOutputIsRefusedAndTheInputKept) {
    Write("a.txt", kText);
    std::filesystem::create_hard_link(PathOf("a.txt"), PathOf("hard.txt"));
    std::filesystem::create_symlink("a.txt", PathOf("soft.txt"));
    for (const char* output : {"a.txt", "./a.txt", "hard.txt", "soft.txt"}) {
        SCOPED_TRACE(output);
        const EInOutError error = FailureOf(Prefix(), "a.txt", output);
        EXPECT_EQ(error.ErrorCode(), io_code::SameFile);
        EXPECT_STREQ(error.what(), "Input and output are the same file");
        EXPECT_EQ(Read("a.txt"), kText);
    }
    // Reached through the link as input, too.
    EXPECT_EQ(FailureOf(Prefix(), "soft.txt", "a.txt").ErrorCode(), io_code::SameFile);
    EXPECT_EQ(Read("a.txt"), kText);
}

TEST_F(RunConversionTest, WriteProtectedInputConverts) {
    Write("a.txt", kText);
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    std::filesystem::permissions(PathOf("a.txt"), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
    const int status = InChild([&] {
        DropPrivileges();
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink);
    });
    EXPECT_EQ(status, child_status::Converted);
    EXPECT_EQ(Read("_a.txt"), kJoined);
}

TEST_F(RunConversionTest, WriteProtectedOutputIsCode5AndUntouched) {
    Write("a.txt", kText);
    Write("_a.txt", "keep");
    std::filesystem::permissions(PathOf("_a.txt"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
    const int status = InChild([&] {
        DropPrivileges();
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink);
    });
    EXPECT_EQ(status, 5);
    EXPECT_EQ(Read("_a.txt"), "keep");
}

} // namespace
