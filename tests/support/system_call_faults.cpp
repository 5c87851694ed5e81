// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/system_call_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>

namespace {

// Stands in for open, read and write and makes them fail or fall short as one shared state asks.
// ScopedSystemCallFaults fills that state and switches it on; each call then checks it, counts the
// fault it meets, or goes on to the next definition, looked up once through Next. While the state
// is inactive, calls pass straight through.
struct State {
    bool active = false;
    SystemCallFaults faults;
    SystemCallCounts counts;
    int opens = 0;
    int reads = 0;
    int writes = 0;
    std::int64_t written = 0;
};

State& Faults() {
    static State state;
    return state;
}

// The next definition of `name` after this program's own: the C library's,
// or a sanitizer's wrapper of it.
template <class Function> Function Next(const char* name) {
    void* const next = ::dlsym(RTLD_NEXT, name);
    if (next == nullptr) {
        std::abort();
    }
    return reinterpret_cast<Function>(next);
}

bool Interrupts(int& calls) {
    const State& state = Faults();
    // The counter is tested before it goes up, so with interruptEvery 3 calls 1, 4 and 7 are
    // interrupted. With 0 the division is never reached.
    return state.faults.interruptEvery > 0 && calls++ % state.faults.interruptEvery == 0;
}

} // namespace

ScopedSystemCallFaults::ScopedSystemCallFaults(const SystemCallFaults& faults) {
    // Replaces everything, counters included, so a second object made during the first one's life
    // would wipe its counts.
    Faults() = State{true, faults, {}, 0, 0, 0, 0};
}

ScopedSystemCallFaults::~ScopedSystemCallFaults() {
    Faults().active = false;
}

SystemCallCounts ScopedSystemCallFaults::Counts() const {
    return Faults().counts;
}

extern "C" {

int open(const char* path, int flags, ...) {
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    // The mode argument exists only with these flags, and reading it otherwise is undefined.
    // O_TMPFILE has several bits, O_DIRECTORY among them, so the whole mask is compared.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, unsigned int));
        va_end(arguments);
    }
    State& state = Faults();
    if (state.active && Interrupts(state.opens)) {
        ++state.counts.interruptedOpens;
        errno = EINTR;
        return -1;
    }
    return next(path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    State& state = Faults();
    // The descriptor is tested first, so reads of standard input don't advance the counter.
    if (state.active && fd > 2 && Interrupts(state.reads)) {
        ++state.counts.interruptedReads;
        errno = EINTR;
        return -1;
    }
    return next(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    State& state = Faults();
    if (!state.active || fd <= 2 || count == 0) {
        return next(fd, buffer, count);
    }
    if (Interrupts(state.writes)) {
        ++state.counts.interruptedWrites;
        errno = EINTR;
        return -1;
    }
    std::size_t asked = count;
    if (state.faults.refuseAfter >= 0) {
        // With refuseAfter 10 and writeAtMost 4, writes of 8 bytes put 4, 4 and 2, and the next is
        // refused. The total covers all descriptors above 2.
        const std::int64_t room = state.faults.refuseAfter - state.written;
        if (room <= 0) {
            ++state.counts.refusedWrites;
            if (state.faults.refuseWith == 0) {
                return 0;
            }
            errno = state.faults.refuseWith;
            return -1;
        }
        asked = std::min(asked, static_cast<std::size_t>(room));
    }
    if (state.faults.writeAtMost > 0) {
        asked = std::min(asked, state.faults.writeAtMost);
    }
    const ssize_t put = next(fd, buffer, asked);
    if (put > 0) {
        state.written += put;
        // Compared with the caller's count, not the reduced one, so shortened writes are counted.
        if (static_cast<std::size_t>(put) < count) {
            ++state.counts.shortWrites;
        }
    }
    return put;
}

} // extern "C"
