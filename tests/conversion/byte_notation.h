// Byte sequences written as in the edge-case tables: "A CR LF SP B", letters for
// themselves, CR LF TAB SP NUL FF for the control bytes, "-" for the hyphen.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

inline std::string Bytes(std::string_view notation) {
    std::string bytes;
    std::istringstream words{std::string(notation)};
    for (std::string word; words >> word;) {
        if (word == "CR") {
            bytes += '\r';
        } else if (word == "LF") {
            bytes += '\n';
        } else if (word == "TAB") {
            bytes += '\t';
        } else if (word == "SP") {
            bytes += ' ';
        } else if (word == "NUL") {
            bytes += '\0';
        } else if (word == "FF") {
            bytes += '\xff';
        } else if (word.size() == 1) {
            bytes += word;
        } else {
            throw std::invalid_argument("unknown byte name " + word);
        }
    }
    return bytes;
}

// The inverse, for readable failure messages.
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
        default:
            text += byte;
        }
    }
    return text;
}
