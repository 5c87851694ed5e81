// The block filter alone, on a block of the benchmark corpus already in cache:
// what each mode costs per byte once reading and writing are out of the way.
// The filter rewrites its block, so every iteration first copies a fresh block
// in; "Copy" times that copy alone, to be taken off the others.
#include "corpus.h"

#include "conversion/apply_filter.h"
#include "conversion/filter_steps.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string& Corpus() {
    static const std::string text = bench::CorpusText(std::size_t{8} << 20);
    return text;
}

// Blocks taken from successive places of the corpus, so that the branch
// predictor does not learn one block by heart.
void Run(benchmark::State& state, const ConversionMode* mode) {
    const std::size_t blockSize = static_cast<std::size_t>(state.range(0));
    const std::string& text = Corpus();
    std::vector<unsigned char> block(blockSize + kBlockSlack);
    std::size_t from = 0;
    for (auto _ : state) {
        if (from + blockSize > text.size()) {
            from = 0;
        }
        std::memcpy(block.data(), text.data() + from, blockSize);
        from += blockSize;
        if (mode != nullptr) {
            benchmark::DoNotOptimize(FilterBlock(*mode, block.data(), blockSize, false));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blockSize));
}

constexpr ConversionMode kEmptyLines = ConversionMode::RemoveEmptyLines;
constexpr ConversionMode kFormatting = ConversionMode::RemoveFormatting;
constexpr ConversionMode kHyphens = ConversionMode::RemoveHyphens;

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(32 * 1024)->Arg(static_cast<std::int64_t>(kDefaultBlockSize));
}

BENCHMARK_CAPTURE(Run, Copy, nullptr)->Apply(Sizes);
BENCHMARK_CAPTURE(Run, RemoveEmptyLines, &kEmptyLines)->Apply(Sizes);
BENCHMARK_CAPTURE(Run, RemoveFormatting, &kFormatting)->Apply(Sizes);
BENCHMARK_CAPTURE(Run, RemoveHyphens, &kHyphens)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
