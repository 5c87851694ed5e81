// SPDX-License-Identifier: GPL-3.0-or-later
// What a piece of work took, for the benchmarks: on the wall clock, and of the processor in this
// process (user and system), which other load on the machine and the disk's background writing
// disturb far less.
#pragma once

#include <sys/resource.h>

#include <chrono>

struct Timing {
    double wall = 0;
    double cpu = 0;
};

inline double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <class Work> Timing Measure(Work&& work) {
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    return {wall.count(), ProcessCpuSeconds() - cpuStart};
}
