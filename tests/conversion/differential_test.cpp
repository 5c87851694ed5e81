// The block filter against the byte-at-a-time reference on random texts made of
// the bytes the modes care about and a few they must leave alone. Blocks are
// tiny, so every pattern also turns up split across two blocks.
#include "byte_notation.h"
#include "filter_harness.h"

#include "conversion/fast_stage.h"

#include <gtest/gtest.h>

#include <random>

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

// With the fast stage the processor runs, and with the general loop alone.
class BuildChoice {
public:
    explicit BuildChoice(FastStageBuild build) { UseFastStageBuild(build); }
    ~BuildChoice() { UseFastStageBuild(FastStageBuild::Best); }
    BuildChoice(const BuildChoice&) = delete;
    BuildChoice& operator=(const BuildChoice&) = delete;
};

void ExpectAgreementIn(FastStageBuild build, const std::string& input, std::size_t block) {
    const BuildChoice choice(build);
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

// CR LF text as files hold it: lines of every length (so line breaks fall on
// every place of a 64-byte chunk, the last two included), runs of empty lines
// (chains of CRs two apart, cut anywhere by block ends), lines opening with a
// dash, a space or a tab, hyphens at line ends, now and then a bare CR.
std::string LineText(std::mt19937& random, std::size_t lines) {
    constexpr char kOpenings[] = {'A', 'A', '-', ' ', '\t', '\r'};
    std::uniform_int_distribution<std::size_t> length(0, 140);
    std::uniform_int_distribution<std::size_t> opening(0, sizeof kOpenings - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    for (std::size_t line = 0; line < lines; ++line) {
        const int kind = percent(random);
        if (kind < 25) {
            text += "\r\n"; // an empty line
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
        text += kind < 97 ? "\r\n" : "\r";
    }
    return text;
}

TEST(Differential, AgreesOnLineTextAcrossChunksAndBlocks) {
    std::mt19937 random(64);
    std::uniform_int_distribution<std::size_t> blockSize(60, 200);
    for (int round = 0; round < 600; ++round) {
        const std::string input = LineText(random, 40);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, blockSize(random)));
        // Blocks of whole chunks and a byte or two off, so that a block's end
        // meets a chunk's last bytes.
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 128 + round % 5));
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
    }
}

// Long line text in large blocks: hundreds of chunks with empty lines in one
// block, so that whatever the fast stage keeps per block to finish later
// fills up and is finished part way too.
TEST(Differential, AgreesOnLongLineTextInLargeBlocks) {
    std::mt19937 random(4096);
    for (int round = 0; round < 20; ++round) {
        const std::string input = LineText(random, 3000);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 8192 + 64 * round + round % 3));
    }
}

// Runs of one to five empty lines after a line of every length, so that the
// run starts, and its last line break stands, on every place of a 64-byte chunk
// (the last two and the next chunk's first included), and is cut by a block end
// anywhere near it.
TEST(Differential, AgreesOnRunsOfEmptyLinesAtEveryPlaceOfAChunk) {
    for (std::size_t lineLength = 0; lineLength < 140; ++lineLength) {
        for (std::size_t emptyLines = 1; emptyLines <= 5; ++emptyLines) {
            std::string input = std::string(lineLength, 'a') + "\r\n";
            for (std::size_t line = 0; line < emptyLines; ++line) {
                input += "\r\n";
            }
            input += (lineLength % 3 == 0 ? "-b" : lineLength % 3 == 1 ? " b" : "b");
            input += std::string(100, 'c') + "\r\nd\r\n";
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, kDefaultBlockSize));
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(input, 128 + lineLength % 7));
        }
    }
}

} // namespace
