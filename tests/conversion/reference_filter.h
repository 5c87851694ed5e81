// The three modes written out one byte at a time, exactly as their steps read,
// as the yardstick for the block filter. Slow on purpose and kept obvious.
#pragma once

#include "conversion/conversion.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Runs one of three byte filters over a string held in memory and returns the output with a pass
// count, so that the result can be compared with another filter run as a whole. Each pass of
// ReferenceFilter reads one byte through a shared position and, at a CR or a hyphen depending on
// the mode, the few bytes after it. Bytes taken by one pass are not looked at again by the next,
// so where a pass begins affects the output.
struct FilterOutcome {
    std::string output;
    std::int64_t passes = 0;
    // ReferenceFilter leaves this false, so its outcome never equals one that failed.
    bool failed = false; // the filter threw
    friend bool operator==(const FilterOutcome&, const FilterOutcome&) = default;
};

// Shown when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const FilterOutcome& outcome) {
    out << "{" << outcome.output.size() << " bytes, " << outcome.passes << " passes"
        << (outcome.failed ? ", failed}" : "}");
    return out;
}

inline FilterOutcome ReferenceFilter(ConversionMode mode, std::string_view input) {
    constexpr unsigned char cr = 13, lf = 10, tab = 9, space = 32, hyphen = 45;
    using Byte = std::optional<unsigned char>; // empty: a read found no byte left

    FilterOutcome outcome;
    std::size_t position = 0;
    const auto atEnd = [&] {
        return position >= input.size();
    };
    const auto read = [&]() -> Byte {
        if (atEnd()) {
            return std::nullopt;
        }
        return static_cast<unsigned char>(input[position++]);
    };
    // An empty Byte differs from every constant, so a read past the end takes the plain branches
    // and adds nothing here.
    const auto write = [&](Byte byte) {
        if (byte) {
            outcome.output.push_back(static_cast<char>(*byte));
        }
    };

    do {
        Byte current = read();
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
            // For x CR LF CR LF y the second pass keeps the first CR LF and turns the other into
            // two spaces; y is the third pass.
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
            const Byte second = read(); // discarded unless the input ends here
            if (atEnd()) {
                write(current);
                write(second);
                break;
            }
            // Copied even when it is a CR, which then starts no pass of its own: CR LF CR LF gives
            // two spaces, CR, LF.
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
            // A second hyphen is written here and starts no pass, so two hyphens before a CR LF
            // both stay.
            const Byte second = read();
            if (second == cr) {
                read(); // discarded
            } else {
                write(current);
                write(second);
            }
            break;
        }
        }
        // Empty input still counts one pass, because the end is tested only afterwards.
        ++outcome.passes;
    } while (!atEnd());
    return outcome;
}
