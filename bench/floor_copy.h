// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for any filter that works in user space: a copy that reads and
// writes exactly as the conversion of a CR LF file of bytes does, with one pass
// over every byte standing for the filter.
#pragma once

#include <string>

namespace bench {

// Copies `from` into `to` through the core's own files (ByteInput, ByteOutput:
// the same opening, the same room asked before the first write), with reads of
// kDefaultBlockSize into a page-aligned block laid out as the core's, a memmove
// of each block one page down (the pass), and writes of whole 64 KiB units
// from there.
void FloorCopy(const std::string& from, const std::string& to);

} // namespace bench
