// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/screen_placement.h"

#include <algorithm>

namespace {
// The start of a span of `length` moved into [low, high]; its low end wins
// when it is longer than the room.
int MoveInto(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length + 1));
}
} // namespace

QRect PlaceOnScreen(const QRect& laidOut, const QRect& available) {
    if (available.isEmpty() || available.contains(laidOut)) {
        return laidOut;
    }
    const int width = std::min(laidOut.width(), available.width());
    const int height = std::min(laidOut.height(), available.height());
    return {MoveInto(laidOut.left(), width, available.left(), available.right()),
            MoveInto(laidOut.top(), height, available.top(), available.bottom()), width, height};
}
