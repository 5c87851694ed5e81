// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions through system calls that misbehave as the system may let them
// (tests/support/system_call_faults.h): writes cut short go on with the rest,
// interrupted calls are made again, and a write refused part way reports the
// system's own code, with exactly the bytes written before it in a new output.
#include "support/file_fixture.h"
#include "support/filter_harness.h"
#include "support/system_call_faults.h"

#include "errors/in_out_error.h"

#include <cerrno>

namespace {

// A text with work for every mode, over one read block and many write units.
std::string Text(const std::string& lineBreak) {
    std::string text;
    int line = 0;
    while (text.size() < 300'000) {
        text += ++line % 5 == 0 ? lineBreak
                : line % 3 == 0 ? "- item" + lineBreak
                                : "wrapped para-" + lineBreak + "graph" + lineBreak;
    }
    return text;
}

struct Form {
    const char* name;
    std::string text;
};

const Form kForms[] = {
    {"CR LF", Text("\r\n")},
    {"LF", Text("\n")},
    {"UTF-16", Utf16File(std::u16string(u"A-\r\nb\r\n\r\n- c\r\n").append(40'000, u'x'), false)},
};

struct Case {
    const char* name;
    SystemCallFaults faults;
};

void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class SystemCallFaultsTest : public TempDirTest, public testing::WithParamInterface<Case> {
protected:
    // Converts a.txt into `output` with the faults of the case.
    void Convert(ConversionMode mode, const std::string& output,
                 SystemCallCounts* counts = nullptr) {
        SilentProgress sink;
        const ScopedSystemCallFaults faults(GetParam().faults);
        RunConversion(Prefix(), "a.txt", output, mode, sink);
        if (counts != nullptr) {
            *counts = faults.Counts();
        }
    }
};

TEST_P(SystemCallFaultsTest, OutputIsTheSameAsWithoutThem) {
    for (const Form& form : kForms) {
        for (const ConversionMode mode : kModes) {
            SCOPED_TRACE(std::string(form.name) + ", mode " +
                         std::to_string(static_cast<int>(mode)));
            Write("a.txt", form.text);
            SilentProgress sink;
            RunConversion(Prefix(), "a.txt", "plain.txt", mode, sink);
            Write("old.txt", "replaced by the conversion");
            SystemCallCounts counts;
            // A new output, and an existing one replaced.
            ASSERT_NO_THROW(Convert(mode, "new.txt", &counts));
            ASSERT_NO_THROW(Convert(mode, "old.txt"));
            EXPECT_EQ(Read("new.txt"), Read("plain.txt"));
            EXPECT_EQ(Read("old.txt"), Read("plain.txt"));
            // The fault did happen.
            EXPECT_GT(counts.shortWrites + counts.interruptedOpens + counts.interruptedReads +
                          counts.interruptedWrites,
                      0);
            std::filesystem::remove(PathOf("new.txt"));
        }
    }
}

const Case kCases[] = {
    {"writes_of_one_byte", {.writeAtMost = 1}},
    {"writes_of_seven_bytes", {.writeAtMost = 7}},
    {"writes_short_of_a_page", {.writeAtMost = 4093}},
    {"every_second_call_interrupted", {.interruptEvery = 2}},
    {"every_third_call_interrupted_and_writes_short", {.writeAtMost = 5000, .interruptEvery = 3}},
};

INSTANTIATE_TEST_SUITE_P(Faults, SystemCallFaultsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

struct RefusalCase {
    const char* name;
    int refuseWith;
    int code;
    int systemError;
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.name;
}

class WriteRefusedTest : public TempDirTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(WriteRefusedTest, ReportsWhyWithTheBytesWrittenBeforeIt) {
    const RefusalCase& row = GetParam();
    const std::string text = Text("\r\n");
    Write("a.txt", text);
    constexpr std::int64_t kWritten = 100'003; // in the middle of a write unit
    SilentProgress sink;
    try {
        const ScopedSystemCallFaults faults(
            {.writeAtMost = 4096, .refuseAfter = kWritten, .refuseWith = row.refuseWith});
        RunConversion(Prefix(), "a.txt", "_a.txt", ConversionMode::RemoveHyphens, sink);
        FAIL() << "the run succeeded";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), row.code);
        EXPECT_EQ(error.SystemError(), row.systemError);
        EXPECT_EQ(error.File().role, FileRole::Output);
        EXPECT_EQ(error.File().path, PathOf("_a.txt"));
    }
    const std::string expected = ReferenceFilter(ConversionMode::RemoveHyphens, text).output;
    EXPECT_EQ(Read("_a.txt"), expected.substr(0, kWritten));
}

const RefusalCase kRefusals[] = {
    {"takes_nothing_and_says_nothing", 0, io_code::DiskFull, 0},
    {"no_space", ENOSPC, io_code::DiskFull, ENOSPC},
    {"file_too_large", EFBIG, EFBIG, EFBIG},
    {"input_output_error", EIO, io_code::UnmatchedSystemError + EIO, EIO},
};

INSTANTIATE_TEST_SUITE_P(Refusals, WriteRefusedTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
