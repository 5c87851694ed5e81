// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/color_contrast.h"

#include <cmath>

double RelativeLuminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

QColor TextColorOn(const QColor& background) {
    // At this luminance black and white give the same contrast ratio.
    constexpr double kEvenContrast = 0.179;
    return RelativeLuminance(background) > kEvenContrast ? QColor(Qt::black) : QColor(Qt::white);
}
