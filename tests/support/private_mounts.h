// SPDX-License-Identifier: GPL-3.0-or-later
// Mounts of a test's own (a small tmpfs, a FUSE file system, the kernel's file
// systems), made in a mount namespace of the test process's own: whatever ends
// the process, a failure, a crash or a time-out, its mounts end with it, and
// no other test and nothing on the machine ever sees them.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

// Moves the calling process (once; it must have a single thread) into a mount
// namespace of its own: as root directly, otherwise inside a user namespace
// of its own where it is root. Returns why not, or an empty string.
inline std::string EnterPrivateMountNamespace() {
    static const std::string failure = []() -> std::string {
        if (::geteuid() == 0) {
            if (::unshare(CLONE_NEWNS) != 0) {
                return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
            }
        } else {
            const uid_t user = ::geteuid();
            const gid_t group = ::getegid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
            }
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << user << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << group << " 1";
        }
        // Nothing mounted here reaches the namespace it came from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("making the mounts private: ") + std::strerror(errno);
        }
        return {};
    }();
    return failure;
}

// A file system mounted at `target` for as long as its owner lives.
class ScopedMount {
public:
    ScopedMount(const std::string& source, const std::string& target, const std::string& type,
                const std::string& options = {})
        : target_(target) {
        if (::mount(source.c_str(), target.c_str(), type.c_str(), 0,
                    options.empty() ? nullptr : options.c_str()) != 0) {
            error_ = errno;
        }
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount() {
        if (error_ == 0) {
            ::umount2(target_.c_str(), MNT_DETACH);
        }
    }

    // 0 when mounted, else the errno of the failed mount.
    int Error() const noexcept { return error_; }

private:
    std::string target_;
    int error_ = 0;
};
