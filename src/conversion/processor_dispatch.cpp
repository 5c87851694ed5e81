// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/processor_dispatch.h"

#include "conversion/chunk_bytes.h"

#if MORVANEX_HAS_FAST_STAGE
#include <cpuid.h>
#endif

namespace {

// Decides which vector build may run from two things: a choice that UseFastStageBuild can change
// between calls, and processor checks made once and kept in function-local statics. Where the fast
// stage is not compiled in, both answers are false whatever was chosen.
FastStageBuild chosenBuild = FastStageBuild::Best;

#if MORVANEX_HAS_FAST_STAGE
bool ProcessorHasFastTarget() {
    static const bool runs = [] {
        __builtin_cpu_init();
        unsigned eax = 0;
        unsigned ebx = 0;
        unsigned ecx = 0;
        unsigned edx = 0;
        // Without LZCNT a processor runs that instruction as BSR, giving wrong counts instead of a
        // fault, so it is checked too.
        const bool lzcnt =
            __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_LZCNT) != 0;
        return lzcnt && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }();
    return runs;
}

bool ProcessorHasAvx512Target() {
    static const bool runs = ProcessorHasFastTarget() && __builtin_cpu_supports("avx512f") &&
                             __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vl") &&
                             __builtin_cpu_supports("avx512vbmi2");
    return runs;
}
#endif

} // namespace

void UseFastStageBuild(FastStageBuild build) noexcept {
    chosenBuild = build;
}

bool FastTargetRuns() noexcept {
#if MORVANEX_HAS_FAST_STAGE
    return chosenBuild != FastStageBuild::None && ProcessorHasFastTarget();
#else
    return false;
#endif
}

bool Avx512TargetRuns() noexcept {
#if MORVANEX_HAS_FAST_STAGE
    // Avx2 gives false here but still passes FastTargetRuns; None fails both.
    return chosenBuild == FastStageBuild::Best && ProcessorHasAvx512Target();
#else
    return false;
#endif
}
