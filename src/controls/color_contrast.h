// SPDX-License-Identifier: GPL-3.0-or-later
// Which text colour reads on a background, by the contrast ratio of WCAG 2.
#pragma once

#include <QColor>

// The relative luminance of a colour, as the contrast ratio uses it: 0 for
// black, 1 for white.
double RelativeLuminance(const QColor& color);

// Black or white, whichever contrasts more with `background`.
QColor TextColorOn(const QColor& background);
