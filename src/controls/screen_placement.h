// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window goes on a screen: at its laid-out place whenever it fits there
// whole; otherwise moved into the screen's available area, and where it is
// larger than that area (a small or highly scaled screen), made as large as the
// area allows, so that no part of it lies off the screen and its scroll bars
// reach the controls it cannot show.
#pragma once

#include <QRect>

// The outer rectangle (frame included) for a window laid out as `laidOut`, on a
// screen whose free area is `available`.
QRect PlaceOnScreen(const QRect& laidOut, const QRect& available);
