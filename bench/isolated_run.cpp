// SPDX-License-Identifier: GPL-3.0-or-later
#include "isolated_run.h"

#include "conversion/file_descriptor.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace bench {
namespace {

// What the child sends back through its pipe, in one write.
struct Report {
    // Stays false when the work throws, so a complete report can still tell of a failure.
    bool done = false; // the work returned
    Timing timing;
    // A fixed array rather than a std::string, because the report crosses between the processes as
    // raw bytes and a pointer into the child's heap would mean nothing to the parent. A longer
    // message is cut to 511 characters and its terminator.
    char failure[512] = {};
};

[[noreturn]] void RunChild(const std::function<void()>& work, FileDescriptor pipe) {
    Report report;
    try {
        report.timing = Measure(work);
        report.done = true;
    } catch (const std::exception& failure) {
        std::snprintf(report.failure, sizeof report.failure, "%s", failure.what());
    } catch (...) {
        std::snprintf(report.failure, sizeof report.failure, "an unknown exception");
    }
    const bool sent = ::write(pipe.Get(), &report, sizeof report) == sizeof report;
    // std::_Exit skips the exit handlers and stream flushes that the child inherited from the
    // parent by the fork.
    std::_Exit(report.done && sent ? EXIT_SUCCESS : EXIT_FAILURE);
}

} // namespace

IsolatedRun RunIsolated(const std::function<void()>& work) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    std::fflush(nullptr); // or the child would print the parent's buffered output again
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (child == 0) {
        readEnd.Reset();
        // RunChild never returns, so the child cannot fall through into the parent's half below.
        RunChild(work, std::move(writeEnd));
    }
    // The parent's own write end has to go before the loop: read reports the end of the pipe only
    // once every write end is closed, so a child that died silently would otherwise leave the
    // parent waiting forever.
    writeEnd.Reset();

    Report report;
    std::size_t got = 0;
    // A read may bring only part of the report; each next one continues behind the bytes already
    // there.
    while (got < sizeof report) {
        const ssize_t part =
            ::read(readEnd.Get(), reinterpret_cast<char*>(&report) + got, sizeof report - got);
        if (part < 0 && errno == EINTR) {
            continue;
        }
        if (part <= 0) {
            break; // the child died before it reported
        }
        got += static_cast<std::size_t>(part);
    }
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and fills in the resource usage of this child alone, whose
    // ru_maxrss Linux counts in KiB.
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "wait4");
        }
    }
    // A full report is not enough: the child must also have exited normally with success.
    if (got == sizeof report && report.done && WIFEXITED(status) &&
        WEXITSTATUS(status) == EXIT_SUCCESS) {
        return {report.timing, usage.ru_maxrss};
    }
    if (got == sizeof report && report.failure[0] != '\0') {
        throw std::runtime_error(report.failure);
    }
    throw std::runtime_error(WIFSIGNALED(status)
                                 ? "the run died of signal " + std::to_string(WTERMSIG(status))
                                 : std::string("the run ended without its report"));
}

} // namespace bench
