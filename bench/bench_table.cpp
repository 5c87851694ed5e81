// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_table.h"

#include "corpus.h"
#include "floor_copy.h"
#include "isolated_run.h"
#include "measure.h"
#include "spread.h"

#include "conversion/apply_filter.h"
#include "conversion/page_aligned.h"
#include "support/temporary_directory.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace bench {
namespace {

[[noreturn]] void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--mib N] [--dir DIRECTORY] [--out-dir DIRECTORY] "
                 "[--rounds R (at least %d)] [--general-loop | --avx2] [--check (for small sizes)] "
                 "[--log FILE]\n",
                 program, kLeastRounds);
    std::exit(2);
}

struct CorpusRow {
    const char* name;
    CorpusForm form;
};

// The forms of the text measured, one row each; the first is the one the others
// are compared with. Another form is one more row (UTF-32LE: {CrLf, 4}).
constexpr std::array kCorpora = {CorpusRow{"CR LF", {LineBreaks::CrLf, 1}},
                                 CorpusRow{"LF", {LineBreaks::Lf, 1}},
                                 CorpusRow{"CR", {LineBreaks::Cr, 1}},
                                 CorpusRow{"UTF-16LE", {LineBreaks::CrLf, 2}},
                                 CorpusRow{"UTF-16BE", {LineBreaks::CrLf, 2, true}},
                                 CorpusRow{"UTF-16LE LF", {LineBreaks::Lf, 2}}};

// The outputs go next to the corpora, as a conversion writes next to its input,
// unless told otherwise (--out-dir /dev/shm, say, to leave the disk out).
std::filesystem::path OutputParent(const BenchOptions& options,
                                   const std::filesystem::path& corpora) {
    return options.outputDirectory.empty() ? corpora
                                           : std::filesystem::path(options.outputDirectory);
}

std::string Unchanged(const std::string& input) {
    return input;
}

// The baselines come first; every ratio is taken against the floor.
constexpr std::size_t kBaselines = 3;
constexpr std::size_t kFloor = 2;

std::vector<BenchCase> CommandsWith(const std::vector<BenchCase>& cases) {
    std::vector<BenchCase> commands = {
        {"in-kernel copy", InKernelCopy, Unchanged},
        {"plain copy",
         [](const std::string& from, const std::string& to) {
             PlainCopy(from, to, kDefaultBlockSize);
         },
         Unchanged},
        {"floor", FloorCopy, Unchanged},
    };
    commands.insert(commands.end(), cases.begin(), cases.end());
    return commands;
}

std::string ContentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs `command` once untimed, removes its output and at once runs it again,
// timed: every timed run starts from the same state, its corpus in the page
// cache and an output of its own size just deleted, whatever ran before it (a
// pause, or the deletion of a smaller output, changes what fresh memory costs
// on these virtual machines).
IsolatedRun TimedRun(const BenchCase& command, const std::string& input,
                     const std::string& output) {
    const auto run = [&] {
        command.run(input, output);
    };
    RunIsolated(run);
    std::filesystem::remove(output);
    return RunIsolated(run);
}

// Every run of one command on one corpus: one entry per round, empty where the
// command had failed by then.
struct Runs {
    std::vector<std::optional<IsolatedRun>> rounds;
    std::optional<std::string> failure;
};

class Table {
public:
    Table(const BenchOptions& options, std::vector<BenchCase> commands,
          const std::filesystem::path& corpora, const std::filesystem::path& outputs)
        : options_(options)
        , commands_(std::move(commands))
        , output_((outputs / "output.txt").string()) { // in a directory of its own
        if (!options.log.empty()) {
            log_.reset(std::fopen(options.log.c_str(), "w"));
            if (!log_) {
                throw std::runtime_error("cannot create " + options.log);
            }
            std::fprintf(log_.get(), "round\tcorpus\tcommand\twall s\tcpu s\tpeak KiB\n");
        }
        for (std::size_t corpus = 0; corpus < kCorpora.size(); ++corpus) {
            paths_.push_back((corpora / ("corpus-" + std::to_string(corpus))).string());
            runs_.emplace_back(commands_.size());
        }
    }

    void WriteCorpora() {
        for (std::size_t corpus = 0; corpus < kCorpora.size(); ++corpus) {
            // In a child, so that the generator's heap does not swell this process,
            // which every run's child starts as.
            RunIsolated([&] {
                WriteCorpus(paths_[corpus], std::int64_t{options_.mebibytes} << 20,
                            kCorpora[corpus].form);
            });
        }
        ::sync(); // the corpora's writing-back is over before the first run
    }

