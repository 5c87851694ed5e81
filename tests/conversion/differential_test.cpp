// SPDX-License-Identifier: GPL-3.0-or-later
// The block filter against the unit-at-a-time reference on random texts made of
// the bytes the modes care about and a few they must leave alone: files of
// every line-break style, mixed ones, CR LF files with line breaks of every
// other kind, UTF-16 and UTF-32 ones. Blocks are tiny, so every pattern also
// turns up split across two blocks (a wide unit across two reads).
#include "support/byte_notation.h"
#include "support/filter_harness.h"

#include "conversion/line_breaks.h"
#include "conversion/processor_dispatch.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string_view>

namespace {

// Each byte of the alphabet alike, and now and then a dash or a near miss of
// one, or (`plainWeight` above 1) mostly "A", so that line breaks also stand
// far apart as in real text.
std::string RandomText(std::mt19937& random, std::size_t maxLength, double plainWeight = 1) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::discrete_distribution<std::size_t> pick({plainWeight, 1, 1, 1, 1, 1, 1, 1, 1});
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kDashPieces) - 1);
    const std::size_t wanted = length(random);
    std::string text;
    while (text.size() < wanted) {
        const std::size_t picked = pick(random);
        if (picked < sizeof kAlphabet) {
            text += kAlphabet[picked];
        } else {
            text += kDashPieces[piece(random)];
        }
    }
    return text;
}

// A build chosen for as long as the choice lives, then the best one again:
// the fast stage's best build the processor runs (AVX-512 or AVX2) with the
// AVX2 line-break translations, its AVX2 build with them, or the general loop
// alone and the plain translations.
class FastStageChoice {
public:
    explicit FastStageChoice(FastStageBuild build) { UseFastStageBuild(build); }
    ~FastStageChoice() { UseFastStageBuild(FastStageBuild::Best); }
    FastStageChoice(const FastStageChoice&) = delete;
    FastStageChoice& operator=(const FastStageChoice&) = delete;
};

void ExpectAgreementIn(FastStageBuild build, const std::string& input, std::size_t block) {
    const FastStageChoice choice(build);
    for (const ConversionMode mode : kModes) {
        RecordingSink sink;
        const FilterOutcome got = RealFilter(mode, input, block, sink);
        const FilterOutcome wanted = ReferenceFilter(mode, input);
        ASSERT_EQ(got, wanted) << "input " << Notation(input) << ", block " << block << ", mode "
                               << static_cast<int>(mode) << ", build " << static_cast<int>(build)
                               << " (0 best, 1 AVX2, 2 general loop)"
                               << "\n got    " << Notation(got.output) << "\n wanted "
                               << Notation(wanted.output);
        ASSERT_EQ(sink.breach, "");
        ASSERT_EQ(sink.maximum, static_cast<std::int64_t>(input.size()));
    }
}

void ExpectAgreement(const std::string& input, std::size_t block) {
    for (const FastStageBuild build :
         {FastStageBuild::Best, FastStageBuild::Avx2, FastStageBuild::None}) {
        ASSERT_NO_FATAL_FAILURE(ExpectAgreementIn(build, input, block));
    }
}

TEST(Differential, AgreesOnShortTextsInTinyBlocks) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<std::size_t> blockSize(kMinimumBlockSize, 9);
    for (int round = 0; round < 4000; ++round) {
        const std::string input = RandomText(random, 40);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
    }
}

// Blocks of more than one 64-byte chunk, so that the fast stage runs, on
// texts both dense and sparse in line breaks.
TEST(Differential, AgreesOnLongTextsInChunkSizedBlocks) {
    std::mt19937 random(1812);
    std::uniform_int_distribution<std::size_t> blockSize(68, 300);
    for (int round = 0; round < 1500; ++round) {
        const double plainWeight = round % 3 == 0 ? 1 : round % 3 == 1 ? 40 : 200;
        const std::string input = RandomText(random, 1200, plainWeight);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
    }
}

