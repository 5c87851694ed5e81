// SPDX-License-Identifier: GPL-3.0-or-later
// Real files for the conversion run's tests: a private temporary directory,
// whole-file reads and writes, and a forked child for what must not touch the
// test process itself (dropped privileges, resource limits).
#pragma once

#include "conversion/run_conversion.h"
#include "support/silent_progress.h"
#include "support/temporary_directory.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

class TempDirTest : public testing::Test {
protected:
    // The directory as the window's prefix: with its separator.
    std::string Prefix() const { return dir_.string() + "/"; }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::symlink_status(PathOf(name)));
    }

    TemporaryDirectory scratch_;
    const std::filesystem::path dir_ = scratch_.Path();
};

// What a child reports through its exit status.
namespace child_status {
inline constexpr int Converted = 0;
inline constexpr int OtherFailure = 254;
inline constexpr int SetupFailed = 253;
inline constexpr int TimedOut = 252;
} // namespace child_status

// Runs `body` in a forked child and returns its exit status: Converted, the
// EInOutError code it threw, or one of the other child_status values. With a
// time limit, a child still running after `timeLimitSeconds` is ended and
// reports TimedOut, so that what would hang cannot hang the test.
// (An EInOutError code above 255 does not fit an exit status.)
inline int InChild(const std::function<void()>& body, unsigned timeLimitSeconds = 0) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (timeLimitSeconds > 0) {
            ::alarm(timeLimitSeconds); // its signal ends the child
        }
        int status = child_status::Converted;
        try {
            body();
        } catch (const EInOutError& error) {
            status = error.ErrorCode();
        } catch (...) {
            status = child_status::OtherFailure;
        }
        std::_Exit(status);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        return child_status::TimedOut;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: becomes the unprivileged user, so that file modes apply even when
// the tests run as root.
inline void DropPrivileges() {
    if (!BecomeUnprivileged()) {
        std::_Exit(child_status::SetupFailed);
    }
}

// In a child: no file the process writes may grow past `bytes`. SIGXFSZ is
// ignored, as the program ignores it, so that the write which meets the limit
// is cut short and the next fails with EFBIG, instead of the signal killing
// the process.
inline void LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
        std::_Exit(child_status::SetupFailed);
    }
}
