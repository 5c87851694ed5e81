// SPDX-License-Identifier: GPL-3.0-or-later
#include "spread.h"

#include <algorithm>
#include <stdexcept>

namespace bench {

// Sorts its own copy of the values, which puts the least and the most at the ends: {4, 1, 3, 2}
// becomes {1, 2, 3, 4} with median (2 + 3) / 2 = 2.5.
Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) {
        throw std::invalid_argument("no values to take a median of");
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

} // namespace bench
