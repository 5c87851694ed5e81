// SPDX-License-Identifier: GPL-3.0-or-later
// How an existing output is replaced: only by a complete conversion, written
// beside it and renamed over it, so that a failed run leaves it as it was and
// nothing behind; a new output keeps what was written before a failure.
#include "support/file_fixture.h"
#include "support/filter_harness.h"

#include "conversion/replacement_file.h"
#include "errors/in_out_error.h"
#include "file_systems/path_parts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <set>

namespace {

using ReplacementTest = TempDirTest;

const std::string kOld = "the old output, which must survive a failed run\r\n";

// A text with work for every mode, well over one write unit.
std::string LongText() {
    std::string text;
    while (text.size() < (std::size_t{1} << 20)) {
        text += "wrapped para-\r\ngraph\r\n\r\n- item\r\n";
    }
    return text;
}

struct SinkFailure : std::runtime_error {
    SinkFailure()
        : std::runtime_error("sink gave up") {}
};

// Fails at its `failAt`th step, after the run has written part of the output.
class FailingSink : public SilentProgress {
public:
    explicit FailingSink(int failAt, std::function<void()> atFailure = {})
        : failAt_(failAt)
        , atFailure_(std::move(atFailure)) {}
    void StepBy(std::int64_t /*passes*/) override {
        if (++steps_ == failAt_) {
            if (atFailure_) {
                atFailure_();
            }
            throw SinkFailure();
        }
    }

private:
    int failAt_;
    int steps_ = 0;
    std::function<void()> atFailure_;
};

std::set<std::string> NamesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

TEST_F(ReplacementTest, FailedRunKeepsTheReplacedFileAndLeavesNothingBehind) {
    Write("a.txt", LongText());
    Write("_a.txt", kOld);
    const ino_t oldInode = StatOf(PathOf("_a.txt")).st_ino;
    std::set<std::string> duringRun;
    FailingSink sink(3, [&] { duringRun = NamesIn(dir_); });
    EXPECT_THROW(RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveHyphens, sink),
                 SinkFailure);
    EXPECT_EQ(Read("_a.txt"), kOld);
    EXPECT_EQ(StatOf(PathOf("_a.txt")).st_ino, oldInode);
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a.txt", "_a.txt"}));
    // Meanwhile the output went to a hidden name beside it.
    ASSERT_EQ(duringRun.size(), 3u);
    const auto hidden = std::find_if(duringRun.begin(), duringRun.end(), [](const std::string& n) {
        return n.starts_with("._a.txt.");
    });
    ASSERT_NE(hidden, duringRun.end());
    EXPECT_EQ(hidden->size(), std::string("._a.txt.XXXXXX").size());
}

TEST_F(ReplacementTest, FileSizeLimitKeepsTheReplacedFile) {
    const std::string text = LongText();
    Write("a.txt", text);
    Write("_a.txt", kOld);
    const int status = InChild([&] {
        LimitFileSize(100000);
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink);
    });
    EXPECT_EQ(status, EFBIG);
    EXPECT_EQ(Read("_a.txt"), kOld);
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a.txt", "_a.txt"}));
}

// A name that did not exist keeps what was written before the failure.
TEST_F(ReplacementTest, FailedRunKeepsWhatANewOutputGot) {
    const std::string text = LongText();
    Write("a.txt", text);
    FailingSink sink(3);
    EXPECT_THROW(RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveHyphens, sink),
                 SinkFailure);
    const std::string written = Read("_a.txt");
    EXPECT_FALSE(written.empty());
    EXPECT_TRUE(ReferenceFilter(ConversionMode::RemoveHyphens, text).output.starts_with(written));
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a.txt", "_a.txt"}));
}

TEST_F(ReplacementTest, ReplacementKeepsPermissionBitsOwnerAndGroup) {
    const std::string text = LongText();
    Write("a.txt", text);
    struct Case {
        const char* name;
        mode_t mode;
    };
    for (const Case row : {Case{"private.txt", 0600}, Case{"shared.txt", 0664},
                           Case{"odd.txt", 0617}, Case{"script.txt", 0755}}) {
        SCOPED_TRACE(row.name);
        Write(row.name, kOld);
        ASSERT_EQ(::chmod(PathOf(row.name).c_str(), row.mode), 0);
        // Owned by others, where the test may give it away.
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(PathOf(row.name).c_str(), 1234, 5678), 0);
        }
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", row.name, ConversionMode::RemoveEmptyLines, sink);
        EXPECT_EQ(Read(row.name), ReferenceFilter(ConversionMode::RemoveEmptyLines, text).output);
        const struct stat info = StatOf(PathOf(row.name));
        EXPECT_EQ(info.st_mode & 07777, row.mode);
        if (root) {
            EXPECT_EQ(info.st_uid, 1234u);
            EXPECT_EQ(info.st_gid, 5678u);
        }
    }
}

