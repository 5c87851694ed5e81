// SPDX-License-Identifier: GPL-3.0-or-later
// The three modes written out one unit at a time, exactly as their steps read,
// as the yardstick for the block filter. Slow on purpose and kept obvious: the
// whole file is taken apart first (UTF-32 or UTF-16 mark, line-break style, CR
// LF twin), the steps run over all of it, and the result is put together again.
#pragma once

#include "conversion/conversion_mode.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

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

inline constexpr char32_t cr = 13, lf = 10, tab = 9, space = 32, hyphen = 45;
// The dashes that open a line of dialogue: one wide unit each, or three bytes of UTF-8.
inline constexpr char32_t emDash = 0x2014, enDash = 0x2013;
inline const std::u32string utf8EmDash = {0xE2, 0x80, 0x94}, utf8EnDash = {0xE2, 0x80, 0x93};

// The file's text as units: the bytes, or after a UTF-32 or UTF-16 mark (UTF-32
// asked first) the units of that width in the mark's byte order, with the bytes
// that fill no unit at the end left over.
struct Text {
    std::u32string units;
    std::string mark; // empty for bytes
    std::size_t unitSize = 1;
    bool bigEndian = false;
    std::string tail;
};

inline Text TextOf(std::string_view file) {
    using namespace std::string_view_literals;
    Text text;
    for (const auto& [mark, unitSize, bigEndian] :
         {std::tuple{"\xff\xfe\0\0"sv, 4, false}, std::tuple{"\0\0\xfe\xff"sv, 4, true},
          std::tuple{"\xff\xfe"sv, 2, false}, std::tuple{"\xfe\xff"sv, 2, true}}) {
        if (file.starts_with(mark)) {
            text = {{}, std::string(mark), static_cast<std::size_t>(unitSize), bigEndian, {}};
            break;
        }
    }
    std::size_t at = text.mark.size();
    for (; at + text.unitSize <= file.size(); at += text.unitSize) {
        char32_t unit = 0;
        for (std::size_t k = 0; k < text.unitSize; ++k) {
            const auto byte = static_cast<unsigned char>(file[at + k]);
            const std::size_t place = text.bigEndian ? text.unitSize - 1 - k : k;
            unit |= static_cast<char32_t>(byte) << 8 * place;
        }
        text.units += unit;
    }
    text.tail = file.substr(at);
    return text;
}

inline std::string FileOf(const Text& text) {
    std::string file = text.mark;
    for (const char32_t unit : text.units) {
        for (std::size_t k = 0; k < text.unitSize; ++k) {
            const std::size_t place = text.bigEndian ? text.unitSize - 1 - k : k;
            file += static_cast<char>(unit >> 8 * place & 0xFF);
        }
    }
    return file + text.tail;
}

enum class Style { CrLf, Lf, Cr };

// The first CR or LF decides; no line break at all is CR LF.
inline Style StyleOf(const std::u32string& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == lf) {
            return Style::Lf;
        }
        if (units[i] == cr) {
            const std::u32string after = units.substr(i + 1, 2);
            const bool crLf = after.starts_with(lf) || after == std::u32string{cr, lf};
            return crLf ? Style::CrLf : Style::Cr;
        }
    }
    return Style::CrLf;
}

// Every line break as one CR LF: read from left to right, a line break is the
// longest of CR CR LF, CR LF, CR and LF that stands there.
inline std::u32string TwinOf(const std::u32string& units) {
    std::u32string twin;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == cr && units.substr(i + 1, 2) == std::u32string{cr, lf}) {
            i += 2;
        } else if (units[i] == cr && units.substr(i + 1, 1) == std::u32string{lf}) {
            i += 1;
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
inline std::u32string BackFromTwin(const std::u32string& twin, Style style) {
    if (style == Style::CrLf) {
        return twin;
    }
    std::u32string units;
    for (const char32_t unit : twin) {
        if (unit != (style == Style::Lf ? cr : lf)) {
            units += unit;
        }
    }
    return units;
}

// The passes of the modes over CR LF text of units `unitSize` bytes wide, counted.
inline std::int64_t RunSteps(ConversionMode mode, const std::u32string& input, std::size_t unitSize,
                             std::u32string& output) {
    using Unit = std::optional<char32_t>; // empty: a read found no unit left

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
    // Whether the unit just read opens a dash; the bytes after it are seen, not read.
    const auto opensDash = [&] {
        if (unitSize > 1) {
            return input[position - 1] == emDash || input[position - 1] == enDash;
        }
        const std::u32string bytes = input.substr(position - 1, 3);
        return bytes == utf8EmDash || bytes == utf8EnDash;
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
            if (current == hyphen || current == space || current == tab || opensDash()) {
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

// Every file runs the steps on its twin and gets its own line break back. The
// sink hears the passes of a CR LF file of bytes that is its own twin (every
// line break a CR LF pair), and the bytes of every other file.
inline FilterOutcome ReferenceFilter(ConversionMode mode, std::string_view input) {
    using namespace reference;
    Text text = TextOf(input);
    const Style style = StyleOf(text.units);
    const std::u32string twin = TwinOf(text.units);
    std::u32string output;
    const std::int64_t passes = RunSteps(mode, twin, text.unitSize, output);
    const bool countsPasses = text.mark.empty() && style == Style::CrLf && twin == text.units;
    text.units = BackFromTwin(output, style);
    return {FileOf(text), countsPasses ? passes : static_cast<std::int64_t>(input.size()), false};
}
