// SPDX-License-Identifier: GPL-3.0-or-later
// What a benchmark reports of a figure measured in several rounds: its median,
// which one disturbed round cannot move, and its spread, the least and the
// most, which shows how far the rounds agreed.
#pragma once

#include <vector>

namespace bench {

struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
};

// Over `values`, in any order; an even count takes the mean of the middle two.
// Throws std::invalid_argument when there are none.
Spread SpreadOf(std::vector<double> values);

} // namespace bench
