// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the window's progress display: a conversion of the corpus as the
// window runs it (on a worker thread, the window's thread moving the bar,
// offscreen) against the same conversion run the same way with a sink that
// does nothing, one after the other in each round, the order alternated from
// round to round. Both run on a worker thread, so that the ratio is the
// display's cost alone. A round's ratio is taken within the round, so that a
// slow spell of the machine weighs on both of its runs; the verdict is the
// median over the rounds, which one disturbed round cannot move.
// Usage: morvanex-window-bench [--mib N] [--dir DIRECTORY] [--rounds R];
// exits non-zero when the median ratio is above the target.
#include "bench_table.h"
#include "corpus.h"
#include "measure.h"
#include "spread.h"

#include "support/silent_progress.h"
#include "support/temporary_directory.h"
#include "support/timing.h"

#include "controls/background_run.h"
#include "controls/form.h"
#include "controls/progress_bar.h"
#include "conversion/apply_filter.h"
#include "conversion/run_conversion.h"
#include "ui/progress_bar_sink.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
    // Before each timed run the last output goes (untimed), so that no run
    // pays for emptying the one before.
    const auto settle = [] {
        std::filesystem::remove(OutputPath());
    };
    std::vector<double> silentWalls;
    std::vector<double> windowWalls;
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    constexpr int kLeastRounds = 15;
    for (int round = 0; round < std::max(options.rounds, kLeastRounds); ++round) {
        Timing silent;
        Timing window;
        if (round % 2 == 0) {
            settle();
            silent = ConvertSilently(corpus);
            settle();
            window = ConvertAsTheWindowDoes(corpus, *bar);
        } else {
            settle();
            window = ConvertAsTheWindowDoes(corpus, *bar);
            settle();
            silent = ConvertSilently(corpus);
        }
        silentWalls.push_back(silent.wall);
        windowWalls.push_back(window.wall);
        ratios.push_back(window.wall / silent.wall);
        cpuRatios.push_back(window.cpu / silent.cpu);
    }
    settle();
    const bench::Spread silent = bench::SpreadOf(silentWalls);
    const bench::Spread window = bench::SpreadOf(windowWalls);
    const bench::Spread ratio = bench::SpreadOf(ratios);
    const bench::Spread cpuRatio = bench::SpreadOf(cpuRatios);

    std::printf("window progress, %ld MiB, %zu rounds, median (least-most): silent sink %.3f s "
                "(%.3f-%.3f), window bar %.3f s (%.3f-%.3f), ratio %.3f (%.3f-%.3f), cpu ratio "
                "%.3f (%.3f-%.3f), target: median ratio <= %.2f\n",
                options.mebibytes, ratios.size(), silent.median, silent.least, silent.most,
                window.median, window.least, window.most, ratio.median, ratio.least, ratio.most,
                cpuRatio.median, cpuRatio.least, cpuRatio.most, kTargetRatio);
    return ratio.median <= kTargetRatio ? EXIT_SUCCESS : EXIT_FAILURE;
}
