// SPDX-License-Identifier: GPL-3.0-or-later
// The two copies that the conversions are held to besides the floor
// (floor_copy.h).
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// PlainCopy copies `from` into `to` with read(2) and write(2) of `blockSize`
// bytes; InKernelCopy copies it by copy_file_range(2), as cat does here (or by
// sendfile(2) between two file systems): one pass over the bytes inside the
// kernel, which no program that sees the bytes can beat.
void PlainCopy(const std::string& from, const std::string& to, std::size_t blockSize);
void InKernelCopy(const std::string& from, const std::string& to);

} // namespace bench
