// SPDX-License-Identifier: GPL-3.0-or-later
// The case-folding FUSE file system (case_folding_fs.cpp) mounted for one
// test: started as a child process, waited for until the kernel has taken the
// mount, and unmounted and ended with its owner. Mount it inside the test's
// private mount namespace (private_mounts.h), so that not even a test killed
// half way leaves a mount behind; the file system also dies with the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Whether this machine can have FUSE file systems at all.
inline bool HasFuse() {
    return ::access("/dev/fuse", F_OK) == 0;
}

class CaseFoldingMount {
public:
    // Shows `backing` at `mountPoint`, through the program at `program`.
    CaseFoldingMount(const std::string& program, const std::string& backing,
                     const std::string& mountPoint)
        : mountPoint_(mountPoint) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            error_ = "no pipe";
            return;
        }
        const pid_t parent = ::getpid();
        daemon_ = ::fork();
        if (daemon_ == 0) {
            // Gone with the test, whatever ends it; SIGTERM makes it unmount.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) {
                ::_exit(1);
            }
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1); // libfuse keeps some until exit
            const int writeEnd = ::dup(ready[1]);          // without O_CLOEXEC
            const std::string readyFd = std::to_string(writeEnd);
            ::execl(program.c_str(), program.c_str(), backing.c_str(), mountPoint.c_str(),
                    readyFd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        if (daemon_ < 0) {
            ::close(ready[0]);
            error_ = "no fork";
            return;
        }
        // The file system says it is ready, or ends (the pipe then closes).
        // The bound only keeps a machine that never answers from hanging.
        pollfd wait{ready[0], POLLIN, 0};
        char byte = 0;
        constexpr int kLongestStartMs = 60'000;
        if (::poll(&wait, 1, kLongestStartMs) != 1 || ::read(ready[0], &byte, 1) != 1) {
            error_ = "case-folding-fs did not mount " + mountPoint;
        }
        ::close(ready[0]);
        if (!error_.empty()) {
            End();
        }
    }
    CaseFoldingMount(const CaseFoldingMount&) = delete;
    CaseFoldingMount& operator=(const CaseFoldingMount&) = delete;
    ~CaseFoldingMount() { End(); }

    // Empty when mounted, else what went wrong.
    const std::string& Error() const noexcept { return error_; }

private:
    void End() {
        if (daemon_ <= 0) {
            return;
        }
        ::umount2(mountPoint_.c_str(), MNT_DETACH);
        ::kill(daemon_, SIGTERM);
        int status = 0;
        ::waitpid(daemon_, &status, 0);
        daemon_ = -1;
    }

    std::string mountPoint_;
    pid_t daemon_ = -1;
    std::string error_;
};
