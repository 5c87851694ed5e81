// SPDX-License-Identifier: GPL-3.0-or-later
// The question a run asks before it replaces an existing output: when it is
// asked, and what each answer leaves on disk.
#include "support/file_fixture.h"

#include "errors/in_out_error.h"

#include <optional>

namespace {

// Runs one conversion per table row and checks whether the replace question was put, what the run
// returned or raised, and what the disk holds afterwards. Each Case describes the state before the
// run and the expected outcome; the test body builds that state, passes a counting question and a
// counting sink to RunConversion, then compares. Target() ties the parts together by naming the
// file whose bytes reveal the effect, even when the output is a link. A last test runs without a
// question.
const std::string kText = "Hy-\r\nphen\r\n\r\nnext\r\n";
// Same length as kText: the line breaks after "Hy-" and "phen" each become two spaces, while the
// empty line's break and the final one stay.
const std::string kJoined = "Hy-  phen  \r\nnext\r\n";
const std::string kOld = "old output";

// What stands at the output's name before the run.
enum class Output { Missing, File, Directory, LinkToFile, DanglingLink, TheInput, LinkToInput };

struct Case {
    const char* name;
    bool inputExists;
    Output output;
    bool answer;
    // Expected number of questions, as yes or no; a second call in one run fails the test too.
    bool asked;
    // The run's result, or the code of the EInOutError it raised.
    std::optional<bool> converted;
    // 0 when the run returns normally, in which case `converted` holds a value.
    int errorCode;
};

// Test names show the case's name rather than its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ReplaceQuestionTest : public TempDirTest, public testing::WithParamInterface<Case> {
protected:
    // The output's name, and the file whose content shows what became of it.
    const std::string outputName_ = "out.txt";
    // Links resolve to the file they point at, so a read shows the content behind the link. A
    // dangling link's target exists only after a successful run.
    std::string Target() const {
        switch (GetParam().output) {
        case Output::LinkToFile:
        case Output::DanglingLink:
            return "target.txt";
        case Output::TheInput:
        case Output::LinkToInput:
            return "in.txt";
        default:
            return outputName_;
        }
    }
};

class CountingSink : public ProgressSink {
public:
    int maximums = 0;
    void SetMaximum(std::int64_t) override { ++maximums; }
    void StepBy(std::int64_t) override {}
};

TEST_P(ReplaceQuestionTest, AskedOnlyForAnExistingOtherFile) {
    const Case& c = GetParam();
    if (c.inputExists) {
        Write("in.txt", kText);
    }
    std::string outputName = outputName_;
    switch (c.output) {
    case Output::Missing:
        break;
    case Output::File:
        Write(outputName_, kOld);
        break;
    case Output::Directory:
        std::filesystem::create_directory(dir_ / outputName_);
        break;
    case Output::LinkToFile:
        Write("target.txt", kOld);
        // The link text is relative, so it resolves against the link's own directory, not the
        // current one.
        std::filesystem::create_symlink("target.txt", dir_ / outputName_);
        break;
    case Output::DanglingLink:
        std::filesystem::create_symlink("target.txt", dir_ / outputName_);
        break;
    case Output::TheInput:
        outputName = "in.txt";
        break;
    case Output::LinkToInput:
        std::filesystem::create_symlink("in.txt", dir_ / outputName_);
        break;
    }

    int asked = 0;
    const ReplaceQuestion question = [&] {
        // EXPECT rather than ASSERT here: a fatal assertion returns void, which a lambda returning
        // bool cannot do.
        ++asked;
        // Asked before anything is created or emptied.
        EXPECT_EQ(Read(Target()), kOld);
        return c.answer;
    };
    CountingSink sink;
    // Stays empty if RunConversion throws, since the assignment is then never reached; that keeps
    // a failure distinct from a declined run's false.
    std::optional<bool> converted;
    int errorCode = 0;
    try {
        converted = RunConversion(Prefix(), "in.txt", outputName, ConversionMode::RemoveFormatting,
                                  sink, question);
    } catch (const EInOutError& error) {
        errorCode = error.ErrorCode();
    }

    EXPECT_EQ(asked, c.asked ? 1 : 0);
    EXPECT_EQ(converted, c.converted);
    EXPECT_EQ(errorCode, c.errorCode);
    // An empty optional equals neither true nor false, so a run that raised falls through to the
    // checks for untouched files.
    if (converted == true) {
        EXPECT_EQ(Read(Target()), kJoined);
    } else if (c.output == Output::TheInput || c.output == Output::LinkToInput) {
        EXPECT_EQ(Read("in.txt"), kText);
    } else if (c.output != Output::Missing && c.output != Output::Directory &&
               c.output != Output::DanglingLink) {
        EXPECT_EQ(Read(Target()), kOld);
    }
    if (converted == false) {
        // Declined: the filter never started.
        EXPECT_EQ(sink.maximums, 0);
    }
}

// In rows that expect no question, `answer` is the opposite of what would hide a mistake: false
// where the run must convert, true where it must fail.
const Case kCases[] = {
    {"no_output_yet", true, Output::Missing, false, false, true, 0},
    {"existing_file_replaced_on_yes", true, Output::File, true, true, true, 0},
    {"existing_file_kept_on_no", true, Output::File, false, true, false, 0},
    {"link_to_a_file_is_asked_for", true, Output::LinkToFile, false, true, false, 0},
    {"dangling_link_replaces_nothing", true, Output::DanglingLink, false, false, true, 0},
    {"directory_fails_unasked", true, Output::Directory, true, false, std::nullopt,
     io_code::AccessDenied},
    {"input_itself_is_refused_unasked", true, Output::TheInput, true, false, std::nullopt,
     io_code::SameFile},
    {"link_to_the_input_is_refused_unasked", true, Output::LinkToInput, true, false, std::nullopt,
     io_code::SameFile},
    {"missing_input_fails_first", false, Output::File, true, false, std::nullopt,
     io_code::FileNotFound},
};

INSTANTIATE_TEST_SUITE_P(Outputs, ReplaceQuestionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique.
                             return std::string(param.param.name);
                         });

using ReplaceWithoutQuestionTest = TempDirTest;

// With the question argument left out, an existing output is replaced outright.
TEST_F(ReplaceWithoutQuestionTest, AnExistingOutputIsReplaced) {
    Write("in.txt", kText);
    Write("out.txt", kOld);
    SilentProgress sink;
    EXPECT_TRUE(
        RunConversion(Prefix(), "in.txt", "out.txt", ConversionMode::RemoveFormatting, sink));
    EXPECT_EQ(Read("out.txt"), kJoined);
}

} // namespace