// Line text as files hold it: lines of every length (so line breaks fall on
// every place of a 64-byte chunk, the last two included), runs of empty lines
// (chains of CRs two apart, cut anywhere by block ends), lines opening with
// "-", a space, a tab, an em or en dash in UTF-8 or a near miss of one,
// hyphens at line ends. `lineBreak` ends each line; now and then one is a bare
// CR instead, or (`mixed`) any of CR LF, CR and LF.
std::string LineText(std::mt19937& random, std::size_t lines, std::string_view lineBreak = "\r\n",
                     bool mixed = false) {
    constexpr std::string_view kOpenings[] = {
        "A",       "A", "-", " ", "\t", "\r", "\xE2\x80\x94 ", "\xE2\x80\x93", "\xE2\x80\x95",
        "\xE2\x80"};
    constexpr std::string_view kBreaks[] = {"\r\n", "\r", "\n"};
    std::uniform_int_distribution<std::size_t> length(0, 140);
    std::uniform_int_distribution<std::size_t> opening(0, std::size(kOpenings) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    const auto endLine = [&] {
        text += mixed                  ? kBreaks[static_cast<std::size_t>(percent(random)) % 3]
                : percent(random) < 97 ? lineBreak
                                       : "\r";
    };
    for (std::size_t line = 0; line < lines; ++line) {
        const int kind = percent(random);
        if (kind < 25) {
            endLine(); // an empty line
            continue;
        }
        std::string body(length(random), 'a');
        if (!body.empty()) {
            const std::string_view open = kOpenings[opening(random)];
            body.replace(0, std::min(open.size(), body.size()), open);
        }
        if (kind < 40) {
            body += '-';
        }
        if (kind < 45 && !body.empty()) {
            body[percent(random) % body.size()] = '-';
        }
        text += body;
        endLine();
    }
    return text;
}

// Every style of line break, and their mixtures: LF first makes an LF file,
// a bare CR first a CR file.
struct LineStyle {
    const char* name;
    std::string_view lineBreak;
    bool mixed;
};
constexpr LineStyle kLineStyles[] = {
    {"CR LF", "\r\n", false}, {"LF", "\n", false}, {"CR", "\r", false}, {"mixed", "", true}};

TEST(Differential, AgreesOnLineTextAcrossChunksAndBlocks) {
    std::mt19937 random(64);
    std::uniform_int_distribution<std::size_t> blockSize(60, 200);
    for (const LineStyle& style : kLineStyles) {
        SCOPED_TRACE(style.name);
        for (int round = 0; round < 300; ++round) {
            const std::string input = LineText(random, 40, style.lineBreak, style.mixed);
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
            // Blocks of whole chunks and a byte or two off, so that a block's end
            // meets a chunk's last bytes.
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 128 + round % 5));
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
        }
    }
}

// Short line text of every style in tiny blocks: every line break, a CR LF
// of a CR or LF file too, is cut by a block end somewhere.
TEST(Differential, AgreesOnLineTextOfEveryStyleInTinyBlocks) {
    std::mt19937 random(1310);
    std::uniform_int_distribution<std::size_t> blockSize(kMinimumBlockSize, 9);
    for (const LineStyle& style : kLineStyles) {
        SCOPED_TRACE(style.name);
        for (int round = 0; round < 400; ++round) {
            const std::string input = LineText(random, 6, style.lineBreak, style.mixed);
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
        }
    }
}

// A long first line without a break: the style is told only blocks later,
// by a first line break that may fall right at a block's end.
TEST(Differential, AgreesWhenTheFirstLineBreakComesLate) {
    std::mt19937 random(77);
    for (const LineStyle& style : kLineStyles) {
        SCOPED_TRACE(style.name);
        for (std::size_t firstLine = 0; firstLine < 300; firstLine += 7) {
            std::string input(firstLine, 'a');
            if (firstLine % 2 == 0 && firstLine > 0) {
                input.back() = '-';
            }
            input += LineText(random, 5, style.lineBreak, style.mixed);
            for (const std::size_t block : {std::size_t{4}, std::size_t{5}, std::size_t{64},
                                            std::size_t{65}, std::size_t{66}, std::size_t{67}}) {
                ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, block));
            }
        }
    }
}

