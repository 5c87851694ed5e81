// SPDX-License-Identifier: GPL-3.0-or-later
// Becoming the unprivileged user "nobody", so that file modes apply to a test
// even when the tests run as root (as CI does). Irreversible: call it in a
// forked child, or first thing in a test program of its own.
#pragma once

#include <grp.h>
#include <unistd.h>

// Returns whether file modes now apply (nothing to do for a user other than root).
inline bool BecomeUnprivileged() {
    constexpr uid_t nobody = 65534;
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}
