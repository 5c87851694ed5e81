// SPDX-License-Identifier: GPL-3.0-or-later
// Byte sequences written as in the edge-case tables: "A CR LF SP B", letters for
// themselves, CR LF TAB SP NUL FF FE for the control bytes, "-" for the hyphen,
// 0xNN for any byte. A text that starts with the word UTF-16LE or UTF-16BE is
// UTF-16: its mark comes first, and each name after it is one 16-bit unit in
// that byte order (U+NNNN for any unit; 0xNN is still a single byte, such as
// an odd last one).
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

inline std::string Bytes(std::string_view notation) {
    std::string bytes;
    std::istringstream words{std::string(notation)};
    enum class Width { Byte, Utf16Le, Utf16Be } width = Width::Byte;
    const auto unit = [&](unsigned value) {
        const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
        switch (width) {
        case Width::Byte:
            if (value > 0xFF) {
                throw std::invalid_argument("a unit in a text of bytes");
            }
            bytes += low;
            break;
        case Width::Utf16Le:
            bytes += {low, high};
            break;
        case Width::Utf16Be:
            bytes += {high, low};
            break;
        }
    };
    for (std::string word; words >> word;) {
        if (bytes.empty() && (word == "UTF-16LE" || word == "UTF-16BE")) {
            width = word == "UTF-16LE" ? Width::Utf16Le : Width::Utf16Be;
            bytes = width == Width::Utf16Le ? "\xff\xfe" : "\xfe\xff";
        } else if (word == "CR") {
            unit('\r');
        } else if (word == "LF") {
            unit('\n');
        } else if (word == "TAB") {
            unit('\t');
        } else if (word == "SP") {
            unit(' ');
        } else if (word == "NUL") {
            unit(0);
        } else if (word == "FF") {
            unit(0xFF);
        } else if (word == "FE") {
            unit(0xFE);
        } else if (word.starts_with("0x") && word.size() == 4) {
            bytes += static_cast<char>(std::stoul(word.substr(2), nullptr, 16));
        } else if (word.starts_with("U+") && word.size() == 6) {
            unit(static_cast<unsigned>(std::stoul(word.substr(2), nullptr, 16)));
        } else if (word.size() == 1) {
            unit(static_cast<unsigned char>(word[0]));
        } else {
            throw std::invalid_argument("unknown byte name " + word);
        }
    }
    return bytes;
}

// The inverse for bytes, for readable failure messages.
inline std::string Notation(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        switch (byte) {
        case '\r':
            text += "CR";
            break;
        case '\n':
            text += "LF";
            break;
        case '\t':
            text += "TAB";
            break;
        case ' ':
            text += "SP";
            break;
        case '\0':
            text += "NUL";
            break;
        case '\xff':
            text += "FF";
            break;
        case '\xfe':
            text += "FE";
            break;
        default:
            text += byte;
        }
    }
    return text;
}
