// SPDX-License-Identifier: GPL-3.0-or-later
#include "spread.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct SpreadRow {
    std::string name;
    std::vector<double> values;
    bench::Spread spread;
};

// Shown in the test's name and on failure: the row's name, not its bytes.
void PrintTo(const SpreadRow& row, std::ostream* out) {
    *out << row.name;
}

class SpreadTable : public testing::TestWithParam<SpreadRow> {};

TEST_P(SpreadTable, MedianAndSpread) {
    const bench::Spread spread = bench::SpreadOf(GetParam().values);
    EXPECT_DOUBLE_EQ(spread.median, GetParam().spread.median);
    EXPECT_DOUBLE_EQ(spread.least, GetParam().spread.least);
    EXPECT_DOUBLE_EQ(spread.most, GetParam().spread.most);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, SpreadTable,
    testing::Values(SpreadRow{"OneRound", {2.5}, {2.5, 2.5, 2.5}},
                    SpreadRow{"OddCountUnsorted", {5, 1, 4, 2, 3}, {3, 1, 5}},
                    // A round hit by the host's page faults moves the spread, not the median.
                    SpreadRow{"OneRoundFarOff", {1.0, 1.1, 8.0, 0.9, 1.05}, {1.05, 0.9, 8.0}},
                    SpreadRow{"EvenCountTakesTheMiddleTwo", {4, 1, 3, 2}, {2.5, 1, 4}},
                    SpreadRow{"RepeatedValues", {2, 7, 2, 2, 7, 7}, {4.5, 2, 7}}),
    [](const testing::TestParamInfo<SpreadRow>& row) { return row.param.name; });

TEST(Spread, NoValuesIsAnError) {
    EXPECT_THROW(bench::SpreadOf({}), std::invalid_argument);
}

} // namespace
