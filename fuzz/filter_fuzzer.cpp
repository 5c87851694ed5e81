// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the block filter against the unit-at-a-time reference.
// The first byte chooses the block size (small ones put every pattern across a
// boundary and cut wide units between reads, larger ones run the fast stage,
// the largest over several chunks a block);
// the second the form of the text: bytes, mostly CR LF text (every LF but a few
// comes with its CR, so that blocks in place and blocks on their twin follow
// each other), mostly LF or mostly CR text (the other break byte now and then,
// so that the one-byte stage and the twin follow each other), or UTF-16 or
// UTF-32 of either byte order (random units, or the mostly LF or mostly CR
// text as wide units), with or without the bytes that fill no unit at the end;
// and which build runs: the fast stage's best build (AVX-512 where the
// processor has it), its AVX2 build, or the general loop alone, with the AVX2
// or the plain line-break translations. Every other byte stands for one of the
// bytes (or units) the modes care about or leave alone; in text of bytes also
// for a UTF-8 dash or a near miss of one. Files of bytes come out of every
// line-break style, mixed ones too, as the first CR or LF falls.
#include "support/filter_harness.h"

#include "conversion/processor_dispatch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

namespace {

enum class Form {
    Bytes,
    CrLfText,
    LfText,
    CrText,
    Utf16Le,
    Utf16Be,
    Utf32Le,
    Utf32Be,
    Utf16LineText,
    Utf32LineText
};
constexpr unsigned kForms = 10;

// What a byte of the fuzzer's input stands for in a text of bytes: a byte of
// the alphabet, or a dash or a near miss of one.
std::string_view PieceOf(std::uint8_t choice) {
    const std::size_t pick = choice % (sizeof kAlphabet + std::size(kDashPieces));
    if (pick < sizeof kAlphabet) {
        return {kAlphabet + pick, 1};
    }
    return kDashPieces[pick - sizeof kAlphabet];
}

// Text of one one-byte line break, LF or CR, so that the stage of such files
// takes most chunks; the other break byte now and then.
std::string OneBreakText(const std::uint8_t* data, std::size_t size, bool lf) {
    const std::string_view lineBreak = lf ? "\n" : "\r";
    const std::string_view otherBreak = lf ? "\r" : "\n";
    std::string input;
    for (std::size_t i = 2; i < size; ++i) {
        const std::string_view piece = PieceOf(data[i]);
        input += piece == otherBreak && data[i] < 0xF0 ? lineBreak : piece;
    }
    return input;
}

std::string InputOf(const std::uint8_t* data, std::size_t size) {
    const unsigned choice = size > 1 ? data[1] : 0;
    const auto form = static_cast<Form>(choice % kForms);
    std::string input;
    switch (form) {
    case Form::Bytes:
        for (std::size_t i = 2; i < size; ++i) {
            input += PieceOf(data[i]);
        }
        return input;
    case Form::CrLfText:
        for (std::size_t i = 2; i < size; ++i) {
            const std::string_view piece = PieceOf(data[i]);
            const bool otherBreak = data[i] >= 0xF0; // a bare CR or LF now and then
            if (piece == "\n" && !otherBreak) {
                input += "\r\n";
            } else if (piece == "\r" && !otherBreak) {
                input += 'A';
            } else {
                input += piece;
            }
        }
        return input;
    case Form::LfText:
    case Form::CrText:
        return OneBreakText(data, size, form == Form::LfText);
    case Form::Utf16LineText:
    case Form::Utf32LineText: {
        // The same as wide units (a dash one unit), in either byte order.
        const std::string bytes = OneBreakText(data, size, (choice >> 4 & 1) != 0);
        const bool bigEndian = (choice >> 5 & 1) != 0;
        input = form == Form::Utf16LineText ? Utf16File(WideUnitsOf<char16_t>(bytes), bigEndian)
                                            : Utf32File(WideUnitsOf<char32_t>(bytes), bigEndian);
        break;
    }
    case Form::Utf16Le:
    case Form::Utf16Be: {
        std::u16string units;
        for (std::size_t i = 2; i < size; ++i) {
            units += kUnitAlphabet[data[i] % std::size(kUnitAlphabet)];
        }
        input = Utf16File(units, form == Form::Utf16Be);
        break;
    }
    case Form::Utf32Le:
    case Form::Utf32Be: {
        std::u32string units;
        for (std::size_t i = 2; i < size; ++i) {
            units += kWideUnitAlphabet[data[i] % std::size(kWideUnitAlphabet)];
        }
        input = Utf32File(units, form == Form::Utf32Be);
        break;
    }
    }
    // Bytes that fill no unit at the end: one for UTF-16, one to three for UTF-32.
    const bool utf16 =
        form == Form::Utf16Le || form == Form::Utf16Be || form == Form::Utf16LineText;
    const unsigned tail = (choice >> 3) % (utf16 ? 2 : 4);
    input += std::string(tail, kAlphabet[choice % sizeof kAlphabet]);
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t blockSize = data[0] < 0xF0 ? kMinimumBlockSize + data[0] % 160
                                                 : 256 + std::size_t{37} * (data[0] - 0xF0);
    const std::string input = InputOf(data, size);
    // The byte that picks the input's form picks the build too, by what is
    // left of it past the form: the best fast stage, its AVX2 build, or the
    // general loop alone.
    constexpr FastStageBuild kBuilds[] = {FastStageBuild::Best, FastStageBuild::Avx2,
                                          FastStageBuild::None};
    UseFastStageBuild(kBuilds[size > 1 ? data[1] / kForms % 3 : 0]);
    for (const ConversionMode mode : kModes) {
        RecordingSink sink;
        const FilterOutcome got = RealFilter(mode, input, blockSize, sink);
        const FilterOutcome wanted = ReferenceFilter(mode, input);
        if (!(got == wanted) || !sink.breach.empty() ||
            sink.maximum != static_cast<std::int64_t>(input.size())) {
            std::fprintf(stderr,
                         "mode %d, block %zu: %zu bytes / %lld passes, wanted %zu / %lld %s\n",
                         static_cast<int>(mode), blockSize, got.output.size(),
                         static_cast<long long>(got.passes), wanted.output.size(),
                         static_cast<long long>(wanted.passes), sink.breach.c_str());
            std::abort();
        }
    }
    return 0;
}
