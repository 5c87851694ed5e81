// SPDX-License-Identifier: GPL-3.0-or-later
// Byte sequences written as in the edge-case tables: "A CR LF SP B", letters for
// themselves, CR LF TAB SP NUL FF FE for the control bytes, "-" for the hyphen,
// 0xNN for any byte. A text that starts with the word UTF-16LE, UTF-16BE,
// UTF-32LE or UTF-32BE is wide: its mark comes first, and each name after it
// is one unit of that width in that byte order (U+ and 4 to 8 hex digits for
// any unit; 0xNN is still a single byte, such as those that end a file
// without filling a unit).
#pragma once

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

inline std::string Bytes(std::string_view notation) {
    std::string bytes;
    std::istringstream words{std::string(notation)};
    std::size_t unitSize = 1;
    bool bigEndian = false;
    const auto unit = [&](unsigned long value) {
        if (unitSize < sizeof(unsigned long) && value >> 8 * unitSize != 0) {
            throw std::invalid_argument("a unit too wide for the text");
        }
        for (std::size_t k = 0; k < unitSize; ++k) {
            const std::size_t place = bigEndian ? unitSize - 1 - k : k;
            bytes += static_cast<char>(value >> 8 * place & 0xFF);
        }
    };
    const std::string_view marks[][2] = {{"UTF-16LE", "\xff\xfe"},
                                         {"UTF-16BE", "\xfe\xff"},
                                         {"UTF-32LE", std::string_view("\xff\xfe\0\0", 4)},
                                         {"UTF-32BE", std::string_view("\0\0\xfe\xff", 4)}};
    for (std::string word; words >> word;) {
        const auto mark = std::find_if(std::begin(marks), std::end(marks),
                                       [&](const auto& named) { return named[0] == word; });
        if (bytes.empty() && unitSize == 1 && mark != std::end(marks)) {
            bytes = (*mark)[1];
            unitSize = bytes.size();
            bigEndian = word.ends_with("BE");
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
        } else if (word.starts_with("U+") && word.size() >= 6 && word.size() <= 10) {
            unit(std::stoul(word.substr(2), nullptr, 16));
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