// A link is followed: its target is replaced, the link stays a link, and a
// dangling link's target is created.
TEST_F(ReplacementTest, LinkedOutputReplacesItsTarget) {
    Write("a.txt", "x\r\n\r\ny");
    std::filesystem::create_directory(dir_ / "elsewhere");
    Write("elsewhere/target.txt", kOld);
    std::filesystem::create_symlink("elsewhere/target.txt", PathOf("link.txt"));
    std::filesystem::create_symlink("link.txt", PathOf("link to link.txt"));
    std::filesystem::create_symlink("elsewhere/new.txt", PathOf("dangling.txt"));
    SilentProgress sink;
    RunConversion(Prefix(), "a.txt", "link to link.txt", ConversionMode::RemoveEmptyLines, sink);
    EXPECT_EQ(Read("elsewhere/target.txt"), "x\r\n  y");
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link to link.txt")));
    RunConversion(Prefix(), "a.txt", "dangling.txt", ConversionMode::RemoveEmptyLines, sink);
    EXPECT_EQ(Read("elsewhere/new.txt"), "x\r\n  y");
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("dangling.txt")));
    EXPECT_EQ(NamesIn(dir_ / "elsewhere"), (std::set<std::string>{"target.txt", "new.txt"}));
}

// The name is replaced, not the file behind it: another name of the old file
// keeps the old text. So a hard link of the input that escapes every test of
// the same file (see the FUSE tests) loses nothing of the input.
TEST_F(ReplacementTest, AnotherNameOfTheReplacedFileKeepsTheOldText) {
    Write("a.txt", "x\r\n\r\ny");
    Write("_a.txt", kOld);
    std::filesystem::create_hard_link(PathOf("_a.txt"), PathOf("kept.txt"));
    SilentProgress sink;
    RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveEmptyLines, sink);
    EXPECT_EQ(Read("_a.txt"), "x\r\n  y");
    EXPECT_EQ(Read("kept.txt"), kOld);
}

// A directory the user may not write cannot take a replacement: a file in it
// that the user may write is written in place, as it always was.
TEST_F(ReplacementTest, FileInADirectoryThatMayNotBeWrittenIsWrittenInPlace) {
    Write("a.txt", "x\r\n\r\ny");
    Write("_a.txt", kOld);
    ASSERT_EQ(::chmod(PathOf("_a.txt").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const ino_t oldInode = StatOf(PathOf("_a.txt")).st_ino;
    const int status = InChild([&] {
        DropPrivileges();
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveEmptyLines, sink);
    });
    EXPECT_EQ(status, child_status::Converted);
    EXPECT_EQ(Read("_a.txt"), "x\r\n  y");
    EXPECT_EQ(StatOf(PathOf("_a.txt")).st_ino, oldInode);
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a.txt", "_a.txt"}));
}

// In a directory like /tmp (sticky, everyone's), another user's file may be
// written but not renamed over: it is written in place.
TEST_F(ReplacementTest, OthersFileInAStickyDirectoryIsWrittenInPlace) {
    std::filesystem::create_directory(dir_ / "shared");
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(PathOf("shared").c_str(), 01777), 0);
    Write("a.txt", "x\r\n\r\ny");
    ASSERT_EQ(::chmod(PathOf("a.txt").c_str(), 0644), 0);
    Write("shared/_a.txt", kOld);
    ASSERT_EQ(::chmod(PathOf("shared/_a.txt").c_str(), 0666), 0);
    const ino_t oldInode = StatOf(PathOf("shared/_a.txt")).st_ino;
    const int status = InChild([&] {
        DropPrivileges();
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", "shared/_a.txt", ConversionMode::RemoveEmptyLines, sink);
    });
    EXPECT_EQ(status, child_status::Converted);
    EXPECT_EQ(Read("shared/_a.txt"), "x\r\n  y");
    EXPECT_EQ(StatOf(PathOf("shared/_a.txt")).st_ino, oldInode);
    EXPECT_EQ(NamesIn(dir_ / "shared"), (std::set<std::string>{"_a.txt"}));
}

// A directory the user may write could take a replacement, but a file the
// user may not write is not replaced behind its back.
TEST_F(ReplacementTest, WriteProtectedFileIsRefusedInAWritableDirectory) {
    Write("a.txt", "x\r\n\r\ny");
    Write("_a.txt", kOld);
    ASSERT_EQ(::chmod(PathOf("_a.txt").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(PathOf("a.txt").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    const int status = InChild([&] {
        DropPrivileges();
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveEmptyLines, sink);
    });
    EXPECT_EQ(status, io_code::AccessDenied);
    EXPECT_EQ(Read("_a.txt"), kOld);
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a.txt", "_a.txt"}));
}

// A name as long as a name may be still gets a replacement of its own.
TEST_F(ReplacementTest, LongestNameIsReplacedToo) {
    const std::string longest(NAME_MAX, 'n');
    Write("a.txt", "x\r\n\r\ny");
    Write(longest, kOld);
    EXPECT_EQ(NameOf(ReplacementPattern(PathOf(longest))).size(), std::size_t{NAME_MAX});
    SilentProgress sink;
    RunConversion(Prefix(), "a.txt", longest, ConversionMode::RemoveEmptyLines, sink);
    EXPECT_EQ(Read(longest), "x\r\n  y");
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"a.txt", longest}));
}

TEST(ReplacementPatternTest, IsAHiddenNameInTheSameDirectory) {
    struct Case {
        const char* target;
        const char* pattern;
    };
    for (const Case row :
         {Case{"notes.txt", "./.notes.txt.XXXXXX"}, Case{"dir/notes.txt", "dir/.notes.txt.XXXXXX"},
          Case{"/notes.txt", "/.notes.txt.XXXXXX"}, Case{"/a/b/.hidden", "/a/b/..hidden.XXXXXX"}}) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(ReplacementPattern(row.target), row.pattern);
    }
}

} // namespace
