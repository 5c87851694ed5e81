// SPDX-License-Identifier: GPL-3.0-or-later
// The block filter alone, on a block of the benchmark corpus already in cache:
// what each mode costs per byte once reading and writing are out of the way.
// The filter rewrites its block, so every iteration first copies a fresh block
// in; "Copy" times that copy alone, to be taken off the others. The runs marked
// "NoEmptyLines" take the same text with its empty lines left out: every chunk
// then stays on the fast stage's common path, and the gap to the full corpus
// is what the chunks around empty lines cost. The runs marked "GeneralLoop"
// take the full corpus without the fast stage: what the stage gains; those
// marked "Avx2" its AVX2 build, on a processor that has AVX-512. "Utf16" runs
// take the corpus as UTF-16 units (the block's bytes are the same).
#include "corpus.h"

#include "conversion/apply_filter.h"
#include "conversion/fast_stage.h"
#include "conversion/mode_passes.h"
#include "conversion/processor_dispatch.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string& Corpus() {
    static const std::string text = bench::CorpusText(std::size_t{8} << 20);
    return text;
}

// The corpus without its empty lines: a line break right after another goes.
const std::string& CorpusWithoutEmptyLines() {
    static const std::string text = [] {
        const std::string& full = Corpus();
        std::string kept;
        kept.reserve(full.size());
        for (std::size_t at = 0; at < full.size(); ++at) {
            const bool lineBreak = full.compare(at, 2, "\r\n") == 0;
            if (lineBreak && kept.ends_with("\r\n")) {
                ++at; // the empty line's CR LF is left out
                continue;
            }
            kept += full[at];
        }
        return kept;
    }();
    return text;
}

