// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window goes on a screen: at its laid-out place whenever it fits there
// whole, otherwise moved (never resized) into the screen's available area, as on
// a small or highly scaled screen.
#pragma once

#include <QPoint>
#include <QRect>

// The top-left corner for a window whose outer rectangle (frame included) is
// `laidOut`, on a screen whose free area is `available`. A window larger than
// the area keeps its top-left corner in it, so that its caption stays reachable.
QPoint PlaceOnScreen(const QRect& laidOut, const QRect& available);
