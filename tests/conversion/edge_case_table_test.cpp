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
    // A CR last is a line break of its own, written as CR LF.
    {"A CR LF CR", {{{"A CR LF SP SP", B}, {"A SP SP CR LF", B}, {"A CR LF CR LF", B}}}},
    {"A CR LF B CR", {{{"A CR LF B CR LF", B}, {"A SP SP B CR LF", B}, {"A CR LF B CR LF", B}}}},
    // CR CR LF (a line break converted twice) is one line break, and makes a CR
    // LF file: it comes out as CR LF, once.
    {"A CR CR LF B", {{{"A CR LF B", B}, {"A SP SP B", B}, {"A CR LF B", B}}}},
    {"A CR CR LF B CR CR LF CR CR LF C",
     {{{"A CR LF B CR LF SP SP C", B},
       {"A SP SP B SP SP CR LF C", B},
       {"A CR LF B CR LF CR LF C", B}}}},
    {"w e l l - CR CR LF k n o w n",
     {{{"w e l l - CR LF k n o w n", B},
       {"w e l l - SP SP k n o w n", B},
       {"w e l l k n o w n", B}}}},
    {"x -", {{{"same", 2}, {"same", 2}, {"same", 2}}}},
    {"", {{{"same", 1}, {"same", 1}, {"same", 1}}}},
    // In a CR LF file a later bare CR or bare LF is a line break as any other,
    // written as CR LF: no byte after it is taken for its LF.
    {"o n e CR LF t w o CR t h r e e",
     {{{"o n e CR LF t w o CR LF t h r e e", B},
       {"o n e SP SP t w o SP SP t h r e e", B},
       {"o n e CR LF t w o CR LF t h r e e", B}}}},
    {"A CR LF B CR D E",
     {{{"A CR LF B CR LF D E", B}, {"A SP SP B SP SP D E", B}, {"A CR LF B CR LF D E", B}}}},
    {"A CR LF B CR - - C",
     {{{"A CR LF B CR LF - - C", B}, {"A SP SP B CR LF - - C", B}, {"A CR LF B CR LF - - C", B}}}},
    {"A CR LF B CR x SP C",
     {{{"A CR LF B CR LF x SP C", B},
       {"A SP SP B SP SP x SP C", B},
       {"A CR LF B CR LF x SP C", B}}}},
    {"A CR LF B LF LF C",
     {{{"A CR LF B CR LF SP SP C", B},
       {"A SP SP B SP SP CR LF C", B},
       {"A CR LF B CR LF CR LF C", B}}}},
    {"A CR LF x - CR", {{{"A CR LF x - CR LF", B}, {"A SP SP x - CR LF", B}, {"A CR LF x", B}}}},
    {"A CR LF B CR CR C",
     {{{"A CR LF B CR LF SP SP C", B},
       {"A SP SP B SP SP CR LF C", B},
       {"A CR LF B CR LF CR LF C", B}}}},

    // A line that opens with an em or en dash (UTF-8: E2 80 94, E2 80 93) keeps
    // its line break under RemoveFormatting, as one that opens with "-". The
    // pass takes CR LF E2; the dash's other two bytes are passes of their own.
    // The other modes do not look at dashes.
    {"A CR LF 0xE2 0x80 0x94 SP B", {{{"same", 6}, {"same", 6}, {"same", 8}}}},
    {"A CR LF 0xE2 0x80 0x93 B", {{{"same", 5}, {"same", 5}, {"same", 7}}}},
    {"A CR LF 0xE2 0x80 0x94 CR LF 0xE2 0x80 0x93 B CR LF C",
     {{{"same", 9}, {"A CR LF 0xE2 0x80 0x94 CR LF 0xE2 0x80 0x93 B SP SP C", 9}, {"same", 15}}}},
    // After an empty line the break stands anyway; a dash right before a
    // break, and a hyphen before a dash line's break, change nothing either.
    {"A CR LF CR LF 0xE2 0x80 0x94 B",
     {{{"A CR LF SP SP 0xE2 0x80 0x94 B", 6}, {"A SP SP CR LF 0xE2 0x80 0x94 B", 7}, {"same", 9}}}},
    {"A 0xE2 0x80 0x94 CR LF B", {{{"same", 5}, {"A 0xE2 0x80 0x94 SP SP B", 5}, {"same", 7}}}},
    {"h y - CR LF 0xE2 0x80 0x94 B", {{{"same", 7}, {"same", 7}, {"h y 0xE2 0x80 0x94 B", 7}}}},
    // The end of the input, and a block end anywhere (the tiny blocks cut the
    // dash at every place), before its last bytes.
    {"a b CR LF 0xE2 0x80 0x94", {{{"same", 5}, {"same", 5}, {"same", 7}}}},
    {"a b c CR LF 0xE2 0x80 0x93 d", {{{"same", 7}, {"same", 7}, {"same", 9}}}},
    // Near misses join: another character of the same first bytes, the first
    // bytes alone at the end or before a line break, a dash a byte too late,
    // CP1251's em dash byte (a letter in CP866), and U+2014 spelt in UTF-16
    // bytes in a file of bytes.
    {"A CR LF 0xE2 0x80 0x95 B", {{{"same", 5}, {"A SP SP 0xE2 0x80 0x95 B", 5}, {"same", 7}}}},
    {"A CR LF 0xE2 0x80", {{{"same", 3}, {"A SP SP 0xE2 0x80", 3}, {"same", 5}}}},
    {"A CR LF 0xE2", {{{"same", 2}, {"A SP SP 0xE2", 2}, {"same", 4}}}},
    {"A CR LF 0xE2 0x80 CR LF B", {{{"same", 4}, {"A SP SP 0xE2 0x80 SP SP B", 4}, {"same", 8}}}},
    {"A CR LF 0xE2 0xE2 0x80 0x94",
     {{{"same", 5}, {"A SP SP 0xE2 0xE2 0x80 0x94", 5}, {"same", 7}}}},
    {"A CR LF 0x97 B", {{{"same", 3}, {"A SP SP 0x97 B", 3}, {"same", 5}}}},
    {"A CR LF 0x14 0x20 B", {{{"same", 4}, {"A SP SP 0x14 0x20 B", 4}, {"same", 6}}}},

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
    // CR CR LF is one line break in every style.
    {"a LF b CR c CR CR LF d",
     {{{"a LF b LF c LF d", B}, {"a SP SP b SP SP c SP SP d", B}, {"a LF b LF c LF d", B}}}},
    {"a LF b CR CR CR LF c",
     {{{"a LF b LF SP SP c", B}, {"a SP SP b SP SP LF c", B}, {"a LF b LF LF c", B}}}},

    // Dashes in LF files, and after a later line break of another kind.
    {"A LF 0xE2 0x80 0x94 B LF C",
     {{{"same", B}, {"A LF 0xE2 0x80 0x94 B SP SP C", B}, {"same", B}}}},
    {"A LF 0xE2 0x80 0x95 B", {{{"same", B}, {"A SP SP 0xE2 0x80 0x95 B", B}, {"same", B}}}},
    // The one-byte break's dash starts right after it: after an empty line, a
    // hyphen's line break removed before it, its first bytes at the end.
    {"A LF LF 0xE2 0x80 0x93 B",
     {{{"A LF SP SP 0xE2 0x80 0x93 B", B}, {"A SP SP LF 0xE2 0x80 0x93 B", B}, {"same", B}}}},
    {"A LF - LF 0xE2 0x80 0x94 B", {{{"same", B}, {"same", B}, {"A LF 0xE2 0x80 0x94 B", B}}}},
    {"A LF 0xE2 0x80", {{{"same", B}, {"A SP SP 0xE2 0x80", B}, {"same", B}}}},
    {"A CR LF B CR 0xE2 0x80 0x94 C",
     {{{"A CR LF B CR LF 0xE2 0x80 0x94 C", B},
       {"A SP SP B CR LF 0xE2 0x80 0x94 C", B},
       {"A CR LF B CR LF 0xE2 0x80 0x94 C", B}}}},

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
    {"A CR CR CR LF B", {{{"A CR SP SP B", B}, {"A SP SP CR B", B}, {"A CR CR B", B}}}},
    {"A CR B CR CR LF C", {{{"A CR B CR C", B}, {"A SP SP B SP SP C", B}, {"A CR B CR C", B}}}},

    // Dashes in CR files.
    {"A CR 0xE2 0x80 0x93 B CR C",
     {{{"same", B}, {"A CR 0xE2 0x80 0x93 B SP SP C", B}, {"same", B}}}},
    {"A CR 0xE2 0x80 0x95 B CR 0xE2 0x80 0x94",
     {{{"same", B}, {"A SP SP 0xE2 0x80 0x95 B CR 0xE2 0x80 0x94", B}, {"same", B}}}},
    {"A CR CR 0xE2 0x80 0x94 B CR 0xE2",
     {{{"A CR SP SP 0xE2 0x80 0x94 B CR 0xE2", B},
       {"A SP SP CR 0xE2 0x80 0x94 B SP SP 0xE2", B},
       {"same", B}}}},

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
     {{{"UTF-16LE A CR LF SP SP", B},
       {"UTF-16LE A SP SP CR LF", B},
       {"UTF-16LE A CR LF CR LF", B}}}},
    // A dash is one unit, U+2014 or U+2013; U+2015, the dash's bytes swapped
    // (U+1420) and its UTF-8 bytes as units join.
    {"UTF-16LE A CR LF U+2014 SP B CR LF U+2013 C CR LF U+2015 D CR LF U+1420 E",
     {{{"same", B},
       {"UTF-16LE A CR LF U+2014 SP B CR LF U+2013 C SP SP U+2015 D SP SP U+1420 E", B},
       {"same", B}}}},
    {"UTF-16BE A CR LF U+2014 B CR LF U+1420 C CR LF U+00E2 U+0080 U+0094",
     {{{"same", B},
       {"UTF-16BE A CR LF U+2014 B SP SP U+1420 C SP SP U+00E2 U+0080 U+0094", B},
       {"same", B}}}},
    {"UTF-16LE A LF U+2013 B LF LF U+2014 C",
     {{{"UTF-16LE A LF U+2013 B LF SP SP U+2014 C", B},
       {"UTF-16LE A LF U+2013 B SP SP LF U+2014 C", B},
       {"same", B}}}},
    {"UTF-16BE A CR U+2014 B CR U+2013", {{{"same", B}, {"same", B}, {"same", B}}}},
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
    // A line break other than CR LF in a UTF-16 CR LF file, as in one of bytes.
    {"UTF-16LE A CR LF B LF C CR D",
     {{{"UTF-16LE A CR LF B CR LF C CR LF D", B},
       {"UTF-16LE A SP SP B SP SP C SP SP D", B},
       {"UTF-16LE A CR LF B CR LF C CR LF D", B}}}},
    {"UTF-16BE A CR CR LF CR CR LF B",
     {{{"UTF-16BE A CR LF SP SP B", B},
       {"UTF-16BE A SP SP CR LF B", B},
       {"UTF-16BE A CR LF CR LF B", B}}}},

    // UTF-32: the same rules in 32-bit units, in the mark's byte order.
    {"UTF-32LE A CR LF CR LF B - CR LF C",
     {{{"UTF-32LE A CR LF SP SP B - CR LF C", B},
       {"UTF-32LE A SP SP CR LF B - SP SP C", B},
       {"UTF-32LE A CR LF CR LF B C", B}}}},
    {"UTF-32BE A LF LF B LF",
     {{{"UTF-32BE A LF SP SP B LF", B}, {"UTF-32BE A SP SP LF B LF", B}, {"same", B}}}},
    {"UTF-32BE m a c - CR t h r e e",
     {{{"same", B}, {"UTF-32BE m a c - SP SP t h r e e", B}, {"UTF-32BE m a c t h r e e", B}}}},
    {"UTF-32LE A CR LF B CR C",
     {{{"UTF-32LE A CR LF B CR LF C", B},
       {"UTF-32LE A SP SP B SP SP C", B},
       {"UTF-32LE A CR LF B CR LF C", B}}}},
    // A dash is one unit; its value in the other half, or byte-swapped, is not.
    {"UTF-32LE A CR LF U+2014 B CR LF U+20140000 C CR LF U+2013 D CR LF U+14200000",
     {{{"same", B},
       {"UTF-32LE A CR LF U+2014 B SP SP U+20140000 C CR LF U+2013 D SP SP U+14200000", B},
       {"same", B}}}},
    {"UTF-32BE A LF U+2013 B LF U+14200000 C CR U+2014",
     {{{"UTF-32BE A LF U+2013 B LF U+14200000 C LF U+2014", B},
       {"UTF-32BE A LF U+2013 B SP SP U+14200000 C LF U+2014", B},
       {"UTF-32BE A LF U+2013 B LF U+14200000 C LF U+2014", B}}}},
    // Only units of those values count: their bytes inside other units do not,
    // nor their 16-bit halves.
    {"UTF-32LE A U+0D0A0D0A U+000A000D U+2D0D0000 U+0D000000 B",
     {{{"same", B}, {"same", B}, {"same", B}}}},
    {"UTF-32BE U+0001F600 - CR LF U+0010FFFF U+FFFFFFFF",
     {{{"same", B},
       {"UTF-32BE U+0001F600 - SP SP U+0010FFFF U+FFFFFFFF", B},
       {"UTF-32BE U+0001F600 U+0010FFFF U+FFFFFFFF", B}}}},
    // The mark alone, and 1 to 3 bytes that fill no unit at the end, copied.
    {"UTF-32LE", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"UTF-32BE 0x0D", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"UTF-32LE A LF LF B 0x0D 0x00",
     {{{"UTF-32LE A LF SP SP B 0x0D 0x00", B},
       {"UTF-32LE A SP SP LF B 0x0D 0x00", B},
       {"same", B}}}},
    {"UTF-32BE h y - CR LF p h 0x00 0x00 0x0D",
     {{{"same", B},
       {"UTF-32BE h y - SP SP p h 0x00 0x00 0x0D", B},
       {"UTF-32BE h y p h 0x00 0x00 0x0D", B}}}},
    // FF FE 00 00 is UTF-32 first: read as UTF-16, this text would start with
    // U+0000 and hold CRs without LFs.
    {"UTF-16LE U+0000 CR U+0000 LF U+0000 CR U+0000 LF U+0000 B U+0000",
     {{{"UTF-32LE CR LF SP SP B", B}, {"UTF-32LE SP SP CR LF B", B}, {"same", B}}}},
    // Three bytes of a mark, and a UTF-32 mark's bytes after the first two: UTF-16.
    {"FF FE NUL", {{{"same", B}, {"same", B}, {"same", B}}}},
    {"UTF-16BE U+0000 U+FEFF A CR LF B",
     {{{"same", B}, {"UTF-16BE U+0000 U+FEFF A SP SP B", B}, {"same", B}}}},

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
