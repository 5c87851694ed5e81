// SPDX-License-Identifier: GPL-3.0-or-later
// The dashes that open a line of dialogue in Russian text: the em dash
// (U+2014) and the en dash (U+2013). RemoveFormatting keeps the line break
// before a line that opens with one, as before a line that opens with "-".
//
// UTF-16 and UTF-32 text holds each as one unit of its value. A file of bytes
// holds each as its three UTF-8 bytes, E2 80 94 and E2 80 93. No single byte
// is taken for a dash: the em dash of CP1251, 0x97, is a letter in CP866 and
// MacCyrillic, and nothing tells a file's code page.
#pragma once

#include <cstddef>

namespace dash_value {
inline constexpr char32_t EmDash = 0x2014;
inline constexpr char32_t EnDash = 0x2013;
// The UTF-8 bytes of both: the same first two, then their own last one.
inline constexpr unsigned char Utf8Lead = 0xE2;
inline constexpr unsigned char Utf8Second = 0x80;
inline constexpr unsigned char Utf8EmLast = 0x94;
inline constexpr unsigned char Utf8EnLast = 0x93;
} // namespace dash_value

// How many units a dash takes: its three UTF-8 bytes, or one wide unit.
template <class Unit> inline constexpr std::size_t kDashUnits = sizeof(Unit) == 1 ? 3 : 1;

// Whether units[0, kDashUnits<Unit>) are a dash; all of them must be readable.
inline bool IsDialogueDash(const unsigned char* units) {
    using namespace dash_value;
    return units[0] == Utf8Lead && units[1] == Utf8Second &&
           (units[2] == Utf8EmLast || units[2] == Utf8EnLast);
}

template <class Unit>
requires(sizeof(Unit) > 1) bool IsDialogueDash(const Unit* units) {
    return units[0] == dash_value::EmDash || units[0] == dash_value::EnDash;
}

// Whether a pass that sees `unit` after a CR and its LF must read on before it
// knows: for bytes, whether it is a dash's first byte.
template <class Unit> bool MayOpenDash(Unit unit) {
    return sizeof(Unit) == 1 && unit == dash_value::Utf8Lead;
}
