// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/output_queue.h"

#include "conversion/page_aligned.h"

#include <cstring>

// The bytes waiting are start_[0, count_), in memory the queue neither owns nor checks for room.
void OutputQueue::Append(const unsigned char* bytes, std::size_t count) {
    if (count > 0) {
        std::memcpy(End(), bytes, count);
        count_ += count;
    }
}

void OutputQueue::MoveTo(unsigned char* at) {
    if (count_ > 0 && at != start_) {
        std::memmove(at, start_, count_);
    }
    start_ = at;
}

void OutputQueue::WriteWhole(bool inputEnds) {
    // With 70000 bytes waiting, 65536 go out and 4464 stay; at the input's end all 70000 go.
    const std::size_t count = inputEnds ? count_ : count_ - count_ % kWriteUnit;
    try {
        output_.Write(start_, count);
    } catch (...) {
        // start_ and count_ still cover these bytes, so FlushAfterFailure would otherwise write
        // them again.
        writeFailed_ = true;
        throw;
    }
    start_ += count;
    count_ -= count;
}

void OutputQueue::FlushAfterFailure() noexcept {
    if (!writeFailed_ && count_ > 0) {
        try {
            output_.Write(start_, count_);
        } catch (...) {
        }
    }
}
