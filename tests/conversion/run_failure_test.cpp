// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed conversion leaves behind: the output holds exactly what was
// written before the failure, and no file stays open.
#include "support/file_fixture.h"
#include "support/filter_harness.h"

#include "conversion/in_out_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

using RunFailureTest = TempDirTest;

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

struct SinkFailure : std::runtime_error {
    SinkFailure()
        : std::runtime_error("sink gave up") {}
};

// Throws from the StepBy call number `failAt` (1 for the first).
class ThrowingSink : public RecordingSink {
public:
    explicit ThrowingSink(std::size_t failAt)
        : failAt_(failAt) {}
    void StepBy(std::int64_t passes) override {
        RecordingSink::StepBy(passes);
        if (steps.size() == failAt_) {
            throw SinkFailure();
        }
    }

private:
    std::size_t failAt_;
};

// A text with work for every mode, `lines` lines long.
std::string Text(int lines) {
    std::string text;
    for (int line = 0; line < lines; ++line) {
        text += line % 5 == 0   ? "\r\n"
                : line % 3 == 0 ? "- item\r\n"
                                : "wrapped para-\r\ngraph\r\n";
    }
    return text;
}

// The write that reaches the limit is cut short, and the rest of it is tried
// again, which the system refuses: its own code is reported ("File too large",
// "I/O error 27"), not a full disk.
TEST_F(RunFailureTest, WriteCutShortByFileSizeLimitLeavesExactlyTheBytesWritten) {
    const std::string text = Text(2000);
    Write("a.txt", text);
    constexpr rlim_t limit = 12345;
    const int status = InChild([&] {
        LimitFileSize(limit);
        SilentProgress sink;
        RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveHyphens, sink);
    });
    EXPECT_EQ(status, EFBIG);
    const std::string expected = ReferenceFilter(ConversionMode::RemoveHyphens, text).output;
    ASSERT_GT(expected.size(), limit);
    EXPECT_EQ(Read("_a.txt"), expected.substr(0, limit));
}

// A write the system refuses for want of room: /dev/full, taken as an open
// descriptor (by name a device is refused before anything is written).
TEST_F(RunFailureTest, FullDiskIsCode101) {
    Write("a.txt", Text(20));
    ByteInput input(PathOf("a.txt"));
    ByteOutput output(FileDescriptor(::open("/dev/full", O_WRONLY | O_CLOEXEC)), "/dev/full");
    SilentProgress sink;
    try {
        ApplyFilter(ConversionMode::RemoveHyphens, input, output, sink);
        ADD_FAILURE() << "the write went through";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), 101);
        EXPECT_STREQ(error.what(), "Disk full");
    }
}

// Runs that fail at a write close both files on the way out.
TEST_F(RunFailureTest, FailedWritesLeaveNoDescriptorOpen) {
    Write("a.txt", Text(2000));
    constexpr int kLeaked = 1;
    const int status = InChild([&] {
        LimitFileSize(1000);
        const std::size_t before = OpenDescriptors();
        for (int round = 0; round < 200; ++round) {
            SilentProgress sink;
            try {
                RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveEmptyLines, sink);
            } catch (const EInOutError& error) {
                if (error.ErrorCode() != EFBIG) {
                    throw;
                }
                continue;
            }
            std::_Exit(child_status::Converted); // the limit did not bite
        }
        std::_Exit(OpenDescriptors() == before ? EFBIG : kLeaked);
    });
    EXPECT_EQ(status, EFBIG);
}

TEST_F(RunFailureTest, ThrowingSinkLeavesTheOutputOfThePassesItWasTold) {
    const std::string text = Text(300);
    for (const ConversionMode mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        Write("a.txt", text);
        std::filesystem::remove(PathOf("_a.txt")); // a new output, which keeps what was written
        const std::size_t before = OpenDescriptors();
        ThrowingSink sink(3);
        {
            ByteInput input(PathOf("a.txt"));
            ByteOutput output(PathOf("_a.txt"), input.Identity());
            EXPECT_THROW(ApplyFilter(mode, input, output, sink, 64), SinkFailure);
        }
        EXPECT_EQ(OpenDescriptors(), before);
        // The reference over the bytes of the told passes gives the same output,
        // as long as the cut falls after a whole pass: find that prefix.
        const std::string written = Read("_a.txt");
        bool matched = false;
        for (std::size_t consumed = 0; consumed <= text.size() && !matched; ++consumed) {
            const FilterOutcome head =
                ReferenceFilter(mode, std::string_view(text).substr(0, consumed));
            matched = head.passes == sink.total && head.output == written;
        }
        EXPECT_TRUE(matched) << written.size() << " bytes after " << sink.total << " passes";
        EXPECT_FALSE(written.empty());
    }
}

