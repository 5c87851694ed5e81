// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's frame: one text in several forms (the corpora), a list of
// cases, and per corpus a table of every case against three baselines measured
// in the same rounds: the in-kernel copy, a plain read/write copy and the floor
// (floor_copy.h), with the peak resident memory of each.
//
// A case is anything that turns the corpus file into an output file; to add one
// (from any target that links morvanex-bench-support), append it to the list
// handed to RunBenchTable.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct BenchCase {
    std::string name;
    // Converts the file at `input` into the file at `output`.
    std::function<void(const std::string& input, const std::string& output)> run;
    // The bytes the output must hold for the bytes of the input, for --check.
    std::function<std::string(const std::string& input)> expected;
};

// A median of fewer rounds is no better than a single run.
inline constexpr int kLeastRounds = 5;

struct BenchOptions {
    long mebibytes = 512;        // the CR LF corpus's size; the others hold the same text
    std::string directory;       // where the corpora go; the system's temporary directory if empty
    std::string outputDirectory; // where the outputs go; next to the corpora if empty
    int rounds = 11;             // at least kLeastRounds
    bool generalLoop = false;    // --general-loop: conversions without their fast stage
    bool avx2 = false;           // --avx2: conversions by the fast stage's AVX2 build
    bool check = false;          // --check: every output compared with what it must hold
    std::string log;             // --log FILE: every timed run, one line each
};

// Reads --mib N, --dir D, --out-dir D, --rounds R, --general-loop, --avx2,
// --check and --log FILE; exits with a usage line on anything else.
BenchOptions ParseBenchOptions(int argc, char** argv);

// Writes the corpora, runs every command on each round after round, each run in
// a child process of its own, prints the tables, removes the files. Returns the
// process's exit status: a failure if any run failed or, with --check, any
// output was not what it must be.
int RunBenchTable(const BenchOptions& options, const std::vector<BenchCase>& cases);

} // namespace bench
