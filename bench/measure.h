// Timing, memory and the plain-copy baseline that the conversions are held to.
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

// Copies `from` into `to` with read(2) and write(2) of `blockSize` bytes: what
// the conversions cost at least.
void PlainCopy(const std::string& from, const std::string& to, std::size_t blockSize);

} // namespace bench