// A CR LF file whose every fourth line break is a bare CR, LF or CR CR LF: its
// blocks go partly on their twin, and a failure still leaves the output of the
// completed passes alone (of the bytes read, which the sink hears here).
TEST_F(RunFailureTest, ThrowingSinkLeavesTheOutputOfThePassesCompletedOnATwin) {
    std::string text;
    for (int line = 0; line < 300; ++line) {
        text += line % 3 == 0 ? "wrapped para-" : "- item";
        text += line % 4 != 0 ? "\r\n" : line % 12 == 0 ? "\r" : line % 12 == 4 ? "\n" : "\r\r\n";
    }
    for (const ConversionMode mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        Write("a.txt", text);
        std::filesystem::remove(PathOf("_a.txt")); // a new output, which keeps what was written
        ThrowingSink sink(3);
        {
            ByteInput input(PathOf("a.txt"));
            ByteOutput output(PathOf("_a.txt"), input.Identity());
            EXPECT_THROW(ApplyFilter(mode, input, output, sink, 64), SinkFailure);
        }
        const std::string written = Read("_a.txt");
        bool matched = false;
        for (std::size_t consumed = 0; consumed <= text.size() && !matched; ++consumed) {
            matched =
                ReferenceFilter(mode, std::string_view(text).substr(0, consumed)).output == written;
        }
        EXPECT_TRUE(matched) << written.size() << " bytes after " << sink.total << " bytes told";
        EXPECT_GT(written.size(), 64U);
    }
}

TEST_F(RunFailureTest, ThrowingSinkInRunClosesBothFiles) {
    Write("a.txt", Text(50));
    const std::size_t before = OpenDescriptors();
    ThrowingSink sink(1);
    EXPECT_THROW(RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveFormatting, sink),
                 SinkFailure);
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(Read("_a.txt"), ReferenceFilter(ConversionMode::RemoveFormatting, Text(50)).output);
}

TEST_F(RunFailureTest, AThousandFailedRunsLeaveNoDescriptorOpen) {
    Write("a.txt", Text(10));
    const std::size_t before = OpenDescriptors();
    SilentProgress quiet;
    const auto attempt = [&](const std::string& input, const std::string& output,
                             ProgressSink& sink) {
        try {
            RunConversion(Prefix(), input, output, ConversionMode::RemoveEmptyLines, sink);
        } catch (const std::exception&) {
            return;
        }
        ADD_FAILURE() << "converted " << input << " into " << output;
    };
    for (int round = 0; round < 200; ++round) {
        attempt("missing.txt", "_a.txt", quiet);                        // the open fails
        attempt("a.txt", "a.txt", quiet);                               // same file
        attempt("a.txt", "gone/_a.txt", quiet);                         // the create fails
        attempt("a.txt", "../../../../../../../../../dev/full", quiet); // a device is refused
        ThrowingSink throwing(1);
        attempt("a.txt", "_a.txt", throwing); // the sink fails
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// Disk space the output holds, in bytes: its blocks, those past its end too.
std::int64_t AllocatedBytes(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<std::int64_t>(info.st_blocks) * 512;
}

// Room taken for the output ahead of the writes is given back when the run
// ends short of it: when the output comes out shorter than the input, and when
// the run fails part way.
TEST_F(RunFailureTest, RoomTakenAheadIsGivenBack) {
    std::string text;
    while (text.size() < (std::size_t{4} << 20)) {
        text += "hyphen-\r\nated words-\r\n"; // shrinks by a fifth under RemoveHyphens
    }
    Write("a.txt", text);
    constexpr std::int64_t kSlack = 64 * 1024; // the file system's own rounding

    SilentProgress quiet;
    RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveHyphens, quiet);
    const std::int64_t converted = static_cast<std::int64_t>(Read("_a.txt").size());
    EXPECT_LT(converted, static_cast<std::int64_t>(text.size()) - (std::int64_t{512} << 10));
    EXPECT_LE(AllocatedBytes(PathOf("_a.txt")), converted + kSlack);

    ThrowingSink throwing(2);
    EXPECT_THROW(
        RunConversion(Prefix(), "a.txt", "_b.txt", ConversionMode::RemoveEmptyLines, throwing),
        SinkFailure);
    const std::int64_t partial = static_cast<std::int64_t>(Read("_b.txt").size());
    EXPECT_GT(partial, 0);
    EXPECT_LE(AllocatedBytes(PathOf("_b.txt")), partial + kSlack);
}

// The size goes past 32 bits; the sink stops the run before a byte is read.
TEST_F(RunFailureTest, SizeIsReportedInFull64Bits) {
    constexpr std::int64_t size = (std::int64_t{5} << 30) + 3;
    Write("big.txt", "");
    std::filesystem::resize_file(PathOf("big.txt"), static_cast<std::uintmax_t>(size));

    class StopAtMaximum : public SilentProgress {
    public:
        void SetMaximum(std::int64_t maximum) override {
            seen = maximum;
            throw SinkFailure();
        }
        std::int64_t seen = 0;
    } sink;
    EXPECT_THROW(
        RunConversion(Prefix(), "big.txt", "_big.txt", ConversionMode::RemoveHyphens, sink),
        SinkFailure);
    EXPECT_EQ(sink.seen, size);
    EXPECT_EQ(Read("_big.txt"), "");
}

} // namespace
