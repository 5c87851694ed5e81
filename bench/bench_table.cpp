// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_table.h"

#include "corpus.h"
#include "measure.h"

#include "support/temporary_directory.h"
#include "support/timing.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace bench {
namespace {

[[noreturn]] void Usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--mib N] [--dir DIRECTORY] [--repeats R] [--general-loop]\n",
                 program);
    std::exit(2);
}

struct Corpus {
    const char* name;
    CorpusForm form;
    std::string path;
};

// Times one case on one corpus against both copies of it, taking the three in
// turn so that all meet the same state of the machine, and prints its row.
// Before every timed run (untimed) the last output is removed and the file
// system synced: each run writes a new file into a clean page cache, and none
// pays for truncating the output before it or for its writing-back.
void RunCase(const BenchCase& benchCase, const BenchOptions& options, const Corpus& corpus,
             const std::string& output) {
    const auto settle = [&] {
        std::filesystem::remove(output);
        ::sync();
    };
    BestTiming plain;
    BestTiming inKernel;
    BestTiming convert;
    for (int round = 0; round < options.repeats; ++round) {
        settle();
        plain.Add(Measure([&] { PlainCopy(corpus.path, output, options.blockSize); }));
        settle();
        inKernel.Add(Measure([&] { InKernelCopy(corpus.path, output); }));
        settle();
        convert.Add(Measure([&] { benchCase.run(corpus.path, output); }));
    }
    settle();
    const Timing& c = convert.Best();
    const Timing& p = plain.Best();
    const Timing& k = inKernel.Best();
    std::printf(
        "%-17s %-8s %7.3f %7.3f  %7.3f %7.3f  %7.3f %7.3f  %5.2f %5.2f  %5.2f %5.2f %8.1f\n",
        benchCase.name.c_str(), corpus.name, c.wall, c.cpu, p.wall, p.cpu, k.wall, k.cpu,
        c.wall / p.wall, c.cpu / p.cpu, c.wall / k.wall, c.cpu / k.cpu,
        static_cast<double>(PeakResidentKib()) / 1024.0);
    std::fflush(stdout);
}

} // namespace

BenchOptions ParseBenchOptions(int argc, char** argv, std::size_t blockSize) {
    BenchOptions options;
    options.blockSize = blockSize;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--general-loop") {
            options.generalLoop = true;
            continue;
        }
        if (i + 1 >= argc) {
            Usage(argv[0]);
        }
        const char* value = argv[++i];
        if (flag == "--mib") {
            options.mebibytes = std::strtol(value, nullptr, 10);
        } else if (flag == "--dir") {
            options.directory = value;
        } else if (flag == "--repeats") {
            options.repeats = static_cast<int>(std::strtol(value, nullptr, 10));
        } else {
            Usage(argv[0]);
        }
    }
    if (options.mebibytes <= 0 || options.repeats <= 0) {
        Usage(argv[0]);
    }
    return options;
}

int RunBenchTable(const BenchOptions& options, const std::vector<BenchCase>& cases) {
    namespace fs = std::filesystem;
    const TemporaryDirectory scratch(options.directory);
    const fs::path& dir = scratch.Path();
    const std::string output = (dir / "output.txt").string();
    std::array<Corpus, 4> corpora = {
        Corpus{"CR LF", CorpusForm::CrLf, ""}, Corpus{"LF", CorpusForm::Lf, ""},
        Corpus{"CR", CorpusForm::Cr, ""}, Corpus{"UTF-16LE", CorpusForm::Utf16Le, ""}};
    std::printf("corpora of the same text (%ld MiB as CR LF):", options.mebibytes);
    for (Corpus& corpus : corpora) {
        corpus.path = (dir / ("corpus-" + std::to_string(static_cast<int>(corpus.form)))).string();
        WriteCorpus(corpus.path, std::int64_t{options.mebibytes} << 20, corpus.form);
        std::printf(" %s %ju bytes,", corpus.name,
                    static_cast<std::uintmax_t>(fs::file_size(corpus.path)));
    }
    std::printf(" block %zu KiB, best of %d%s\n", options.blockSize / 1024, options.repeats,
                options.generalLoop ? ", general loop alone" : "");
    std::printf("%-17s %-8s %-15s  %-15s  %-15s  %-11s  %-11s %8s\n", "", "", "convert",
                "plain copy", "in-kernel copy", "/ plain", "/ in-kernel", "peak RSS");
    std::printf("%-17s %-8s %7s %7s  %7s %7s  %7s %7s  %5s %5s  %5s %5s %8s\n", "case", "corpus",
                "wall s", "cpu s", "wall s", "cpu s", "wall s", "cpu s", "wall", "cpu", "wall",
                "cpu", "MiB");
    std::fflush(stdout);

    int status = 0;
    for (const BenchCase& benchCase : cases) {
        for (const Corpus& corpus : corpora) {
            const pid_t child = ::fork();
            if (child == 0) {
                RunCase(benchCase, options, corpus, output);
                std::_Exit(0);
            }
            int childStatus = 0;
            if (child < 0 || ::waitpid(child, &childStatus, 0) != child || childStatus != 0) {
                std::fprintf(stderr, "case %s on %s failed\n", benchCase.name.c_str(), corpus.name);
                status = 1;
            }
        }
    }
    return status;
}

} // namespace bench
