// SPDX-License-Identifier: GPL-3.0-or-later
// The output of completed passes on its way to the file: it waits wherever the
// run keeps it (before its read area, or at the front of its own buffer), a
// round's output follows it there without a gap, and it goes out in whole write
// units (page_aligned.h), all of it at the input's end.
#pragma once

#include "conversion/byte_files.h"
#include "conversion/page_aligned.h"

#include <cstddef>

// Room a run keeps in front of where its output follows the queue: the output
// waiting stays under a whole write unit, and a page more holds the few units
// a run keeps there besides (an unfinished pass, those awaiting the next read),
// so that what follows starts on a page.
inline constexpr std::size_t kQueueHeadroom = kWriteUnit + kPageSize;

class OutputQueue {
public:
    explicit OutputQueue(ByteOutput& output)
        : output_(output) {}

    // The output waiting, Start()[0, Count()); a round writes its output at End().
    unsigned char* Start() const { return start_; }
    unsigned char* End() const { return start_ + count_; }
    std::size_t Count() const { return count_; }

    // Adds `count` bytes that a round has just written at End().
    void Grow(std::size_t count) { count_ += count; }
    // Copies bytes[0, count) to End() and adds them.
    void Append(const unsigned char* bytes, std::size_t count);
    // Moves the output waiting to `at`, which may overlap where it stands.
    void MoveTo(unsigned char* at);
    // Empties the queue without writing: its output goes on elsewhere.
    void Clear() { count_ = 0; }

    // Writes the whole write units waiting (everything when `inputEnds`); what
    // is left of a unit stays, right behind them.
    void WriteWhole(bool inputEnds);
    // After a failure, writes what waits unless writing is what failed; a failure
    // of this last write is not the one to report, so it is swallowed.
    void FlushAfterFailure() noexcept;

private:
    ByteOutput& output_;
    unsigned char* start_ = nullptr;
    std::size_t count_ = 0;
    bool writeFailed_ = false;
};