// UTF-16 text, now and then with an odd last byte.
std::string RandomUtf16(std::mt19937& random, std::size_t maxUnits) {
    std::uniform_int_distribution<std::size_t> length(0, maxUnits);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kUnitAlphabet) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::u16string units(length(random), u'\0');
    for (char16_t& unit : units) {
        unit = kUnitAlphabet[pick(random)];
    }
    std::string file = Utf16File(units, percent(random) < 50);
    if (percent(random) < 20) {
        file += kAlphabet[static_cast<std::size_t>(percent(random)) % sizeof kAlphabet];
    }
    return file;
}

// Odd block sizes cut units in two between reads.
TEST(Differential, AgreesOnUtf16TextInTinyBlocks) {
    std::mt19937 random(16);
    std::uniform_int_distribution<std::size_t> blockSize(kMinimumBlockSize, 11);
    for (int round = 0; round < 4000; ++round) {
        const std::string input = RandomUtf16(random, 30);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
    }
}

TEST(Differential, AgreesOnUtf16LineTextOfEveryStyle) {
    std::mt19937 random(1616);
    std::uniform_int_distribution<std::size_t> blockSize(kMinimumBlockSize, 301);
    for (const LineStyle& style : kLineStyles) {
        SCOPED_TRACE(style.name);
        for (int round = 0; round < 150; ++round) {
            const std::string bytes = LineText(random, 20, style.lineBreak, style.mixed);
            const std::string input = Utf16File(WideUnitsOf<char16_t>(bytes), round % 2 == 0);
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
        }
    }
}

// Long line text in large blocks: hundreds of chunks with empty lines in one
// block, so that whatever the fast stage keeps per block to finish later
// fills up and is finished part way too.
TEST(Differential, AgreesOnLongLineTextInLargeBlocks) {
    std::mt19937 random(4096);
    for (int round = 0; round < 20; ++round) {
        const LineStyle& style = kLineStyles[static_cast<std::size_t>(round) % 4];
        const std::string input = LineText(random, 3000, style.lineBreak, style.mixed);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 8192 + 64 * round + round % 3));
    }
}

// Files of a few reads at the filter's own block sizes: an LF or CR file of
// bytes reads more at a time once its first line break has told its style,
// the first block handed over from the read before. The first line break
// stands early, or only in a later block.
TEST(Differential, AgreesOnLargeFilesAtTheFiltersOwnBlockSizes) {
    std::mt19937 random(2048);
    for (const LineStyle& style : kLineStyles) {
        SCOPED_TRACE(style.name);
        for (const std::size_t firstLine : {std::size_t{10}, kDefaultBlockSize + 1000}) {
            std::string input = std::string(firstLine, 'a');
            while (input.size() < 2 * kTwinBlockSize) {
                input += LineText(random, 1000, style.lineBreak, style.mixed);
            }
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kOwnBlockSizes));
            const std::string utf16 = Utf16File(WideUnitsOf<char16_t>(input), false);
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(utf16, kOwnBlockSizes));
        }
    }
}

// Runs of one to five empty lines after a line of every length, so that the
// run starts, and its last line break stands, on every place of a 64-byte chunk
// (the last two and the next chunk's first included), and is cut by a block end
// anywhere near it. In an LF or CR file the twin's line breaks are twice as
// long as the file's, so they move to other places of a chunk.
TEST(Differential, AgreesOnRunsOfEmptyLinesAtEveryPlaceOfAChunk) {
    for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
        for (std::size_t lineLength = 0; lineLength < 140; ++lineLength) {
            for (std::size_t emptyLines = 1; emptyLines <= 5; ++emptyLines) {
                std::string input = std::string(lineLength, 'a') + lineBreak;
                for (std::size_t line = 0; line < emptyLines; ++line) {
                    input += lineBreak;
                }
                input += (lineLength % 3 == 0 ? "-b" : lineLength % 3 == 1 ? " b" : "b");
                input += std::string(100, 'c') + lineBreak + "d" + lineBreak;
                ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
                ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 128 + lineLength % 7));
            }
        }
    }
}

