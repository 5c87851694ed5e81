// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed conversion leaves behind: the output holds exactly what was
// written before the failure, and no file stays open.
#include "support/file_fixture.h"
#include "support/filter_harness.h"

#include "errors/in_out_error.h"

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

// A way a run fails. Each fails many runs in a row the same way, and leaves
// no descriptor open and its output as promised.
enum class Promise {
    NoOutput,      // nothing of the output's name is made
    InputKept,     // the input, also the output's name, keeps its text
    WholeOutput,   // the output holds the whole conversion: the failure came after it
    OutputToLimit, // the output holds the conversion's first bytes, up to the file-size limit
};

struct FailureKind {
    const char* name;
    int lines;         // of the input a.txt, Text(lines)
    const char* input; // names in the test's directory
    const char* output;
    std::size_t sinkFailsAt; // the sink's StepBy call that throws; 0: never
    rlim_t fileSizeLimit;    // 0: none
    int failure;             // what every run raises: an EInOutError's code, or kSinkGaveUp
    Promise promise;
};

// What a run ended with, and what the child that made the runs tells by its
// exit status, beside the code of a failure other than the expected one:
// above every EInOutError code that fits an exit status.
constexpr int kNoneLeft = 0; // every run failed as expected; no descriptor is left
constexpr int kConverted = 249;
constexpr int kSinkGaveUp = 250;
constexpr int kDescriptorLeft = 251;
constexpr int kRuns = 200;

void PrintTo(const FailureKind& row, std::ostream* out) {
    *out << row.name;
}

class FailedRunTest : public RunFailureTest, public testing::WithParamInterface<FailureKind> {};

// The runs go in a child, so that a file-size limit stays its own.
TEST_P(FailedRunTest, LeavesNoDescriptorAndItsOutputAsPromised) {
    const FailureKind& row = GetParam();
    const std::string text = Text(row.lines);
    Write("a.txt", text);
    const int status = InChild([&] {
        if (row.fileSizeLimit != 0) {
            LimitFileSize(row.fileSizeLimit);
        }
        const std::size_t before = OpenDescriptors();
        for (int run = 0; run < kRuns; ++run) {
            int outcome = kConverted;
            try {
                ThrowingSink sink(row.sinkFailsAt);
                RunConversion(Prefix(), row.input, row.output, ConversionMode::RemoveEmptyLines,
                              sink);
            } catch (const EInOutError& error) {
                outcome = error.ErrorCode();
            } catch (const SinkFailure&) {
                outcome = kSinkGaveUp;
            }
            if (outcome != row.failure) {
                std::_Exit(outcome);
            }
        }
        std::_Exit(OpenDescriptors() == before ? kNoneLeft : kDescriptorLeft);
    });
    EXPECT_EQ(status, kNoneLeft);
    const std::string converted = ReferenceFilter(ConversionMode::RemoveEmptyLines, text).output;
    switch (row.promise) {
    case Promise::NoOutput:
        EXPECT_FALSE(Exists(row.output));
        break;
    case Promise::InputKept:
        break;
    case Promise::WholeOutput:
        EXPECT_EQ(Read(row.output), converted);
        break;
    case Promise::OutputToLimit:
        ASSERT_GT(converted.size(), row.fileSizeLimit);
        EXPECT_EQ(Read(row.output), converted.substr(0, row.fileSizeLimit));
        break;
    }
    EXPECT_EQ(Read("a.txt"), text);
}

const FailureKind kFailureKinds[] = {
    {"input_missing", 10, "missing.txt", "_a.txt", 0, 0, io_code::FileNotFound, Promise::NoOutput},
    {"same_file", 10, "a.txt", "a.txt", 0, 0, io_code::SameFile, Promise::InputKept},
    {"output_cannot_be_created", 10, "a.txt", "gone/_a.txt", 0, 0, io_code::PathNotFound,
     Promise::NoOutput},
    {"output_is_a_device", 10, "a.txt", "../../../../../../../../../dev/full", 0, 0,
     io_code::AccessDenied, Promise::InputKept},
    // The sink gives up at its first step, once the whole text went through.
    {"sink_gives_up", 50, "a.txt", "_a.txt", 1, 0, kSinkGaveUp, Promise::WholeOutput},
    {"write_past_the_file_size_limit", 2000, "a.txt", "_a.txt", 0, 1000, EFBIG,
     Promise::OutputToLimit},
};

INSTANTIATE_TEST_SUITE_P(Kinds, FailedRunTest, testing::ValuesIn(kFailureKinds),
                         [](const testing::TestParamInfo<FailureKind>& param) {
                             return std::string(param.param.name);
                         });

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
