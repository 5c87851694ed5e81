// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions of every mode against the floor and the copies of each corpus.
#include "bench_table.h"

#include "conversion/processor_dispatch.h"
#include "conversion/run_conversion.h"
#include "support/reference_filter.h"
#include "support/silent_progress.h"

namespace {

// Both callables run after this function has returned, so they capture the mode by value; a
// reference to the parameter would dangle.
bench::BenchCase ConversionCase(const char* name, ConversionMode mode) {
    return {name,
            [mode](const std::string& input, const std::string& output) {
                SilentProgress progress;
                RunConversion("", input, output, mode, progress);
            },
            [mode](const std::string& input) {
                // Here the input is the bytes themselves, where the callable above takes a path.
                // The outcome also carries a pass count, which is dropped.
                return ReferenceFilter(mode, input).output;
            }};
}

} // namespace

int main(int argc, char** argv) {
    const bench::BenchOptions options = bench::ParseBenchOptions(argc, argv);
    // The build is chosen before the table runs, so that it holds for every mode's conversion. The
    // general loop wins when both options are set; with neither, the build in force stays.
    if (options.generalLoop) {
        UseFastStageBuild(FastStageBuild::None);
    } else if (options.avx2) {
        UseFastStageBuild(FastStageBuild::Avx2);
    }
    return bench::RunBenchTable(
        options, {ConversionCase("RemoveEmptyLines", ConversionMode::RemoveEmptyLines),
                  ConversionCase("RemoveFormatting", ConversionMode::RemoveFormatting),
                  ConversionCase("RemoveHyphens", ConversionMode::RemoveHyphens)});
}
