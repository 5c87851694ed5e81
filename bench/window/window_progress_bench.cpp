// The cost of the window's progress display: a conversion of the corpus through
// the window's own adapter and bar (offscreen) against the same conversion with
// a sink that does nothing, alternated in the same run; the best time of each.
// Usage: morvanex-window-bench [--mib N] [--runs R]; exits non-zero above the target.
#include "controls/form.h"
#include "controls/progress_bar.h"
#include "conversion/conversion.h"
#include "ui/progress_bar_sink.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr double kTargetRatio = 1.05;

class SilentSink final : public ProgressSink {
public:
    void SetMaximum(std::int64_t /*maximum*/) override {}
    void StepBy(std::int64_t /*passes*/) override {}
};

// Lines of prose, hard-wrapped, with hyphenated ends, dashes and empty lines.
void WriteCorpus(const std::filesystem::path& path, long mib) {
    const std::string block = "Lorem ipsum dolor sit amet, consec-\r\ntetur adipiscing elit\r\n"
                              "\r\n- sed do eiusmod tempor\r\n\tincididunt ut labore\r\n"
                              "et dolore magna aliqua.\r\n\r\n\r\n";
    std::ofstream out(path, std::ios::binary);
    const std::size_t total = static_cast<std::size_t>(mib) << 20;
    std::string chunk;
    while (chunk.size() < (std::size_t{1} << 20)) {
        chunk += block;
    }
    chunk.resize(std::size_t{1} << 20);
    for (std::size_t written = 0; written < total; written += chunk.size()) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
}

// The output goes to /dev/null: the disk's write-back would drown the bar's cost.
double SecondsOf(const std::string& corpus, ProgressSink& sink) {
    const auto start = std::chrono::steady_clock::now();
    RunConversion("", corpus, "/dev/null", ConversionMode::RemoveFormatting, sink);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[]) {
    long mib = 512;
    int runs = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mib") == 0) {
            mib = std::strtol(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--runs") == 0) {
            runs = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    TForm form;
    auto* bar = new TProgressBar(form);
    bar->SetBounds(8, 384, 265, 16);
    form.Show();
    QApplication::processEvents();

    const auto dir = std::filesystem::temp_directory_path() /
                     ("morvanex-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteCorpus(dir / "corpus.txt", mib);
    const std::string corpus = (dir / "corpus.txt").string();

    SilentSink silent;
    SecondsOf(corpus, silent); // warms the page cache
    double bestSilent = 1e300;
    double bestWindow = 1e300;
    for (int run = 0; run < runs; ++run) {
        bestSilent = std::min(bestSilent, SecondsOf(corpus, silent));
        bar->SetPosition(0);
        ProgressBarSink window(*bar);
        bestWindow = std::min(bestWindow, SecondsOf(corpus, window));
    }
    std::filesystem::remove_all(dir);

    const double ratio = bestWindow / bestSilent;
    std::printf("window progress, %ld MiB: silent sink %.3f s, window bar %.3f s, ratio %.3f "
                "(target <= %.2f)\n",
                mib, bestSilent, bestWindow, ratio, kTargetRatio);
    return ratio <= kTargetRatio ? EXIT_SUCCESS : EXIT_FAILURE;
}