// Blocks taken from successive places of the text, so that the branch
// predictor does not learn one block by heart.
void RunOn(benchmark::State& state, const ConversionMode* mode, const std::string& text) {
    const std::size_t blockSize = static_cast<std::size_t>(state.range(0));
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

void Run(benchmark::State& state, const ConversionMode* mode) {
    RunOn(state, mode, Corpus());
}

// The corpus as UTF-16 units in the processor's order: a block of the same
// bytes holds half the text.
const std::u16string& Utf16Corpus() {
    static const std::u16string text(Corpus().begin(), Corpus().end());
    return text;
}

void RunUtf16In(benchmark::State& state, const ConversionMode* mode) {
    const std::size_t units = static_cast<std::size_t>(state.range(0)) / sizeof(char16_t);
    const std::u16string& text = Utf16Corpus();
    std::vector<char16_t> block(units + kBlockSlack);
    std::size_t from = 0;
    for (auto _ : state) {
        if (from + units > text.size()) {
            from = 0;
        }
        std::memcpy(block.data(), text.data() + from, units * sizeof(char16_t));
        from += units;
        if (mode != nullptr) {
            benchmark::DoNotOptimize(FilterBlock(*mode, block.data(), units, false));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * units * 2));
}

void RunUtf16(benchmark::State& state, const ConversionMode* mode) {
    RunUtf16In(state, mode);
}

void RunUtf16Avx2(benchmark::State& state, const ConversionMode* mode) {
    UseFastStageBuild(FastStageBuild::Avx2);
    RunUtf16In(state, mode);
    UseFastStageBuild(FastStageBuild::Best);
}

void RunNoEmptyLines(benchmark::State& state, const ConversionMode* mode) {
    RunOn(state, mode, CorpusWithoutEmptyLines());
}

void RunGeneralLoop(benchmark::State& state, const ConversionMode* mode) {
    UseFastStageBuild(FastStageBuild::None);
    RunOn(state, mode, Corpus());
    UseFastStageBuild(FastStageBuild::Best);
}

// The fast stage's AVX2 build, on a processor whose best build is its AVX-512
// one: what AVX-512 gains (the same as Run elsewhere).
void RunAvx2(benchmark::State& state, const ConversionMode* mode) {
    UseFastStageBuild(FastStageBuild::Avx2);
    RunOn(state, mode, Corpus());
    UseFastStageBuild(FastStageBuild::Best);
}

// The corpus as an LF file: the one-byte fast stage over a block, from the
// block into an output block, as an LF file of bytes runs.
const std::string& LfCorpus() {
    static const std::string text = [] {
        std::string lf;
        for (const char byte : Corpus()) {
            if (byte != '\r') {
                lf += byte;
            }
        }
        return lf;
    }();
    return text;
}

void RunSingleBreakIn(benchmark::State& state, const ConversionMode* mode) {
    const std::size_t blockSize = static_cast<std::size_t>(state.range(0));
    const std::string& text = LfCorpus();
    std::vector<unsigned char> out(blockSize * 2 + 256);
    std::size_t from = 0;
    for (auto _ : state) {
        if (from + blockSize > text.size()) {
            from = 0;
        }
        const auto* block = reinterpret_cast<const unsigned char*>(text.data() + from);
        from += blockSize;
        if (mode == nullptr) {
            std::memcpy(out.data(), block, blockSize);
        } else {
            benchmark::DoNotOptimize(SingleBreakChunks(
                *mode, block, blockSize, static_cast<unsigned char>('\n'), out.data()));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blockSize));
}

void RunSingleBreak(benchmark::State& state, const ConversionMode* mode) {
    RunSingleBreakIn(state, mode);
}

void RunSingleBreakAvx2(benchmark::State& state, const ConversionMode* mode) {
    UseFastStageBuild(FastStageBuild::Avx2);
    RunSingleBreakIn(state, mode);
    UseFastStageBuild(FastStageBuild::Best);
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
BENCHMARK_CAPTURE(RunNoEmptyLines, RemoveEmptyLines, &kEmptyLines)->Apply(Sizes);
BENCHMARK_CAPTURE(RunNoEmptyLines, RemoveFormatting, &kFormatting)->Apply(Sizes);
BENCHMARK_CAPTURE(RunNoEmptyLines, RemoveHyphens, &kHyphens)->Apply(Sizes);
BENCHMARK_CAPTURE(RunGeneralLoop, RemoveEmptyLines, &kEmptyLines)->Apply(Sizes);
BENCHMARK_CAPTURE(RunGeneralLoop, RemoveFormatting, &kFormatting)->Apply(Sizes);
BENCHMARK_CAPTURE(RunGeneralLoop, RemoveHyphens, &kHyphens)->Apply(Sizes);
BENCHMARK_CAPTURE(RunAvx2, RemoveEmptyLines, &kEmptyLines)->Apply(Sizes);
BENCHMARK_CAPTURE(RunAvx2, RemoveFormatting, &kFormatting)->Apply(Sizes);
BENCHMARK_CAPTURE(RunAvx2, RemoveHyphens, &kHyphens)->Apply(Sizes);
BENCHMARK_CAPTURE(RunUtf16, Copy, nullptr)->Apply(Sizes);
BENCHMARK_CAPTURE(RunUtf16, RemoveEmptyLines, &kEmptyLines)->Apply(Sizes);
BENCHMARK_CAPTURE(RunUtf16, RemoveFormatting, &kFormatting)->Apply(Sizes);
BENCHMARK_CAPTURE(RunUtf16, RemoveHyphens, &kHyphens)->Apply(Sizes);
BENCHMARK_CAPTURE(RunUtf16Avx2, RemoveEmptyLines, &kEmptyLines)->Apply(Sizes);
BENCHMARK_CAPTURE(RunUtf16Avx2, RemoveFormatting, &kFormatting)->Apply(Sizes);
BENCHMARK_CAPTURE(RunUtf16Avx2, RemoveHyphens, &kHyphens)->Apply(Sizes);
BENCHMARK_CAPTURE(RunSingleBreak, Copy, nullptr)->Apply(Sizes);
BENCHMARK_CAPTURE(RunSingleBreak, RemoveEmptyLines, &kEmptyLines)->Apply(Sizes);
BENCHMARK_CAPTURE(RunSingleBreak, RemoveFormatting, &kFormatting)->Apply(Sizes);
BENCHMARK_CAPTURE(RunSingleBreak, RemoveHyphens, &kHyphens)->Apply(Sizes);
BENCHMARK_CAPTURE(RunSingleBreakAvx2, RemoveEmptyLines, &kEmptyLines)->Apply(Sizes);
BENCHMARK_CAPTURE(RunSingleBreakAvx2, RemoveFormatting, &kFormatting)->Apply(Sizes);
BENCHMARK_CAPTURE(RunSingleBreakAvx2, RemoveHyphens, &kHyphens)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