// A line that opens with a dash or a near miss of one after a line of every
// length, so that its line break's CR stands on every place of a 64-byte
// chunk (the last two, whose dash lies in the next chunk, included) and the
// dash is cut by a block end anywhere in it; after one line break, or after
// empty lines enough that the fast stage walks the chunk pass by pass. In LF
// and CR files the break is one byte: its dash starts right after it.
TEST(Differential, AgreesOnDialogueDashesAtEveryPlaceOfAChunk) {
    for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
        for (std::size_t lineLength = 0; lineLength < 140; ++lineLength) {
            for (const std::size_t emptyLines : {std::size_t{0}, std::size_t{4}}) {
                for (const std::string_view piece : kDashPieces) {
                    std::string input = std::string(lineLength, 'a') + lineBreak;
                    for (std::size_t line = 0; line < emptyLines; ++line) {
                        input += lineBreak;
                    }
                    input += "b" + lineBreak + std::string(piece) + " c" + lineBreak;
                    input += std::string(piece);
                    input += std::string(100, 'd') + lineBreak + std::string(piece) + lineBreak;
                    ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
                    ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 128 + lineLength % 7));
                }
            }
        }
    }
}

// An LF or CR file whose line of dialogue (or near miss of one) opens at
// every place around the end of the last chunk the one-byte fast stage takes
// of a block (the dash then in the chunk it checked ahead) and around the
// block's end, the dash cut by it anywhere in it: the twin takes the rest,
// and the units it holds back for the next block carry the dash's first bytes
// into the stage again. Once after a line of plain text, once after a hyphen
// and a run of breaks (their passes read up to the dash too).
TEST(Differential, AgreesOnDialogueDashesAroundTheBlockEndsOfLfAndCrFiles) {
    constexpr std::size_t kBlock = 320;
    for (const std::string lineBreak : {"\n", "\r"}) {
        SCOPED_TRACE(Notation(lineBreak));
        for (const std::string_view piece : kDashPieces) {
            for (const std::string& before : {std::string(), "-" + lineBreak + lineBreak}) {
                for (std::size_t at = 150; at < kBlock + 8; ++at) {
                    std::string input = "a" + lineBreak;
                    input += std::string(at - input.size() - before.size(), 'a') + before;
                    input += lineBreak + std::string(piece) + " b" + lineBreak;
                    input += std::string(400, 'c') + lineBreak + std::string(piece);
                    ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kBlock));
                    ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kBlock + 1));
                }
            }
        }
    }
}

// A CR LF file with one line break of another kind, a bare CR, a bare LF, CR
// CR LF or a run of CRs, at every place around a block's end and around the
// 64-byte chunks the fast stage checks one ahead: the text before it is
// filtered where it stands, the rest of its block on the twin, the next block
// where it stands again.
TEST(Differential, AgreesOnCrLfFilesWithOneOtherLineBreakAnywhere) {
    constexpr std::string_view kOtherBreaks[] = {"\r", "\n", "\r\r\n", "\r\r", "\r\r\r\n"};
    std::mt19937 random(1513);
    const std::string text = LineText(random, 12, "\r\n") + "x" + LineText(random, 12, "\r\n");
    for (const std::string_view other : kOtherBreaks) {
        SCOPED_TRACE(Notation(other));
        for (std::size_t at = 0; at + 1 < std::min<std::size_t>(text.size(), 400); ++at) {
            if (text[at] == '\n') {
                continue; // no break goes between CR and LF
            }
            const std::string input = text.substr(0, at) + std::string(other) + text.substr(at);
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 130 + at % 3));
            if (at % 7 == 0) {
                ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kMinimumBlockSize + at % 5));
            }
        }
        // A CR LF (or an empty line's two) in a chunk's last bytes, whose passes
        // read into the next chunk, right before the other line break.
        for (std::size_t lineLength = 52; lineLength < 68; ++lineLength) {
            for (const std::string_view before : {"\r\n", "\r\n\r\n"}) {
                for (const std::size_t chunks : {std::size_t{1}, std::size_t{3}}) {
                    const std::string input = std::string(64 * (chunks - 1) + lineLength, 'a') +
                                              std::string(before) + std::string(other) +
                                              "b-\r\n\r\n-c\r\n" + std::string(200, 'd') + "\r\n";
                    ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
                }
            }
        }
    }
}

