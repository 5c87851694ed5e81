// SPDX-License-Identifier: GPL-3.0-or-later
#include "floor_copy.h"

#include "conversion/apply_filter.h"
#include "conversion/byte_files.h"
#include "conversion/page_aligned.h"

#include <cstring>

namespace bench {

void FloorCopy(const std::string& from, const std::string& to) {
    ByteInput input(from);
    ByteOutput output(to, input.Identity());
    output.Reserve(input.Size()); // a copy's output is the input's size

    // The core's block: a write unit and a page of room before the read area,
    // where its output waits for a whole unit; a page of slack after it.
    constexpr std::size_t kHeadroom = kWriteUnit + kPageSize;
    const PageAlignedBuffer<unsigned char> block =
        MakePageAligned<unsigned char>(kHeadroom + kDefaultBlockSize + kPageSize);
    unsigned char* const readArea = block.get() + kHeadroom;
    // The pass moves every byte read one page down, as a filter that works in
    // place reads and writes every byte once. A full block is whole write units,
    // so each block goes out as it is, the last one with what is left.
    static_assert(kDefaultBlockSize % kWriteUnit == 0);
    unsigned char* const passed = readArea - kPageSize;
    do {
        const std::size_t got = input.Fill(readArea, kDefaultBlockSize);
        std::memmove(passed, readArea, got);
        output.Write(passed, got);
    } while (!input.AtEnd());
    input.Close();
    output.Close();
}

} // namespace bench
