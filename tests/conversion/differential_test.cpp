// SPDX-License-Identifier: GPL-3.0-or-later
// The block filter against the unit-at-a-time reference on random texts made of
// the bytes the modes care about and a few they must leave alone: files of
// every line-break style, mixed ones and UTF-16 ones. Blocks are tiny, so every
// pattern also turns up split across two blocks (a UTF-16 unit across two reads).
#include "support/byte_notation.h"
#include "support/filter_harness.h"

#include "conversion/fast_stage.h"
#include "conversion/line_breaks.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string_view>

namespace {

// Each byte of the alphabet alike, or (`plainWeight` above 1) mostly "A", so
// that line breaks also stand far apart as in real text.
std::string RandomText(std::mt19937& random, std::size_t maxLength, double plainWeight = 1) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::discrete_distribution<std::size_t> pick({plainWeight, 1, 1, 1, 1, 1, 1, 1});
    std::string text(length(random), '\0');
    for (char& byte : text) {
        byte = kAlphabet[pick(random)];
    }
    return text;
}

// A build chosen for as long as the choice lives, then the best one again:
// the fast stage the processor runs or the general loop alone, and the AVX2 or
// the plain line-break translations.
template <class Build, void (*Use)(Build) noexcept> class BuildChoice {
public:
    explicit BuildChoice(Build build) { Use(build); }
    ~BuildChoice() { Use(Build::Best); }
    BuildChoice(const BuildChoice&) = delete;
    BuildChoice& operator=(const BuildChoice&) = delete;
};
using FastStageChoice = BuildChoice<FastStageBuild, &UseFastStageBuild>;
using TranslationChoice = BuildChoice<TranslationBuild, &UseTranslationBuild>;

void ExpectAgreementIn(FastStageBuild build, const std::string& input, std::size_t block) {
    const FastStageChoice choice(build);
    const TranslationChoice translations(build == FastStageBuild::Best ? TranslationBuild::Best
                                                                       : TranslationBuild::Plain);
    for (const ConversionMode mode : kModes) {
        RecordingSink sink;
        const FilterOutcome got = RealFilter(mode, input, block, sink);
        const FilterOutcome wanted = ReferenceFilter(mode, input);
        ASSERT_EQ(got, wanted) << "input " << Notation(input) << ", block " << block << ", mode "
                               << static_cast<int>(mode) << ", general loop alone "
                               << (build == FastStageBuild::None) << "\n got    "
                               << Notation(got.output) << "\n wanted " << Notation(wanted.output);
        ASSERT_EQ(sink.breach, "");
        ASSERT_EQ(sink.maximum, static_cast<std::int64_t>(input.size()));
    }
}

void ExpectAgreement(const std::string& input, std::size_t block) {
    ASSERT_NO_FATAL_FAILURE(ExpectAgreementIn(FastStageBuild::Best, input, block));
    ASSERT_NO_FATAL_FAILURE(ExpectAgreementIn(FastStageBuild::None, input, block));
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
// (chains of CRs two apart, cut anywhere by block ends), lines opening with a
// dash, a space or a tab, hyphens at line ends. `lineBreak` ends each line;
// now and then one is a bare CR instead, or (`mixed`) any of CR LF, CR and LF.
std::string LineText(std::mt19937& random, std::size_t lines, std::string_view lineBreak = "\r\n",
                     bool mixed = false) {
    constexpr char kOpenings[] = {'A', 'A', '-', ' ', '\t', '\r'};
    constexpr std::string_view kBreaks[] = {"\r\n", "\r", "\n"};
    std::uniform_int_distribution<std::size_t> length(0, 140);
    std::uniform_int_distribution<std::size_t> opening(0, sizeof kOpenings - 1);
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
            body[0] = kOpenings[opening(random)];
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
            const std::string input =
                Utf16File(std::u16string(bytes.begin(), bytes.end()), round % 2 == 0);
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
            const std::string utf16 = Utf16File(std::u16string(input.begin(), input.end()), false);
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

} // namespace