// An LF file with CRs, and a CR file with LFs: a bare CR or LF of the other
// break, CR LF, CR CR LF or a run of CRs, at every place around the chunks the
// one-byte fast stage checks one ahead and around a block's end. The stage
// takes the chunks before it, the rest of the block goes on the twin.
TEST(Differential, AgreesOnLfAndCrFilesWithOneOtherLineBreakAnywhere) {
    constexpr std::string_view kOtherBreaks[] = {"\r", "\n", "\r\n", "\r\r\n", "\r\r"};
    std::mt19937 random(1519);
    for (const std::string_view lineBreak : {"\n", "\r"}) {
        SCOPED_TRACE(Notation(lineBreak));
        const std::string text = "a" + std::string(lineBreak) + LineText(random, 12, lineBreak) +
                                 "x" + LineText(random, 12, lineBreak);
        for (const std::string_view other : kOtherBreaks) {
            SCOPED_TRACE(Notation(other));
            for (std::size_t at = 2; at + 1 < std::min<std::size_t>(text.size(), 400); ++at) {
                const std::string input = text.substr(0, at) + std::string(other) + text.substr(at);
                ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 300 + at % 3));
                ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
            }
        }
    }
}

// UTF-16 and UTF-32 files of LF or CR text, which the one-unit fast stage
// takes as it takes bytes once the first read has told the style: the other
// break, CR LF, an empty line or a line opening with a dialogue dash (one
// unit) at every place around its chunks and the end of the second and third
// reads, in both byte orders, in blocks that cut units.
TEST(Differential, AgreesOnWideLfAndCrFilesWithAnotherBreakOrADashAnywhere) {
    std::mt19937 random(1620);
    for (const std::string_view lineBreak : {"\n", "\r"}) {
        SCOPED_TRACE(Notation(lineBreak));
        const std::string own(lineBreak);
        const std::string inserts[] = {own == "\n" ? "\r" : "\n", "\r\n", own + own,
                                       own + "\xE2\x80\x94", own + "\xE2\x80\x93"};
        std::string text = "a" + own + std::string(290, 'a');
        while (text.size() < 1000) {
            text += LineText(random, 8, lineBreak);
        }
        for (const std::string& insert : inserts) {
            SCOPED_TRACE(Notation(insert));
            for (std::size_t at = 300; at < 620; ++at) {
                const std::string bytes = text.substr(0, at) + insert + text.substr(at);
                const bool bigEndian = at % 2 == 0;
                const std::string utf16 = Utf16File(WideUnitsOf<char16_t>(bytes), bigEndian);
                const std::string utf32 = Utf32File(WideUnitsOf<char32_t>(bytes), !bigEndian);
                ASSERT_NO_FATAL_FAILURE(ExpectAgreement(utf16, 2 * (300 + at % 3) + at % 2));
                ASSERT_NO_FATAL_FAILURE(ExpectAgreement(utf32, 4 * (300 + at % 3) + at % 4));
            }
        }
    }
}

// Every text of up to five bytes over CR, LF, "-", a space, a tab and "a":
// alone, in blocks of the fewest bytes, and inside an LF and a CR file, across
// the end of a chunk the one-byte fast stage takes (its passes reading into
// the next, and the next holding the other break).
TEST(Differential, AgreesOnEveryShortTextAloneAndInsideLfAndCrFiles) {
    constexpr char kBytes[] = {'\r', '\n', '-', ' ', '\t', 'a'};
    std::string word;
    const auto each = [&](auto& self, std::size_t length) -> void {
        if (length == 0) {
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(word, kMinimumBlockSize));
            for (const std::string_view lineBreak : {"\n", "\r"}) {
                for (const std::size_t at : {std::size_t{126}, std::size_t{127}}) {
                    std::string input = "a" + std::string(lineBreak);
                    input += std::string(at - input.size(), 'a') + word;
                    input += std::string(300 - input.size(), 'b') + std::string(lineBreak);
                    for (const FastStageBuild build :
                         {FastStageBuild::Best, FastStageBuild::Avx2}) {
                        ASSERT_NO_FATAL_FAILURE(ExpectAgreementIn(build, input, kDefaultBlockSize));
                    }
                }
            }
            return;
        }
        for (const char byte : kBytes) {
            word.push_back(byte);
            ASSERT_NO_FATAL_FAILURE(self(self, length - 1));
            word.pop_back();
        }
    };
    for (std::size_t length = 0; length <= 5; ++length) {
        ASSERT_NO_FATAL_FAILURE(each(each, length));
    }
}

