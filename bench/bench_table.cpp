#include "bench_table.h"

#include "corpus.h"
#include "measure.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace bench {
namespace {

[[noreturn]] void Usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--mib N] [--dir DIRECTORY] [--repeats R]\n", program);
    std::exit(2);
}

// The best of each column over the rounds.
struct Best {
    Timing timing{1e300, 1e300};
    void Add(const Timing& run) {
        timing.wall = std::min(timing.wall, run.wall);
        timing.cpu = std::min(timing.cpu, run.cpu);
    }
};

// Times one case against the copy, alternating the two so that both meet the
// same state of the machine, and prints its row. Between runs (untimed) the
// output is flushed to disk and removed: each run writes a new file and none
// pays for the writing-back of the one before.
void RunCase(const BenchCase& benchCase, const BenchOptions& options, const std::string& corpus,
             const std::string& output) {
    const auto settle = [&] {
        ::sync();
        std::filesystem::remove(output);
    };
    Best copy;
    Best convert;
    for (int round = 0; round < options.repeats; ++round) {
        settle();
        copy.Add(Measure([&] { PlainCopy(corpus, output, options.blockSize); }));
        settle();
        convert.Add(Measure([&] { benchCase.run(corpus, output); }));
    }
    settle();
    std::printf("%-18s %9.3f %9.3f %6.2f %10.3f %9.3f %6.2f %9.1f\n", benchCase.name.c_str(),
                convert.timing.cpu, copy.timing.cpu, convert.timing.cpu / copy.timing.cpu,
                convert.timing.wall, copy.timing.wall, convert.timing.wall / copy.timing.wall,
                static_cast<double>(PeakResidentKib()) / 1024.0);
    std::fflush(stdout);
}

} // namespace

BenchOptions ParseBenchOptions(int argc, char** argv, std::size_t blockSize) {
    BenchOptions options;
    options.blockSize = blockSize;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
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
    const fs::path base =
        options.directory.empty() ? fs::temp_directory_path() : fs::path(options.directory);
    std::string pattern = (base / "morvanex-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    const std::string corpus = (dir / "corpus.txt").string();
    const std::string output = (dir / "output.txt").string();

    WriteCorpus(corpus, std::int64_t{options.mebibytes} << 20);
    std::printf("corpus %ld MiB (%ju bytes), block %zu KiB, best of %d\n", options.mebibytes,
                static_cast<std::uintmax_t>(fs::file_size(corpus)), options.blockSize / 1024,
                options.repeats);
    std::printf("%-18s %9s %9s %6s %10s %9s %6s %9s\n", "case", "convert", "copy", "ratio",
                "convert", "copy", "ratio", "peak RSS");
    std::printf("%-18s %9s %9s %6s %10s %9s %6s %9s\n", "", "cpu s", "cpu s", "", "wall s",
                "wall s", "", "MiB");
    std::fflush(stdout);

    int status = 0;
    for (const BenchCase& benchCase : cases) {
        const pid_t child = ::fork();
        if (child == 0) {
            RunCase(benchCase, options, corpus, output);
            std::_Exit(0);
        }
        int childStatus = 0;
        if (child < 0 || ::waitpid(child, &childStatus, 0) != child || childStatus != 0) {
            std::fprintf(stderr, "case %s failed\n", benchCase.name.c_str());
            status = 1;
        }
    }
    fs::remove_all(dir);
    return status;
}

} // namespace bench
