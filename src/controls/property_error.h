// SPDX-License-Identifier: GPL-3.0-or-later
// The failure of a control property set to a value it cannot take.
#pragma once

#include <stdexcept>
#include <string>

class EPropertyOutOfRange : public std::runtime_error {
public:
    // `className` fills "%s property out of range".
    explicit EPropertyOutOfRange(const std::string& className)
        : std::runtime_error(className + " property out of range") {}
};