    // Round after round, every corpus, every command in turn: round r starts at
    // command r, so that each command takes each place in a round.
    void Measure() {
        for (int round = 0; round < options_.rounds; ++round) {
            std::fprintf(stderr, "round %d of %d\n", round + 1, options_.rounds);
            NoteLoad();
            for (std::size_t corpus = 0; corpus < kCorpora.size(); ++corpus) {
                for (std::size_t turn = 0; turn < commands_.size(); ++turn) {
                    const std::size_t command =
                        (turn + static_cast<std::size_t>(round)) % commands_.size();
                    MeasureOnce(corpus, command);
                }
            }
        }
        NoteLoad();
    }

    void Print() const {
        std::printf("corpora of one text (%ld MiB as CR LF) in %s:", options_.mebibytes,
                    std::filesystem::path(paths_[0]).parent_path().parent_path().c_str());
        for (std::size_t corpus = 0; corpus < kCorpora.size(); ++corpus) {
            std::printf(" %s %ju bytes%s", kCorpora[corpus].name,
                        static_cast<std::uintmax_t>(std::filesystem::file_size(paths_[corpus])),
                        corpus + 1 < kCorpora.size() ? "," : "\n");
        }
        std::printf("outputs in %s; %d rounds, the commands' order rotated from round to round; "
                    "each timed run right after an untimed one and the deletion of its output%s\n",
                    options_.outputDirectory.empty() ? "the corpora's directory"
                                                     : options_.outputDirectory.c_str(),
                    options_.rounds,
                    options_.generalLoop ? "; conversions by the general loop"
                    : options_.avx2      ? "; conversions by the fast stage's AVX2 build"
                                         : "");
        std::printf("floor: the core's reads of %zu KiB and writes of whole %zu KiB units, "
                    "room reserved, with one memmove of every block for the filter\n",
                    kDefaultBlockSize / 1024, kWriteUnit / 1024);
        std::printf("median (least-most) over the rounds, a ratio taken within each round; "
                    "/ floor, least: the least wall time against the floor's least; "
                    "peak: the most resident memory of any run\n");
        if (!loads_.empty()) {
            // Other work on the machine slows every run at random: the spreads say how much.
            const Spread load = SpreadOf(loads_);
            std::printf("load of the machine (1-minute average) between rounds: %.1f (%.1f-%.1f)\n",
                        load.median, load.least, load.most);
        }
        for (std::size_t corpus = 0; corpus < kCorpora.size(); ++corpus) {
            std::printf("\n%-18s %-21s %-21s %-21s %-14s %-21s %7s\n", kCorpora[corpus].name,
                        "wall s", "cpu s", "/ floor, wall", "/ floor, least",
                        corpus == 0 ? ""
                                    : (std::string("/ ") + kCorpora[0].name + ", wall").c_str(),
                        "peak MiB");
            for (std::size_t command = 0; command < commands_.size(); ++command) {
                PrintRow(corpus, command);
            }
        }
        std::fflush(stdout);
    }

