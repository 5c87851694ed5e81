// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the block filter against the unit-at-a-time reference.
// The first byte chooses the block size (small ones put every pattern across a
// boundary and cut UTF-16 units between reads, larger ones run the fast
// stage); the second whether the text is bytes or UTF-16 of either byte order,
// with or without an odd last byte, and which build of the line-break
// translations runs; every other byte stands for one of the bytes (or units)
// the modes care about or leave alone. Files of bytes come out of every
// line-break style, mixed ones too, as the first CR or LF falls.
#include "support/filter_harness.h"

#include "conversion/line_breaks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

std::string InputOf(const std::uint8_t* data, std::size_t size) {
    const unsigned form = size > 1 ? data[1] : 0;
    std::string input;
    if (form % 3 == 0) {
        for (std::size_t i = 2; i < size; ++i) {
            input += kAlphabet[data[i] % sizeof kAlphabet];
        }
        return input;
    }
    std::u16string units;
    for (std::size_t i = 2; i < size; ++i) {
        units += kUnitAlphabet[data[i] % std::size(kUnitAlphabet)];
    }
    input = Utf16File(units, form % 3 == 2);
    if ((form & 0x80) != 0) {
        input += kAlphabet[form % sizeof kAlphabet]; // an odd last byte
    }
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t blockSize = kMinimumBlockSize + data[0] % 160;
    const std::string input = InputOf(data, size);
    const bool plain = size > 1 && (data[1] & 0x40) != 0;
    UseTranslationBuild(plain ? TranslationBuild::Plain : TranslationBuild::Best);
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