// CR LF files whose line breaks are now and then of another kind, seldom or
// on most lines, in large blocks and in blocks of a few chunks: blocks that
// take their twin and blocks that do not follow each other.
TEST(Differential, AgreesOnCrLfFilesWithLineBreaksOfEveryKind) {
    std::mt19937 random(1515);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> blockSize(64, 700);
    constexpr std::string_view kOtherBreaks[] = {"\r", "\n", "\r\r\n"};
    for (int round = 0; round < 120; ++round) {
        const int otherPercent = round % 3 == 0 ? 1 : round % 3 == 1 ? 10 : 60;
        std::string input;
        for (const char byte : LineText(random, 80 + static_cast<std::size_t>(round) * 20)) {
            if (byte == '\n' && percent(random) < otherPercent) {
                input.pop_back(); // the CR before
                input += kOtherBreaks[static_cast<std::size_t>(percent(random)) % 3];
            } else {
                input += byte;
            }
        }
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
    }
}

// A large CR LF file at the filter's own block size with a few line breaks of
// another kind, each in a block of its own, one right at a block's end.
TEST(Differential, AgreesOnALargeCrLfFileWithAFewOtherLineBreaks) {
    std::mt19937 random(1517);
    std::string input;
    while (input.size() < 4 * kDefaultBlockSize) {
        input += LineText(random, 1000);
    }
    for (const std::size_t at : {std::size_t{100}, kDefaultBlockSize - 1, kDefaultBlockSize,
                                 2 * kDefaultBlockSize + 1, 3 * kDefaultBlockSize - 2}) {
        const std::size_t place = input[at] == '\n' ? at + 1 : at;
        input.insert(place, at % 2 == 0 ? "\n" : "\r");
    }
    ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kOwnBlockSizes));
}

// UTF-32 text, now and then with 1 to 3 bytes that fill no unit at the end.
std::string RandomUtf32(std::mt19937& random, std::size_t maxUnits) {
    std::uniform_int_distribution<std::size_t> length(0, maxUnits);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kWideUnitAlphabet) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::u32string units(length(random), U'\0');
    for (char32_t& unit : units) {
        unit = kWideUnitAlphabet[pick(random)];
    }
    std::string file = Utf32File(units, percent(random) < 50);
    for (int tail = percent(random) % 4; tail > 0; --tail) {
        file += kAlphabet[static_cast<std::size_t>(percent(random)) % sizeof kAlphabet];
    }
    return file;
}

// Block sizes that are no multiple of four cut units at every place between reads.
TEST(Differential, AgreesOnUtf32TextInTinyBlocks) {
    std::mt19937 random(32);
    std::uniform_int_distribution<std::size_t> blockSize(kMinimumBlockSize, 13);
    for (int round = 0; round < 3000; ++round) {
        const std::string input = RandomUtf32(random, 24);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
    }
}

TEST(Differential, AgreesOnUtf32LineTextOfEveryStyle) {
    std::mt19937 random(3232);
    std::uniform_int_distribution<std::size_t> blockSize(kMinimumBlockSize, 1030);
    std::uniform_int_distribution<int> tail(0, 3);
    for (const LineStyle& style : kLineStyles) {
        SCOPED_TRACE(style.name);
        for (int round = 0; round < 120; ++round) {
            const std::string bytes = LineText(random, 20, style.lineBreak, style.mixed);
            std::string input = Utf32File(WideUnitsOf<char32_t>(bytes), round % 2 == 0);
            input += std::string(static_cast<std::size_t>(tail(random)), '\r');
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
        }
    }
}

// Large UTF-32 files of every style at the filter's own block sizes, in both
// byte orders.
TEST(Differential, AgreesOnLargeUtf32FilesAtTheFiltersOwnBlockSizes) {
    std::mt19937 random(3264);
    for (const LineStyle& style : kLineStyles) {
        SCOPED_TRACE(style.name);
        std::string bytes;
        while (bytes.size() < kDefaultBlockSize / 2) {
            bytes += LineText(random, 500, style.lineBreak, style.mixed);
        }
        for (const bool bigEndian : {false, true}) {
            const std::string input = Utf32File(WideUnitsOf<char32_t>(bytes), bigEndian);
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input + "\x01\x02", kOwnBlockSizes));
        }
    }
}

} // namespace
