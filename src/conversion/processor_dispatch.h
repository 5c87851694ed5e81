// SPDX-License-Identifier: GPL-3.0-or-later
// Which build of the core's vector code runs, chosen in one place: the fast
// stage (fast_stage.h) runs its AVX-512 build where the processor has those
// instructions (MORVANEX_AVX512_TARGET, chunk_bytes_512.h) and its AVX2 build
// where it has AVX2 and the bit instructions (MORVANEX_FAST_TARGET,
// chunk_bytes.h), as do the AVX2 line-break translations and byte swaps;
// unless a test or the benchmark asks for the AVX2 build alone, or for the
// general loop and the plain translations alone, to compare them.
#pragma once

enum class FastStageBuild { Best, Avx2, None };
void UseFastStageBuild(FastStageBuild build) noexcept;

// Whether code built for MORVANEX_FAST_TARGET runs: a build but the general
// loop is chosen and the processor has every instruction of the target
// (asked once).
bool FastTargetRuns() noexcept;
// Whether the fast stage's AVX-512 build runs: the best build is chosen and
// the processor has every instruction of MORVANEX_AVX512_TARGET.
bool Avx512TargetRuns() noexcept;
