// SPDX-License-Identifier: GPL-3.0-or-later
// One piece of work in a child process of its own: its peak memory is its own,
// and nothing it leaves behind (heap, caches of the allocator) carries over
// into the next piece.
#pragma once

#include "support/timing.h"

#include <functional>

namespace bench {

struct IsolatedRun {
    Timing timing;            // of the work alone, measured in the child
    long peakResidentKib = 0; // the child's peak resident memory
};

// Runs `work` in a forked child and waits for it. Throws std::runtime_error
// with the child's message when the work threw or the child died.
IsolatedRun RunIsolated(const std::function<void()>& work);

} // namespace bench
