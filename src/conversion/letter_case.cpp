// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/letter_case.h"

#include <locale.h>
#include <wctype.h>

#include <cstddef>

namespace {

// The case mapping of every script, whatever locale the process runs in.
locale_t Utf8Letters() {
    static const locale_t letters = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return letters;
}

// Above every code point: a byte that starts no valid UTF-8 sequence.
constexpr char32_t kRawByte = 0x110000;

// Decodes the character at name[at] and moves `at` past it: a code point, or
// kRawByte plus the byte when no valid UTF-8 sequence starts there.
char32_t NextCharacter(std::string_view name, std::size_t& at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(name[i]);
    };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t point = 0;
    char32_t least = 0; // the smallest point of that length: longer forms are invalid
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
        least = 0x10000;
    }
    if (length == 0 || at + length > name.size()) {
        ++at;
        return kRawByte + lead;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) {
            ++at;
            return kRawByte + lead;
        }
        point = (point << 6) | (byte(at + i) & 0x3Fu);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        ++at;
        return kRawByte + lead;
    }
    at += length;
    return point;
}

char32_t Folded(char32_t character) {
    if (character >= kRawByte) {
        return character; // no letter
    }
    const locale_t letters = Utf8Letters();
    if (character < 0x80 || letters == locale_t{}) {
        return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
    }
    // Upper first, then lower: letters with more than one lower form (final
    // sigma, the long s) end on the same one.
    const auto wide = static_cast<wint_t>(character);
    return static_cast<char32_t>(::towlower_l(::towupper_l(wide, letters), letters));
}

} // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (Folded(NextCharacter(a, i)) != Folded(NextCharacter(b, j))) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}
