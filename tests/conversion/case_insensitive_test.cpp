// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions on a file system that ignores letter case and numbers every
// name anew (FAT, exFAT or a Windows share through FUSE): the case-folding
// FUSE file system of the test kit over a directory of the disk. A name that
// is the input in another case is refused before anything is written, and a
// hard link of the input, which no test can tell from another file there, is
// replaced as a name: the input stays whole.
#include "support/fuse_mount.h"
#include "support/private_mounts.h"
#include "support/reference_filter.h"
#include "support/silent_progress.h"
#include "support/temporary_directory.h"

#include "conversion/run_conversion.h"
#include "errors/in_out_error.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

const std::string kText = "Hy-\r\nphen\r\n\r\nnext\r\n";
const std::string kJoined = "Hy-  phen  \r\nnext\r\n";
const std::string kOld = "old output";

class CaseInsensitiveTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HasFuse()) {
            GTEST_SKIP() << "/dev/fuse is missing: this machine has no FUSE file systems to "
                            "convert on";
        }
        ASSERT_EQ(EnterPrivateMountNamespace(), "");
        fs::create_directory(backing_);
        fs::create_directory(mounted_);
        mount_ = std::make_unique<CaseFoldingMount>(CASE_FOLDING_FS, backing_.string(),
                                                    mounted_.string());
        ASSERT_EQ(mount_->Error(), "");
    }
    void TearDown() override { mount_.reset(); }

    // Files are made and read on the disk behind the mount: what really is there.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(backing_ / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(backing_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> NamesBehind(const std::string& directory = ".") const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(backing_ / directory)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // The window's prefix for the mount.
    std::string Prefix() const { return mounted_.string() + "/"; }
    ino_t InodeSeen(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::stat((mounted_ / name).c_str(), &info), 0) << name;
        return info.st_ino;
    }

    TemporaryDirectory scratch_;
    const fs::path backing_ = scratch_.Path() / "backing";
    const fs::path mounted_ = scratch_.Path() / "mounted";
    std::unique_ptr<CaseFoldingMount> mount_;
};

// What the tests rely on: one file, two names, two inode numbers.
TEST_F(CaseInsensitiveTest, NumbersEveryNameAnew) {
    Write("a.txt", kText);
    EXPECT_NE(InodeSeen("a.txt"), InodeSeen("A.TXT"));
    std::ifstream other(mounted_ / "A.TXT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), kText);
    EXPECT_EQ(NamesBehind(), (std::set<std::string>{"a.txt"}));
}

struct AliasCase {
    const char* name;
    const char* input;  // made behind the mount
    const char* output; // as typed
    const char* link;   // made behind the mount when set: link -> linkTarget
    const char* linkTarget;
};

void PrintTo(const AliasCase& row, std::ostream* out) {
    *out << row.name;
}

class CaseAliasTest : public CaseInsensitiveTest, public testing::WithParamInterface<AliasCase> {};

TEST_P(CaseAliasTest, IsRefusedAsTheSameFileAndTheInputKept) {
    const AliasCase& row = GetParam();
    if (fs::path(row.input).has_parent_path()) {
        fs::create_directory(backing_ / fs::path(row.input).parent_path());
    }
    Write(row.input, kText);
    if (row.link != nullptr) {
        fs::create_symlink(row.linkTarget, backing_ / row.link);
    }
    const std::set<std::string> before = NamesBehind();
    SilentProgress sink;
    bool asked = false;
    try {
        RunConversion(Prefix(), row.input, row.output, ConversionMode::RemoveFormatting, sink,
                      [&] { return asked = true; });
        ADD_FAILURE() << "converted " << row.input << " into " << row.output;
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), io_code::SameFile);
        EXPECT_STREQ(error.what(), "Input and output are the same file");
        EXPECT_EQ(error.File().role, FileRole::Output);
        EXPECT_EQ(error.File().path, Prefix() + row.output);
    }
    EXPECT_FALSE(asked); // not taken for another file that may be replaced
    EXPECT_EQ(Read(row.input), kText);
    EXPECT_EQ(NamesBehind(), before);
}

