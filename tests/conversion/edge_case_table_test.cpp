// The edge cases of the three modes, each row checked against the block filter
// at several block sizes (so that every pattern also straddles a boundary) and
// against the byte-at-a-time reference the differential test trusts.
#include "byte_notation.h"
#include "filter_harness.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Expected {
    const char* output; // "same": the input unchanged
    std::int64_t passes;
};

struct EdgeCase {
    const char* input;
    std::array<Expected, 3> byMode; // RemoveEmptyLines, RemoveFormatting, RemoveHyphens
};

const EdgeCase kEdgeCases[] = {
    {"A CR LF B", {{{"same", 2}, {"A SP SP B", 2}, {"same", 4}}}},
    {"A CR LF CR LF B", {{{"A CR LF SP SP B", 3}, {"A SP SP CR LF B", 4}, {"same", 6}}}},
    {"A CR LF CR LF CR LF B",
     {{{"A CR LF SP SP CR LF B", 3}, {"A SP SP CR LF SP SP B", 4}, {"same", 8}}}},
    {"A CR LF CR LF CR LF CR LF B",
     {{{"A CR LF SP SP CR LF SP SP B", 4}, {"A SP SP CR LF SP SP CR LF B", 6}, {"same", 10}}}},
    {"A CR LF SP B", {{{"same", 3}, {"same", 3}, {"same", 5}}}},
    {"A CR LF - B", {{{"same", 3}, {"same", 3}, {"same", 4}}}},
    {"A CR LF TAB B", {{{"same", 3}, {"same", 3}, {"same", 5}}}},
    {"A CR LF CR LF SP B", {{{"A CR LF SP SP SP B", 4}, {"A SP SP CR LF SP B", 5}, {"same", 7}}}},
    {"h y - CR LF p h", {{{"same", 5}, {"h y - SP SP p h", 5}, {"h y p h", 5}}}},
    {"a - b", {{{"same", 3}, {"same", 3}, {"same", 2}}}},
    {"a - - CR LF b", {{{"same", 4}, {"a - - SP SP b", 4}, {"same", 5}}}},
    // A line break at the very end is kept as it stood in every mode.
    {"A CR LF", {{{"same", 2}, {"same", 2}, {"same", 3}}}},
    {"A CR LF CR LF", {{{"A CR LF SP SP", 2}, {"A SP SP CR LF", 3}, {"same", 5}}}},
    // The empty line's LF is missing: both spaces are still written.
    {"A CR LF CR", {{{"A CR LF SP SP", 2}, {"A SP SP CR", 2}, {"same", 4}}}},
    {"A CR CR LF B", {{{"same", 3}, {"A SP SP LF B", 3}, {"same", 5}}}},
    {"x -", {{{"same", 2}, {"same", 2}, {"same", 2}}}},
    // A CR standing last: its missing LF is read as nothing.
    {"A CR", {{{"same", 2}, {"same", 2}, {"same", 2}}}},
    {"x - CR", {{{"same", 3}, {"same", 3}, {"x", 2}}}},
    {"", {{{"same", 1}, {"same", 1}, {"same", 1}}}},
    // A bare CR: copied with its follower, or swallowing it.
    {"A CR B D", {{{"same", 2}, {"A SP SP D", 2}, {"same", 4}}}},
    {"A CR B", {{{"same", 2}, {"same", 2}, {"same", 3}}}},
    // The byte after a CR is never looked at, whatever it is.
    {"A CR - - B", {{{"same", 3}, {"A CR LF - B", 3}, {"same", 4}}}},
    {"A CR x SP B", {{{"same", 3}, {"A CR LF SP B", 3}, {"same", 5}}}},
};

void PrintTo(const EdgeCase& row, std::ostream* out) {
    *out << '"' << row.input << '"';
}

class EdgeCaseTable : public testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeCaseTable, EveryModeGivesTheListedBytesAndPasses) {
    const EdgeCase& row = GetParam();
    const std::string input = Bytes(row.input);
    for (std::size_t m = 0; m < kModes.size(); ++m) {
        const Expected& expected = row.byMode[m];
        const std::string output =
            std::string_view(expected.output) == "same" ? input : Bytes(expected.output);
        const FilterOutcome wanted{output, expected.passes, false};
        SCOPED_TRACE("mode " + std::to_string(m));

        EXPECT_EQ(ReferenceFilter(kModes[m], input), wanted) << Notation(output);
        for (const std::size_t blockSize : {kDefaultBlockSize, std::size_t{4}, std::size_t{5}}) {
            SCOPED_TRACE("block " + std::to_string(blockSize));
            RecordingSink sink;
            const FilterOutcome got = RealFilter(kModes[m], input, blockSize, sink);
            EXPECT_EQ(Notation(got.output), Notation(output));
            EXPECT_EQ(got, wanted);
            EXPECT_EQ(sink.maximumCalls, 1);
            EXPECT_EQ(sink.maximum, static_cast<std::int64_t>(input.size()));
            EXPECT_EQ(sink.breach, "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EdgeCaseTable, testing::ValuesIn(kEdgeCases),
                         [](const auto& param) { return "row" + std::to_string(param.index); });

TEST(FilterProgress, IsToldAtLeastOncePerBlock) {
    // Plain text is one pass per byte; a sink told only at the end would get one
    // batch of them all.
    const std::string input(1000, 'a');
    for (const ConversionMode mode : kModes) {
        RecordingSink sink;
        RealFilter(mode, input, 16, sink);
        EXPECT_EQ(sink.total, 1000);
        for (const std::int64_t batch : sink.steps) {
            EXPECT_LE(batch, 16);
        }
    }
}

} // namespace
