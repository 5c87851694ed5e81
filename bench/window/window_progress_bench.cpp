// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the window's progress display: a conversion of the corpus as the
// window runs it (on a worker thread, the window's thread moving the bar,
// offscreen) against the same conversion run the same way with a sink that
// does nothing, alternated in the same run; the best of each. Both run on a
// worker thread, so that the ratio is the display's cost alone.
// Usage: morvanex-window-bench [--mib N] [--dir DIRECTORY] [--rounds R];
// exits non-zero when the ratio is above the target.
#include "bench_table.h"
#include "corpus.h"
#include "measure.h"

#include "support/silent_progress.h"
#include "support/temporary_directory.h"
#include "support/timing.h"

#include "controls/background_run.h"
#include "controls/form.h"
#include "controls/progress_bar.h"
#include "conversion/apply_filter.h"
#include "conversion/conversion.h"
#include "ui/progress_bar_sink.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr double kTargetRatio = 1.05;

// The output goes to memory (a file in /dev/shm where there is one): the
// disk's write-back would drown the bar's cost. Devices are no output.
std::string OutputPath() {
    static const TemporaryDirectory outputs(std::filesystem::is_directory("/dev/shm")
                                                ? std::filesystem::path("/dev/shm")
                                                : std::filesystem::path());
    return outputs.PathOf("output.txt");
}

void Convert(const std::string& corpus, ProgressSink& sink) {
    RunConversion("", corpus, OutputPath(), ConversionMode::RemoveFormatting, sink);
}

Timing ConvertSilently(const std::string& corpus) {
    return Measure([&] {
        SilentProgress silent;
        RunInBackground([&] { Convert(corpus, silent); }, ProgressBarSink::kRepaintInterval, [] {});
    });
}

Timing ConvertAsTheWindowDoes(const std::string& corpus, TProgressBar& bar) {
    return Measure([&] {
        bar.SetPosition(0);
        ProgressBarSink window(bar);
        RunInBackground([&] { Convert(corpus, window); }, ProgressBarSink::kRepaintInterval,
                        [&window] { window.Show(); });
    });
}

} // namespace

int main(int argc, char* argv[]) {
    const bench::BenchOptions options = bench::ParseBenchOptions(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    TForm form;
    auto* bar = new TProgressBar(form);
    bar->SetBounds(8, 384, 265, 16);
    form.Show();
    QApplication::processEvents();

    const TemporaryDirectory scratch(options.directory);
    const std::string corpus = scratch.PathOf("corpus.txt");
    bench::WriteCorpus(corpus, std::int64_t{options.mebibytes} << 20);

    ConvertSilently(corpus); // warms the page cache
    BestTiming silentRounds;
    BestTiming windowRounds;
    // Before each timed run the last output goes (untimed), so that no run
    // pays for emptying the one before.
    const auto settle = [] {
        std::filesystem::remove(OutputPath());
    };
    // A worker thread's run varies with the core it lands on: only the best of
    // many rounds is steady to a percent.
    constexpr int kLeastRounds = 15;
    for (int run = 0; run < std::max(options.rounds, kLeastRounds); ++run) {
        settle();
        silentRounds.Add(ConvertSilently(corpus));
        settle();
        windowRounds.Add(ConvertAsTheWindowDoes(corpus, *bar));
    }
    settle();
    const Timing& bestSilent = silentRounds.Best();
    const Timing& bestWindow = windowRounds.Best();

    const double ratio = bestWindow.wall / bestSilent.wall;
    std::printf("window progress, %ld MiB: silent sink %.3f s (cpu %.3f s), window bar %.3f s "
                "(cpu %.3f s), ratio %.3f (cpu %.3f), target <= %.2f\n",
                options.mebibytes, bestSilent.wall, bestSilent.cpu, bestWindow.wall, bestWindow.cpu,
                ratio, bestWindow.cpu / bestSilent.cpu, kTargetRatio);
    return ratio <= kTargetRatio ? EXIT_SUCCESS : EXIT_FAILURE;
}
