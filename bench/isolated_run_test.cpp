// SPDX-License-Identifier: GPL-3.0-or-later
#include "isolated_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Passes small lambdas to bench::RunIsolated and checks what comes back from the child: its peak
// memory, its times, the message of an exception and the signal that killed it. Changes to
// captured variables must not come back. The failure tests put FAIL() behind the call, so that a
// run which returns normally does not pass.
TEST(IsolatedRun, WorkRunsInAChildThatLeavesThisProcessAlone) {
    int touched = 0;
    bench::RunIsolated([&] { touched = 1; });
    EXPECT_EQ(touched, 0); // the child changed its own copy
}

TEST(IsolatedRun, PeakMemoryIsTheChildsOwn) {
    constexpr std::size_t kBytes = std::size_t{64} << 20;
    const bench::IsolatedRun small = bench::RunIsolated([] {});
    const bench::IsolatedRun large = bench::RunIsolated([] {
        // The block starts uninitialised, so its pages become resident only through the writes
        // below; volatile keeps the compiler from dropping them.
        const auto block = std::make_unique_for_overwrite<char[]>(kBytes);
        volatile char* const bytes = block.get();
        for (std::size_t at = 0; at < kBytes; at += 4096) {
            bytes[at] = 1; // every page resident
        }
    });
    // 64 MiB are 65536 KiB, so the difference must reach 64512 KiB; 1 MiB is left for variation
    // between the two children.
    EXPECT_GE(large.peakResidentKib - small.peakResidentKib,
              static_cast<long>(kBytes / 1024) - 1024);
    EXPECT_LT(small.peakResidentKib, 32 * 1024);
}

TEST(IsolatedRun, TimesTheWork) {
    const bench::IsolatedRun run = bench::RunIsolated([] {
        volatile double sum = 0;
        for (int i = 0; i < 20'000'000; ++i) {
            sum = sum + i;
        }
    });
    EXPECT_GT(run.timing.wall, 0);
    EXPECT_GT(run.timing.cpu, 0);
}

TEST(IsolatedRun, FailureOfTheWorkComesBackWithItsMessage) {
    try {
        bench::RunIsolated([] { throw std::runtime_error("the disk is full"); });
        FAIL() << "no failure reported";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "the disk is full");
    }
}

TEST(IsolatedRun, DeathOfTheChildIsAFailure) {
    try {
        // SIGKILL cannot be caught, so the child ends before it writes a report and the parent
        // builds its message from the wait status.
        bench::RunIsolated([] { std::raise(SIGKILL); });
        FAIL() << "no failure reported";
    } catch (const std::runtime_error& failure) {
        EXPECT_NE(std::string(failure.what()).find("signal 9"), std::string::npos)
            << failure.what();
    }
}

} // namespace
