// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the system calls a conversion makes, on demand: writes that take
// only part of what they are given, calls interrupted by a signal before they
// do anything (EINTR), a write refused part way, a write that takes nothing.
// The real system seldom does these on a local disk, and never when asked.
//
// system_call_faults.cpp defines open(), read() and write() themselves, so a
// test program linked with it calls these in place of the C library's (and
// so does every library it loads). They pass each call on to the C library's
// own, after the faults asked for. Unlike a library preloaded with
// LD_PRELOAD, this also works under AddressSanitizer, whose own wrappers of
// these functions stay behind them. Only descriptors above 2 are faulted, so
// that what the test prints comes through.
#pragma once

#include <cstddef>
#include <cstdint>

struct SystemCallFaults {
    // Every write takes at most this many bytes (0: as many as the system does).
    std::size_t writeAtMost = 0;
    // The first call of open, of read and of write, and every n-th after it
    // (n at least 2; each call counted on its own), fails with EINTR before it
    // does anything (0: none).
    int interruptEvery = 0;
    // Once this many bytes have been written, writes fail with `refuseWith`
    // (an errno), or take nothing and report no error when it is 0
    // (negative: never).
    std::int64_t refuseAfter = -1;
    int refuseWith = 0;
};

// The calls each fault met, for the test to see that it happened.
struct SystemCallCounts {
    int interruptedOpens = 0;
    int interruptedReads = 0;
    int interruptedWrites = 0;
    int shortWrites = 0;
    int refusedWrites = 0;
};

// Asks for faults from now until the object goes away; one at a time.
class ScopedSystemCallFaults {
public:
    explicit ScopedSystemCallFaults(const SystemCallFaults& faults);
    ScopedSystemCallFaults(const ScopedSystemCallFaults&) = delete;
    ScopedSystemCallFaults& operator=(const ScopedSystemCallFaults&) = delete;
    ~ScopedSystemCallFaults();

    SystemCallCounts Counts() const;
};
