// The block filter against the byte-at-a-time reference on random texts made of
// the bytes the modes care about and a few they must leave alone. Blocks are
// tiny, so every pattern also turns up split across two blocks.
#include "byte_notation.h"
#include "filter_harness.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr char kAlphabet[] = {'A', '\r', '\n', ' ', '\t', '-', '\0', '\xff'};

std::string RandomText(std::mt19937& random, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
    std::string text(length(random), '\0');
    for (char& byte : text) {
        byte = kAlphabet[pick(random)];
    }
    return text;
}

TEST(Differential, BlockFilterAgreesWithReferenceOnRandomTexts) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<std::size_t> blockSize(kMinimumBlockSize, 9);
    for (int round = 0; round < 4000; ++round) {
        const std::string input = RandomText(random, 40);
        const std::size_t block = blockSize(random);
        for (const ConversionMode mode :
             {ConversionMode::RemoveEmptyLines, ConversionMode::RemoveFormatting,
              ConversionMode::RemoveHyphens}) {
            RecordingSink sink;
            const FilterOutcome got = RealFilter(mode, input, block, sink);
            const FilterOutcome wanted = ReferenceFilter(mode, input);
            ASSERT_EQ(got, wanted)
                << "input " << Notation(input) << ", block " << block << ", mode "
                << static_cast<int>(mode) << "\n got    " << Notation(got.output) << "\n wanted "
                << Notation(wanted.output);
            ASSERT_EQ(sink.breach, "");
            ASSERT_EQ(sink.maximum, static_cast<std::int64_t>(input.size()));
        }
    }
}

} // namespace
