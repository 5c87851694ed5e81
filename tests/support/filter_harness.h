// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real filter over bytes held in memory, through anonymous in-memory
// files, and records what the progress sink is told.
#pragma once

#include "conversion/apply_filter.h"
#include "conversion/file_descriptor.h"
#include "support/reference_filter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Every mode, in the order of the window's mode buttons.
inline constexpr std::array kModes = {ConversionMode::RemoveEmptyLines,
                                      ConversionMode::RemoveFormatting,
                                      ConversionMode::RemoveHyphens};

// The bytes random texts are made of: those the modes test, the line breaks
// that tell a file's style, and a few they must leave alone.
inline constexpr char kAlphabet[] = {'A', '\r', '\n', ' ', '\t', '-', '\0', '\xff'};

// Pieces of UTF-8 that random texts of bytes take whole, as one pick: the em
// and the en dash that open a line of dialogue, and near misses that must join
// as any other text: another character of the same first two bytes, a dash's
// first bytes alone, and CP1251's em dash byte.
inline constexpr std::string_view kDashPieces[] = {"\xE2\x80\x94", "\xE2\x80\x93", "\xE2\x80\x95",
                                                   "\xE2\x80",     "\xE2",         "\x97"};

// The units random UTF-16 texts are made of: those the modes test (the
// dialogue dashes among them), others that hold their values in one byte or
// in swapped bytes, and surrogates.
inline constexpr char16_t kUnitAlphabet[] = {
    u'A',   u'\r',  u'\n',  u' ',   u'\t',  u'-',   0x0D0A, 0x0A0D, 0x2D0D, 0x0D20, 0x2020,
    0xD83D, 0xDE00, 0xFFFE, 0xFEFF, 0x000D, 0x0000, 0x2014, 0x2013, 0x2015, 0x1420};

// The units random UTF-32 texts are made of: those the modes test (the
// dialogue dashes among them), others that hold their values in other bytes
// (or in 16-bit halves, as UTF-16 would read them), marks, values past U+10FFFF.
inline constexpr char32_t kWideUnitAlphabet[] = {
    U'A',       U'\r',      U'\n',      U' ',       U'\t',      U'-',       0x0D000000, 0x0A0D0000,
    0x000A000D, 0x000D000A, 0x2D0D2D0D, 0x0D0A0D0A, 0x0000FEFF, 0xFFFE0000, 0x0001F600, 0xFFFFFFFF,
    0x0000000D, 0x00000000, 0x2014,     0x2013,     0x20140000, 0x14200000, 0x00002015};

// A text of bytes as wide units: each UTF-8 character of three bytes that
// starts E2 80 (the dashes and their near misses) as its one unit, every other
// byte as the unit of its value.
template <class Unit> std::basic_string<Unit> WideUnitsOf(std::string_view bytes) {
    std::basic_string<Unit> units;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const bool threeBytes = byte == 0xE2 && at + 2 < bytes.size() && bytes[at + 1] == '\x80' &&
                                (static_cast<unsigned char>(bytes[at + 2]) & 0xC0) == 0x80;
        if (threeBytes) {
            units += static_cast<Unit>(0x2000 | (static_cast<unsigned char>(bytes[at + 2]) & 0x3F));
            at += 2;
        } else {
            units += static_cast<Unit>(byte);
        }
    }
    return units;
}

// A UTF-16 or UTF-32 file of `units`: its mark, then each unit in that byte order.
template <class Unit> std::string WideFile(std::basic_string_view<Unit> units, bool bigEndian) {
    std::string file;
    const auto put = [&](char32_t unit) {
        for (std::size_t k = 0; k < sizeof(Unit); ++k) {
            const std::size_t place = bigEndian ? sizeof(Unit) - 1 - k : k;
            file += static_cast<char>(unit >> 8 * place & 0xFF);
        }
    };
    put(0xFEFF);
    for (const Unit unit : units) {
        put(unit);
    }
    return file;
}

inline std::string Utf16File(std::u16string_view units, bool bigEndian) {
    return WideFile(units, bigEndian);
}

inline std::string Utf32File(std::u32string_view units, bool bigEndian) {
    return WideFile(units, bigEndian);
}

// Remembers every call, in order, and the first breach of the sink's contract.
class RecordingSink : public ProgressSink {
public:
    void SetMaximum(std::int64_t value) override {
        if (maximumCalls > 0 || !steps.empty()) {
            breach = "SetMaximum called again, or after StepBy";
        }
        ++maximumCalls;
        maximum = value;
    }
    void StepBy(std::int64_t passes) override {
        if (maximumCalls == 0) {
            breach = "StepBy before SetMaximum";
        }
        if (passes <= 0) {
            breach = "StepBy with no passes";
        }
        steps.push_back(passes);
        total += passes;
    }

    int maximumCalls = 0;
    std::int64_t maximum = -1;
    std::vector<std::int64_t> steps;
    std::int64_t total = 0;
    std::string breach;
};

inline FileDescriptor MemoryFile(std::string_view bytes) {
    FileDescriptor fd(::memfd_create("filter", MFD_CLOEXEC));
    if (!fd.IsOpen()) {
        throw std::runtime_error("memfd_create failed");
    }
    if (!bytes.empty() &&
        ::write(fd.Get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("memfd write failed");
    }
    ::lseek(fd.Get(), 0, SEEK_SET);
    return fd;
}

inline std::string ContentsOf(int fd) {
    std::string contents;
    ::lseek(fd, 0, SEEK_SET);
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) {
        contents.append(chunk, static_cast<std::size_t>(got));
    }
    return contents;
}

// As a block size: the filter's own, which differ by the kind of file.
inline constexpr std::size_t kOwnBlockSizes = 0;

// The real filter's outcome; passes are what the sink was told.
inline FilterOutcome RealFilter(ConversionMode mode, std::string_view input, std::size_t blockSize,
                                RecordingSink& sink) {
    FilterOutcome outcome;
    FileDescriptor outFd(::memfd_create("filtered", MFD_CLOEXEC));
    const int outRaw = outFd.Get();
    {
        ByteInput in(MemoryFile(input), "input");
        ByteOutput out(std::move(outFd), "output");
        try {
            if (blockSize == kOwnBlockSizes) {
                ApplyFilter(mode, in, out, sink);
            } else {
                ApplyFilter(mode, in, out, sink, blockSize);
            }
        } catch (const std::exception&) {
            outcome.failed = true;
        }
        outcome.output = ContentsOf(outRaw);
    }
    outcome.passes = sink.total;
    return outcome;
}

inline FilterOutcome RealFilter(ConversionMode mode, std::string_view input,
                                std::size_t blockSize) {
    RecordingSink sink;
    return RealFilter(mode, input, blockSize, sink);
}
