// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions onto a small tmpfs that fills up: an existing file that was to
// be replaced survives byte for byte, with nothing left beside it; a new
// output keeps what was written before the disk was full.
#include "support/file_fixture.h"
#include "support/private_mounts.h"
#include "support/reference_filter.h"

#include "errors/in_out_error.h"

#include <cerrno>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

const std::string kOld = "the old output, which must survive a full disk\r\n";
constexpr const char* kSmall = "small";

class FullDiskTest : public TempDirTest {
protected:
    void SetUp() override {
        ASSERT_EQ(EnterPrivateMountNamespace(), "");
        fs::create_directory(dir_ / kSmall);
        // 64 pages of room, a few inodes.
        small_ = std::make_unique<ScopedMount>("tmpfs", PathOf(kSmall), "tmpfs",
                                               "size=256k,nr_inodes=16,mode=0777");
        ASSERT_EQ(small_->Error(), 0) << std::strerror(small_->Error());
        while (text_.size() < (std::size_t{4} << 20)) {
            text_ += "wrapped para-\r\ngraph\r\n\r\n- item\r\n";
        }
        Write("a.txt", text_);
    }
    void TearDown() override { small_.reset(); }

    std::set<std::string> NamesOnSmall() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_ / kSmall)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // Runs and returns the failure; fails the test when the run succeeds.
    EInOutError FailureOf(const std::string& output) {
        SilentProgress sink;
        try {
            RunConversion(Prefix(), "a.txt", output, ConversionMode::RemoveFormatting, sink);
        } catch (const EInOutError& error) {
            return error;
        }
        ADD_FAILURE() << "the run succeeded";
        return EInOutError(0, "");
    }

    std::string text_;
    std::unique_ptr<ScopedMount> small_;
};

TEST_F(FullDiskTest, FailedReplacementKeepsTheOldFileByteForByte) {
    const std::string output = std::string(kSmall) + "/old.txt";
    Write(output, kOld);
    const EInOutError error = FailureOf(output);
    EXPECT_EQ(error.ErrorCode(), io_code::DiskFull);
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.SystemError(), ENOSPC);
    // Named as the user named it, not by the replacement's hidden name.
    EXPECT_EQ(error.File().role, FileRole::Output);
    EXPECT_EQ(error.File().path, PathOf(output));
    EXPECT_EQ(Read(output), kOld);
    EXPECT_EQ(NamesOnSmall(), (std::set<std::string>{"old.txt"}));
    // The room the failed replacement took is free again.
    SilentProgress sink;
    Write("short.txt", "x\r\ny");
    RunConversion(Prefix(), "short.txt", output, ConversionMode::RemoveFormatting, sink);
    EXPECT_EQ(Read(output), "x  y");
}

// No room even for the replacement's name: the old file is not emptied for
// want of one, and nothing is written.
TEST_F(FullDiskTest, NoRoomForAReplacementKeepsTheOldFile) {
    const std::string output = std::string(kSmall) + "/old.txt";
    Write(output, kOld);
    for (int i = 0; NamesOnSmall().size() < 64; ++i) {
        const std::string filler = PathOf(std::string(kSmall) + "/filler" + std::to_string(i));
        if (!std::ofstream(filler)) {
            break; // no inode left
        }
        if (!fs::exists(filler)) {
            break;
        }
    }
    const EInOutError error = FailureOf(output);
    EXPECT_EQ(error.ErrorCode(), io_code::DiskFull);
    EXPECT_EQ(error.File().path, PathOf(output));
    EXPECT_EQ(Read(output), kOld);
    for (const std::string& name : NamesOnSmall()) {
        EXPECT_FALSE(name.starts_with(".")) << name;
    }
}

TEST_F(FullDiskTest, NewOutputKeepsWhatWasWritten) {
    const std::string output = std::string(kSmall) + "/new.txt";
    const EInOutError error = FailureOf(output);
    EXPECT_EQ(error.ErrorCode(), io_code::DiskFull);
    const std::string written = Read(output);
    EXPECT_GT(written.size(), std::size_t{64} << 10);
    EXPECT_TRUE(
        ReferenceFilter(ConversionMode::RemoveFormatting, text_).output.starts_with(written));
    EXPECT_EQ(NamesOnSmall(), (std::set<std::string>{"new.txt"}));
}

} // namespace