const AliasCase kAliases[] = {
    {"upper_case_output", "a.txt", "A.TXT", nullptr, nullptr},
    {"lower_case_output", "A.TXT", "a.txt", nullptr, nullptr},
    // The name the window gives when the output name is left empty.
    {"default_name_of_a_chapter", "1.TXT", "1.txt", nullptr, nullptr},
    {"cyrillic", "\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0.txt",        // Глава.txt
     "\xD0\x93\xD0\x9B\xD0\x90\xD0\x92\xD0\x90.TXT", nullptr, nullptr}, // ГЛАВА.TXT
    {"directory_in_other_case", "sub/a.txt", "SUB/a.txt", nullptr, nullptr},
    {"link_to_the_input_in_other_case", "a.txt", "link.txt", "link.txt", "A.TXT"},
};

INSTANTIATE_TEST_SUITE_P(Names, CaseAliasTest, testing::ValuesIn(kAliases),
                         [](const testing::TestParamInfo<AliasCase>& param) {
                             return std::string(param.param.name);
                         });

// No test can tell a hard link from another file here; replacing the name
// leaves the input's own name and bytes alone.
TEST_F(CaseInsensitiveTest, HardLinkOfTheInputIsReplacedAsAName) {
    Write("a.txt", kText);
    fs::create_hard_link(backing_ / "a.txt", backing_ / "hard.txt");
    ASSERT_NE(InodeSeen("a.txt"), InodeSeen("hard.txt"));
    SilentProgress sink;
    EXPECT_TRUE(
        RunConversion(Prefix(), "a.txt", "hard.txt", ConversionMode::RemoveFormatting, sink));
    EXPECT_EQ(Read("a.txt"), kText);
    EXPECT_EQ(Read("hard.txt"), kJoined);
    EXPECT_EQ(NamesBehind(), (std::set<std::string>{"a.txt", "hard.txt"}));
}

TEST_F(CaseInsensitiveTest, ConvertsAndReplacesOtherFiles) {
    Write("a.txt", kText);
    Write("_a.txt", kOld);
    SilentProgress sink;
    // A new name, an existing one, and the existing one in another case.
    RunConversion(Prefix(), "a.txt", "b.txt", ConversionMode::RemoveFormatting, sink);
    RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink);
    EXPECT_EQ(Read("_a.txt"), kJoined);
    Write("_a.txt", kOld);
    RunConversion(Prefix(), "a.txt", "_A.TXT", ConversionMode::RemoveHyphens, sink);
    EXPECT_EQ(Read("_a.txt"), "Hyphen\r\n\r\nnext\r\n");
    EXPECT_EQ(Read("b.txt"), kJoined);
    EXPECT_EQ(Read("a.txt"), kText);
    EXPECT_EQ(NamesBehind(), (std::set<std::string>{"a.txt", "_a.txt", "b.txt"}));
}

struct SinkFailure : std::runtime_error {
    SinkFailure()
        : std::runtime_error("sink gave up") {}
};

TEST_F(CaseInsensitiveTest, FailedReplacementLeavesTheOldFileAndNothingElse) {
    std::string text;
    while (text.size() < (std::size_t{1} << 20)) {
        text += kText;
    }
    Write("a.txt", text);
    Write("_a.txt", kOld);
    class FailingSink : public SilentProgress {
    public:
        void StepBy(std::int64_t /*passes*/) override {
            if (++steps == 2) {
                throw SinkFailure();
            }
        }
        int steps = 0;
    } sink;
    EXPECT_THROW(RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveEmptyLines, sink),
                 SinkFailure);
    EXPECT_EQ(Read("_a.txt"), kOld);
    EXPECT_EQ(NamesBehind(), (std::set<std::string>{"a.txt", "_a.txt"}));
}

} // namespace
