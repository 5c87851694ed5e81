// SPDX-License-Identifier: GPL-3.0-or-later
// The three modes written out one unit at a time, exactly as their steps read,
// as the yardstick for the block filter. Slow on purpose and kept obvious: the
// whole file is taken apart first (UTF-16 mark, line-break style, CR LF twin),
// the steps run over all of it, and the result is put together again.
#pragma once

#include "conversion/conversion.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

struct FilterOutcome {
    std::string output;
    std::int64_t passes = 0;
    bool failed = false; // the filter threw
    friend bool operator==(const FilterOutcome&, const FilterOutcome&) = default;
};

// Shown when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const FilterOutcome& outcome) {
    out << "{" << outcome.output.size() << " bytes, " << outcome.passes << " passes"
        << (outcome.failed ? ", failed}" : "}");
    return out;
}

namespace reference {

inline constexpr char16_t cr = 13, lf = 10, tab = 9, space = 32, hyphen = 45;

// The file's text as units: the bytes, or after a UTF-16 mark the 16-bit units
// in the mark's byte order, the odd last byte left over.
struct Text {
    std::u16string units;
    std::string mark; // empty for bytes
    bool bigEndian = false;
    std::string oddByte; // UTF-16 only
};

inline Text TextOf(std::string_view file) {
    Text text;
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(file[i]);
    };
    if (file.size() >= 2 &&
        ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        text.mark = file.substr(0, 2);
        text.bigEndian = byte(0) == 0xFE;
        std::size_t i = 2;
        for (; i + 1 < file.size(); i += 2) {
            const unsigned first = byte(i), second = byte(i + 1);
            text.units +=
                static_cast<char16_t>(text.bigEndian ? first << 8 | second : second << 8 | first);
        }
        text.oddByte = file.substr(i);
        return text;
    }
    for (std::size_t i = 0; i < file.size(); ++i) {
        text.units += static_cast<char16_t>(byte(i));
    }
    return text;
}

inline std::string FileOf(const Text& text) {
    std::string file = text.mark;
    for (const char16_t unit : text.units) {
        if (text.mark.empty()) {
            file += static_cast<char>(unit);
        } else {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            file += text.bigEndian ? std::string{high, low} : std::string{low, high};
        }
    }
    return file + text.oddByte;
}

enum class Style { CrLf, Lf, Cr };

// The first CR or LF decides; no line break at all is CR LF.
inline Style StyleOf(const std::u16string& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == lf) {
            return Style::Lf;
        }
        if (units[i] == cr) {
            const std::u16string after = units.substr(i + 1, 2);
            const bool crLf = after.starts_with(lf) || after == std::u16string{cr, lf};
            return crLf ? Style::CrLf : Style::Cr;
        }
    }
    return Style::CrLf;
}

// Every line break (CR LF, a bare CR, a bare LF) as one CR LF.
inline std::u16string TwinOf(const std::u16string& units) {
    std::u16string twin;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == cr && i + 1 < units.size() && units[i + 1] == lf) {
            ++i;
        }
        if (units[i] == cr || units[i] == lf) {
            twin += {cr, lf};
        } else {
            twin += units[i];
        }
    }
    return twin;
}

// Each CR LF of a twin's output as the file's own line break.
inline std::u16string BackFromTwin(const std::u16string& twin, Style style) {
    std::u16string units;
    for (const char16_t unit : twin) {
        if (unit != (style == Style::Lf ? cr : lf)) {
            units += unit;
        }
    }
    return units;
}

// The passes of the modes over CR LF text, counted.
inline std::int64_t RunSteps(ConversionMode mode, const std::u16string& input,
                             std::u16string& output) {
    using Unit = std::optional<char16_t>; // empty: a read found no unit left

    std::int64_t passes = 0;
    std::size_t position = 0;
    const auto atEnd = [&] {
        return position >= input.size();
    };
    const auto read = [&]() -> Unit {
        if (atEnd()) {
            return std::nullopt;
        }
        return input[position++];
    };
    const auto write = [&](Unit unit) {
        if (unit) {
            output.push_back(*unit);
        }
    };

    do {
        Unit current = read();
        switch (mode) {
        case ConversionMode::RemoveEmptyLines:
            if (current != cr) {
                write(current);
                break;
            }
            write(current);
            current = read();
            write(current);
            if (atEnd()) {
                break;
            }
            current = read();
            if (current == cr) {
                write(space);
                current = read(); // discarded
                write(space);
            } else {
                write(current);
            }
            break;
        case ConversionMode::RemoveFormatting: {
            if (current != cr) {
                write(current);
                break;
            }
            const Unit second = read(); // discarded unless the input ends here
            if (atEnd()) {
                write(current);
                write(second);
                break;
            }
            current = read();
            if (current == hyphen || current == space || current == tab) {
                write(cr);
                write(lf);
            } else {
                write(space);
                write(space);
            }
            write(current);
            break;
        }
        case ConversionMode::RemoveHyphens: {
            if (current != hyphen) {
                write(current);
                break;
            }
            if (atEnd()) {
                write(current);
                break;
            }
            const Unit second = read();
            if (second == cr) {
                read(); // discarded
            } else {
                write(current);
                write(second);
            }
            break;
        }
        }
        ++passes;
    } while (!atEnd());
    return passes;
}

} // namespace reference

// A CR LF file (of bytes or UTF-16) runs the steps as it stands; an LF or CR
// file runs them on its twin and gets its own line break back. The sink hears
// the passes of a CR LF file of bytes, and the bytes of every other file.
inline FilterOutcome ReferenceFilter(ConversionMode mode, std::string_view input) {
    using namespace reference;
    Text text = TextOf(input);
    const Style style = StyleOf(text.units);
    std::u16string output;
    const std::int64_t passes =
        RunSteps(mode, style == Style::CrLf ? text.units : TwinOf(text.units), output);
    text.units = style == Style::CrLf ? output : BackFromTwin(output, style);

    const bool countsPasses = text.mark.empty() && style == Style::CrLf;
    return {FileOf(text), countsPasses ? passes : static_cast<std::int64_t>(input.size()), false};
}
