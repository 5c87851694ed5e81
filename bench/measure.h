// Timing, memory and the copies that the conversions are held to.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

// What one call of some work took, in seconds: on the wall clock, and of the
// processor in this process (user and system), which other load on the machine
// and the disk's background writing disturb far less.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

Timing Measure(const std::function<void()>& work);

// The process's peak resident memory so far, in KiB.
long PeakResidentKib();

// The two baselines. PlainCopy copies `from` into `to` with read(2) and
// write(2) of `blockSize` bytes, as the conversions read and write;
// InKernelCopy copies it by copy_file_range(2), as cat does here: one pass over
// the bytes inside the kernel, the floor for any filter.
void PlainCopy(const std::string& from, const std::string& to, std::size_t blockSize);
void InKernelCopy(const std::string& from, const std::string& to);

} // namespace bench
