// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's frame: three corpora of one text (CR LF, LF and UTF-16LE), a
// list of cases, and per case and corpus a row of conversion time against the
// two copies of the same file, the plain one and the in-kernel one, with the
// peak resident memory.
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
};

struct BenchOptions {
    long mebibytes = 512;     // the CR LF corpus's size; the others hold the same text
    std::string directory;    // where the corpora go; the system's temporary directory if empty
    int repeats = 5;          // best of
    std::size_t blockSize;    // the plain copy's block: the conversions' own
    bool generalLoop = false; // --general-loop: conversions without their fast stage
};

// Reads --mib N, --dir D, --repeats R and --general-loop; exits with a usage
// line on anything else.
BenchOptions ParseBenchOptions(int argc, char** argv, std::size_t blockSize);

// Writes the corpora, runs every case on each in a child process of its own (so
// that its peak memory is its own), prints the table, removes the files.
// Returns the process's exit status.
int RunBenchTable(const BenchOptions& options, const std::vector<BenchCase>& cases);

} // namespace bench