    bool AnyFailed() const {
        for (const std::vector<Runs>& corpus : runs_) {
            for (const Runs& command : corpus) {
                if (command.failure) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    void NoteLoad() {
        double load = 0;
        if (std::ifstream("/proc/loadavg") >> load) {
            loads_.push_back(load);
        }
    }

    void MeasureOnce(std::size_t corpus, std::size_t command) {
        Runs& runs = runs_[corpus][command];
        runs.rounds.emplace_back();
        if (runs.failure) {
            return;
        }
        try {
            const IsolatedRun& run =
                runs.rounds.back().emplace(TimedRun(commands_[command], paths_[corpus], output_));
            if (log_) {
                std::fprintf(log_.get(), "%zu\t%s\t%s\t%.4f\t%.4f\t%ld\n", runs.rounds.size(),
                             kCorpora[corpus].name, commands_[command].name.c_str(),
                             run.timing.wall, run.timing.cpu, run.peakResidentKib);
            }
            Verify(corpus, command);
        } catch (const std::exception& failure) {
            runs.rounds.back().reset();
            runs.failure = failure.what();
            std::fprintf(stderr, "%s on %s failed: %s\n", commands_[command].name.c_str(),
                         kCorpora[corpus].name, failure.what());
        }
        std::filesystem::remove(output_);
    }

    // A copy's output has the input's size; with --check every output holds
    // exactly what it must (worked out in a child, which keeps this process,
    // and with it every run's child, as small as it was).
    void Verify(std::size_t corpus, std::size_t command) const {
        if (command < kBaselines &&
            std::filesystem::file_size(output_) != std::filesystem::file_size(paths_[corpus])) {
            throw std::runtime_error("the copy's size differs from the input's");
        }
        if (options_.check) {
            RunIsolated([&] {
                if (ContentsOf(output_) !=
                    commands_[command].expected(ContentsOf(paths_[corpus]))) {
                    throw std::runtime_error("the output differs from what it must hold");
                }
            });
        }
    }

    // The figure `of` of each round where both `runs` and `against` ran, as the
    // ratio of the two (or the figure itself, without `against`).
    template <class Figure>
    static std::optional<Spread> SpreadOver(const Runs& runs, const Runs* against, Figure of) {
        std::vector<double> values;
        for (std::size_t round = 0; round < runs.rounds.size(); ++round) {
            if (!runs.rounds[round] || (against && !against->rounds[round])) {
                continue;
            }
            const double value = of(*runs.rounds[round]);
            values.push_back(against ? value / of(*against->rounds[round]) : value);
        }
        if (values.empty()) {
            return std::nullopt;
        }
        return SpreadOf(std::move(values));
    }

    void PrintRow(std::size_t corpus, std::size_t command) const {
        const Runs& runs = runs_[corpus][command];
        const Runs& floor = runs_[corpus][kFloor];
        const auto wall = [](const IsolatedRun& run) {
            return run.timing.wall;
        };
        const auto cpu = [](const IsolatedRun& run) {
            return run.timing.cpu;
        };
        const auto cell = [](const std::optional<Spread>& spread) {
            char text[64] = "";
            if (spread) {
                std::snprintf(text, sizeof text, "%7.3f (%.3f-%.3f)", spread->median, spread->least,
                              spread->most);
            }
            return std::string(text);
        };
        const bool compared = corpus > 0 && command >= kBaselines;
        // The least time against the floor's least: what is left when no round
        // was disturbed (disturbance only ever adds time).
        const std::optional<Spread> seconds = SpreadOver(runs, nullptr, wall);
        const std::optional<Spread> floorSeconds = SpreadOver(floor, nullptr, wall);
        char least[16] = "";
        if (seconds && floorSeconds) {
            std::snprintf(least, sizeof least, "%7.3f", seconds->least / floorSeconds->least);
        }
        long peak = 0;
        for (const std::optional<IsolatedRun>& run : runs.rounds) {
            peak = run ? std::max(peak, run->peakResidentKib) : peak;
        }
        std::printf("  %-16s %-21s %-21s %-21s %-14s %-21s %7.1f%s%s\n",
                    commands_[command].name.c_str(), cell(seconds).c_str(),
                    cell(SpreadOver(runs, nullptr, cpu)).c_str(),
                    cell(SpreadOver(runs, &floor, wall)).c_str(), least,
                    compared ? cell(SpreadOver(runs, &runs_[0][command], wall)).c_str() : "",
                    static_cast<double>(peak) / 1024.0, runs.failure ? "  failed: " : "",
                    runs.failure ? runs.failure->c_str() : "");
    }

    const BenchOptions& options_;
    const std::vector<BenchCase> commands_;
    const std::string output_;
    std::vector<std::string> paths_;      // per corpus
    std::vector<std::vector<Runs>> runs_; // per corpus, per command
    std::vector<double> loads_;           // at the start of every round, and at the end
    std::unique_ptr<std::FILE, decltype(&std::fclose)> log_{nullptr, &std::fclose};
};

std::optional<long> NumberOf(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

BenchOptions ParseBenchOptions(int argc, char** argv) {
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--general-loop") {
            options.generalLoop = true;
            continue;
        }
        if (flag == "--avx2") {
            options.avx2 = true;
            continue;
        }
        if (flag == "--check") {
            options.check = true;
            continue;
        }
        if (i + 1 >= argc) {
            Usage(argv[0]);
        }
        const char* value = argv[++i];
        if (flag == "--dir") {
            options.directory = value;
            continue;
        }
        if (flag == "--out-dir") {
            options.outputDirectory = value;
            continue;
        }
        if (flag == "--log") {
            options.log = value;
            continue;
        }
        const std::optional<long> number = NumberOf(value);
        if (!number) {
            Usage(argv[0]);
        }
        if (flag == "--mib") {
            options.mebibytes = *number;
        } else if (flag == "--rounds" && *number <= 1000) {
            options.rounds = static_cast<int>(*number);
        } else {
            Usage(argv[0]);
        }
    }
    if (options.mebibytes <= 0 || options.mebibytes > (long{1} << 30) ||
        options.rounds < kLeastRounds) {
        Usage(argv[0]);
    }
    return options;
}

int RunBenchTable(const BenchOptions& options, const std::vector<BenchCase>& cases) {
    const TemporaryDirectory corpora(options.directory);
    const TemporaryDirectory outputs(OutputParent(options, corpora.Path()));
    Table table(options, CommandsWith(cases), corpora.Path(), outputs.Path());
    table.WriteCorpora();
    table.Measure();
    table.Print();
    return table.AnyFailed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace bench
