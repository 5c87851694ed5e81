// SPDX-License-Identifier: GPL-3.0-or-later
// The edge cases of the three modes, each row checked against the block filter
// at several block sizes (so that every pattern also straddles a boundary) and
// against the byte-at-a-time reference the differential test trusts.
#include "support/byte_notation.h"
#include "support/filter_harness.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The sink hears bytes, not passes, from every file but a CR LF file of bytes.
constexpr std::int64_t kInputBytes = -1;

struct Expected {
    const char* output;  // "same": the input unchanged
    std::int64_t passes; // or kInputBytes
};

struct EdgeCase {
    const char* input;
    std::array<Expected, 3> byMode; // RemoveEmptyLines, RemoveFormatting, RemoveHyphens
};

constexpr std::int64_t B = kInputBytes;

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
    // CR CR LF (a line break converted twice) makes a CR LF file.
    {"A CR CR LF B", {{{"same", 3}, {"A SP SP LF B", 3}, {"same", 5}}}},
    {"x -", {{{"same", 2}, {"same", 2}, {"same", 2}}}},
    {"", {{{"same", 1}, {"same", 1}, {"same", 1}}}},
    // In a CR LF file a later bare CR takes the byte after it for its LF
    // unseen, whatever it is, and a bare LF is text.
    {"A CR LF B CR D E", {{{"same", 3}, {"A SP SP B SP SP E", 3}, {"same", 7}}}},
    {"A CR LF B CR - - C", {{{"same", 4}, {"A SP SP B CR LF - C", 4}, {"same", 7}}}},
    {"A CR LF B CR x SP C", {{{"same", 4}, {"A SP SP B CR LF SP C", 4}, {"same", 8}}}},
    {"A CR LF B LF LF C", {{{"same", 5}, {"A SP SP B LF LF C", 5}, {"same", 7}}}},
    {"A CR LF x - CR", {{{"A CR LF x - CR", 4}, {"A SP SP x - CR", 4}, {"A CR LF x", 5}}}},

    // LF files: run as their CR LF twin, written back with LF.
    {"A LF LF B", {{{"A LF SP SP B", B}, {"A SP SP LF B", B}, {"same", B}}}},
    {"A LF B LF", {{{"same", B}, {"A SP SP B LF", B}, {"same", B}}}},
    {"r e - LF m o v e d LF",
     {{{"same", B}, {"r e - SP SP m o v e d LF", B}, {"r e m o v e d LF", B}}}},
    {"LF LF LF", {{{"LF SP SP LF", B}, {"SP SP LF LF", B}, {"same", B}}}},
    {"A LF SP B LF - C LF TAB D", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"A LF", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"x - LF", {{{"same", B}, {"same", B}, {"x", B}}}},
    {"A LF LF", {{{"A LF SP SP", B}, {"A SP SP LF", B}, {"same", B}}}},
    // A mixed file whose first line break is an LF comes out with LF only.
    {"a LF b CR LF c", {{{"a LF b LF c", B}, {"a SP SP b SP SP c", B}, {"a LF b LF c", B}}}},
    {"a LF b CR c CR CR LF d",
     {{{"a LF b LF c LF SP SP d", B},
       {"a SP SP b SP SP c SP SP LF d", B},
       {"a LF b LF c LF LF d", B}}}},

    // CR files: a first CR followed by anything but LF (or CR LF), or standing last.
    {"C h a p CR I t CR CR E n d CR",
     {{{"C h a p CR I t CR SP SP E n d CR", B},
       {"C h a p SP SP I t SP SP CR E n d CR", B},
       {"same", B}}}},
    {"m a c - CR t h r e e",
     {{{"same", B}, {"m a c - SP SP t h r e e", B}, {"m a c t h r e e", B}}}},
    {"A CR B D", {{{"same", B}, {"A SP SP B D", B}, {"same", B}}}},
    {"A CR B", {{{"same", B}, {"A SP SP B", B}, {"same", B}}}},
    {"A CR - - B", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"A CR x SP B", {{{"same", B}, {"A SP SP x SP B", B}, {"same", B}}}},
    {"A CR", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"A CR CR", {{{"A CR SP SP", B}, {"A SP SP CR", B}, {"same", B}}}},
    {"x - CR", {{{"same", B}, {"same", B}, {"x", B}}}},
    {"A CR CR CR LF B", {{{"A CR SP SP CR B", B}, {"A SP SP CR SP SP B", B}, {"A CR CR CR B", B}}}},

    // UTF-16: the same rules in 16-bit units, in the mark's byte order.
    {"UTF-16LE H e l l o SP w o r - CR LF l d CR LF CR LF x",
     {{{"UTF-16LE H e l l o SP w o r - CR LF l d CR LF SP SP x", B},
       {"UTF-16LE H e l l o SP w o r - SP SP l d SP SP CR LF x", B},
       {"UTF-16LE H e l l o SP w o r l d CR LF CR LF x", B}}}},
    {"UTF-16BE A CR LF CR LF CR LF B",
     {{{"UTF-16BE A CR LF SP SP CR LF B", B}, {"UTF-16BE A SP SP CR LF SP SP B", B}, {"same", B}}}},
    {"UTF-16LE A LF LF B",
     {{{"UTF-16LE A LF SP SP B", B}, {"UTF-16LE A SP SP LF B", B}, {"same", B}}}},
    {"UTF-16BE m a c - CR t h r e e",
     {{{"same", B}, {"UTF-16BE m a c - SP SP t h r e e", B}, {"UTF-16BE m a c t h r e e", B}}}},
    {"UTF-16LE A CR LF CR",
     {{{"UTF-16LE A CR LF SP SP", B}, {"UTF-16LE A SP SP CR", B}, {"same", B}}}},
    // Only units of those values count: their bytes inside other units do not.
    {"UTF-16LE A U+0A0D U+0D0A U+2D0D U+200D B", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"UTF-16BE A U+0D0A U+2D0D U+0D20 CR LF B",
     {{{"same", B}, {"UTF-16BE A U+0D0A U+2D0D U+0D20 SP SP B", B}, {"same", B}}}},
    // Surrogates are units like any other.
    {"UTF-16LE U+D83D U+DE00 - CR LF U+D83D U+DE00",
     {{{"same", B},
       {"UTF-16LE U+D83D U+DE00 - SP SP U+D83D U+DE00", B},
       {"UTF-16LE U+D83D U+DE00 U+D83D U+DE00", B}}}},
    // The mark alone, and an odd last byte, copied as they are.
    {"UTF-16LE", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"UTF-16BE 0x0D", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"UTF-16LE h y - CR LF p h 0x2D",
     {{{"same", B}, {"UTF-16LE h y - SP SP p h 0x2D", B}, {"UTF-16LE h y p h 0x2D", B}}}},
    // Two bytes that are no mark, and a lone first byte of one: bytes.
    {"FF", {{{"same", 1}, {"same", 1}, {"same", 1}}}},
    {"FE FE A CR LF B", {{{"same", 4}, {"FE FE A SP SP B", 4}, {"same", 6}}}},
    // A UTF-8 mark is three bytes of text.
    {"0xEF 0xBB 0xBF A LF LF B",
     {{{"0xEF 0xBB 0xBF A LF SP SP B", B}, {"0xEF 0xBB 0xBF A SP SP LF B", B}, {"same", B}}}},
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
        const std::int64_t passes = expected.passes == kInputBytes
                                        ? static_cast<std::int64_t>(input.size())
                                        : expected.passes;
        const FilterOutcome wanted{output, passes, false};
        SCOPED_TRACE("mode " + std::to_string(m));

        EXPECT_EQ(ReferenceFilter(kModes[m], input), wanted) << Notation(output);
        for (const std::size_t blockSize :
             {kDefaultBlockSize, std::size_t{4}, std::size_t{5}, std::size_t{7}}) {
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
