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

QPoint PlaceOnScreen(const QRect& laidOut, const QRect& available) {
    if (available.isEmpty() || available.contains(laidOut)) {
        return laidOut.topLeft();
    }
    return {MoveInto(laidOut.left(), laidOut.width(), available.left(), available.right()),
            MoveInto(laidOut.top(), laidOut.height(), available.top(), available.bottom())};
}
