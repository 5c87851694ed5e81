// The cost of the window's progress display: a conversion of the corpus as the
// window runs it (on a worker thread, the window's thread moving the bar,
// offscreen) against the same conversion on this thread with a sink that does
// nothing, alternated in the same run; the best of each.
// Usage: morvanex-window-bench [--mib N] [--dir DIRECTORY] [--repeats R];
// exits non-zero when the ratio is above the target.
#include "bench_table.h"
#include "corpus.h"
#include "measure.h"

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

class SilentSink final : public ProgressSink {
public:
    void SetMaximum(std::int64_t /*maximum*/) override {}
    void StepBy(std::int64_t /*passes*/) override {}
};

// The output goes to /dev/null: the disk's write-back would drown the bar's cost.
void Convert(const std::string& corpus, ProgressSink& sink) {
    RunConversion("", corpus, "/dev/null", ConversionMode::RemoveFormatting, sink);
}

bench::Timing ConvertSilently(const std::string& corpus) {
    SilentSink silent;
    return bench::Measure([&] { Convert(corpus, silent); });
}

bench::Timing ConvertAsTheWindowDoes(const std::string& corpus, TProgressBar& bar) {
    return bench::Measure([&] {
        bar.SetPosition(0);
        ProgressBarSink window(bar);
        RunInBackground([&] { Convert(corpus, window); }, ProgressBarSink::kRepaintInterval,
                        [&window] { window.Show(); });
    });
}

void KeepBest(bench::Timing& best, const bench::Timing& timing) {
    best.wall = std::min(best.wall, timing.wall);
    best.cpu = std::min(best.cpu, timing.cpu);
}

} // namespace

int main(int argc, char* argv[]) {
    const bench::BenchOptions options = bench::ParseBenchOptions(argc, argv, kDefaultBlockSize);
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

    namespace fs = std::filesystem;
    std::string pattern =
        ((options.directory.empty() ? fs::temp_directory_path() : fs::path(options.directory)) /
         "morvanex-window-bench-XXXXXX")
            .string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return EXIT_FAILURE;
    }
    const std::string corpus = pattern + "/corpus.txt";
    bench::WriteCorpus(corpus, std::int64_t{options.mebibytes} << 20);

    ConvertSilently(corpus); // warms the page cache
    bench::Timing bestSilent{1e300, 1e300};
    bench::Timing bestWindow{1e300, 1e300};
    for (int run = 0; run < std::max(options.repeats, 5); ++run) {
        KeepBest(bestSilent, ConvertSilently(corpus));
        KeepBest(bestWindow, ConvertAsTheWindowDoes(corpus, *bar));
    }
    fs::remove_all(pattern);

    const double ratio = bestWindow.wall / bestSilent.wall;
    std::printf("window progress, %ld MiB: silent sink %.3f s (cpu %.3f s), window bar %.3f s "
                "(cpu %.3f s), ratio %.3f (cpu %.3f), target <= %.2f\n",
                options.mebibytes, bestSilent.wall, bestSilent.cpu, bestWindow.wall, bestWindow.cpu,
                ratio, bestWindow.cpu / bestSilent.cpu, kTargetRatio);
    return ratio <= kTargetRatio ? EXIT_SUCCESS : EXIT_FAILURE;
}
