// SPDX-License-Identifier: GPL-3.0-or-later
// Memory and the copies that the conversions are held to (the timing itself is
// the test kit's, support/timing.h).
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// The process's peak resident memory so far, in KiB.
long PeakResidentKib();

// The two baselines. PlainCopy copies `from` into `to` with read(2) and
// write(2) of `blockSize` bytes, as the conversions read and write;
// InKernelCopy copies it by copy_file_range(2), as cat does here: one pass over
// the bytes inside the kernel, the floor for any filter.
void PlainCopy(const std::string& from, const std::string& to, std::size_t blockSize);
void InKernelCopy(const std::string& from, const std::string& to);

} // namespace bench
