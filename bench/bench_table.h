// The benchmark's frame: one corpus, a list of cases, and per case a row of
// conversion time, plain-copy time, their ratio and peak resident memory.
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
    long mebibytes = 512;  // corpus size
    std::string directory; // where the corpus goes; the system's temporary directory if empty
    int repeats = 5;       // best of
    std::size_t blockSize; // the plain copy's block: the conversions' own
};

// Reads --mib N, --dir D and --repeats R; exits with a usage line on anything else.
BenchOptions ParseBenchOptions(int argc, char** argv, std::size_t blockSize);

// Writes the corpus, runs every case in a child process of its own (so that its
// peak memory is its own), prints the table, removes the files. Returns the
// process's exit status.
int RunBenchTable(const BenchOptions& options, const std::vector<BenchCase>& cases);

} // namespace bench
