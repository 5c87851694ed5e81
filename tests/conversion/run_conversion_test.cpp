// SPDX-License-Identifier: GPL-3.0-or-later
// Whole conversions on real files: how the paths are formed and how failed
// opens and creates are reported.
#include "support/file_fixture.h"
#include "support/working_directory.h"

#include "errors/in_out_error.h"

#include <map>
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

// A run that fails at the open of its input or the creation of its output
// raises the code and message of the failure and leaves every file as it was.
enum class PrefixKind {
    Directory,        // the test's directory and its separator
    MissingDirectory, // a directory of it that is not there
    None,             // nothing: the names resolve in the current directory, the test's
};

struct RefusedRun {
    const char* name;
    PrefixKind prefix;
    const char* input;
    const char* output;
    int code;
    const char* message;
};

void PrintTo(const RefusedRun& row, std::ostream* out) {
    *out << row.name;
}

class RefusedRunTest : public TempDirTest, public testing::WithParamInterface<RefusedRun> {
protected:
    // Every file and directory below the test's directory, with a file's bytes.
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
            const std::string name = std::filesystem::relative(entry.path(), dir_).string();
            contents[name] = entry.is_directory() ? std::string("(directory)") : Read(name);
        }
        return contents;
    }
};

TEST_P(RefusedRunTest, RaisesItsCodeAndLeavesEveryFileAsItWas) {
    const RefusedRun& row = GetParam();
    Write("a.txt", kText);
    Write("_a.txt", "keep");
    std::filesystem::create_directory(dir_ / "out");
    const auto before = Contents();
    const EInOutError error = [&] {
        switch (row.prefix) {
        case PrefixKind::Directory:
            return FailureOf(Prefix(), row.input, row.output);
        case PrefixKind::MissingDirectory:
            return FailureOf(PathOf("gone") + "/", row.input, row.output);
        case PrefixKind::None:
            break;
        }
        const WorkingDirectory inside(dir_);
        return FailureOf("", row.input, row.output);
    }();
    EXPECT_EQ(error.ErrorCode(), row.code);
    EXPECT_STREQ(error.what(), row.message);
    EXPECT_EQ(Contents(), before);
}

const RefusedRun kRefusedRuns[] = {
    {"missing_input", PrefixKind::Directory, "missing.txt", "_a.txt", 2, "File not found"},
    {"missing_directory", PrefixKind::MissingDirectory, "a.txt", "_a.txt", 3, "Invalid filename"},
    {"output_in_missing_directory", PrefixKind::Directory, "a.txt", "gone/_a.txt", 3,
     "Invalid filename"},
    {"directory_as_output", PrefixKind::Directory, "a.txt", "out", 5, "File access denied"},
    // With the directory as prefix the input's path is the directory itself.
    {"empty_input_name", PrefixKind::Directory, "", "_", 5, "File access denied"},
    // Without a prefix the path is empty: no file, and never standard input.
    {"empty_input_path", PrefixKind::None, "", "_", 2, "File not found"},
};

INSTANTIATE_TEST_SUITE_P(Opens, RefusedRunTest, testing::ValuesIn(kRefusedRuns),
                         [](const testing::TestParamInfo<RefusedRun>& param) {
                             return std::string(param.param.name);
                         });

// A write-protected file, as an unprivileged user sees it in a directory that
// user may write: an input is read, an output refused and kept.
struct WriteProtected {
    const char* name;
    const char* file;     // the one made read-only
    const char* existing; // the output's bytes before the run; nullptr: no output yet
    int status;           // of the run, in a child
    std::string outputAfter;
};

void PrintTo(const WriteProtected& row, std::ostream* out) {
    *out << row.name;
}

class WriteProtectedTest : public TempDirTest,
                           public testing::WithParamInterface<WriteProtected> {};

TEST_P(WriteProtectedTest, IsReadButNotWritten) {
    const WriteProtected& row = GetParam();
    Write("a.txt", kText);
    if (row.existing != nullptr) {
        Write("_a.txt", row.existing);
    }
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    std::filesystem::permissions(PathOf(row.file), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
    const int status = InChild([&] {
        DropPrivileges();
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink);
    });
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(Read("_a.txt"), row.outputAfter);
    EXPECT_EQ(Read("a.txt"), kText);
}

const WriteProtected kWriteProtected[] = {
    {"input_converts", "a.txt", nullptr, child_status::Converted, kJoined},
    {"output_is_code_5_and_untouched", "_a.txt", "keep", 5, "keep"},
};

INSTANTIATE_TEST_SUITE_P(Files, WriteProtectedTest, testing::ValuesIn(kWriteProtected),
                         [](const testing::TestParamInfo<WriteProtected>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
