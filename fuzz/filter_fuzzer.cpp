// libFuzzer target: the block filter against the byte-at-a-time reference.
// The first byte chooses the block size (small ones put every pattern across a
// boundary, larger ones run the fast stage); every other byte stands for
// one of the bytes the modes care about or leave alone.
#include "filter_harness.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t blockSize = kMinimumBlockSize + data[0] % 160;
    std::string input;
    input.reserve(size - 1);
    for (std::size_t i = 1; i < size; ++i) {
        input += kAlphabet[data[i] % sizeof kAlphabet];
    }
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
